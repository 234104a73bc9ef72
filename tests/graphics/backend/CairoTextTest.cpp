#include "BackendFixture.h"

#include "graphics/backend/CairoTypeface.h"

#include <cmath>

namespace igraphics::test
{
namespace
{

TEST(SanitizedUTF8, MalformedSequencesBecomeReplacementCharacters)
{
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5"},
      {"a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {"\xC3", "\xEF\xBF\xBD"},                                                 // cut short
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                                 // overlong
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                 // surrogate
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // past U+10FFFF
      {"\xEF\xBF\xBE", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                 // noncharacter U+FFFE
      {std::string("ab\0cd", 5), "ab"},
  };
  for (const auto& [in, out] : cases)
    EXPECT_EQ(SanitizedUTF8(in), out);
}

TEST(CairoTypeface, BytesThatAreNoFontMakeNoTypeface)
{
  const uint8_t junk[64] = {0, 1, 0, 0, 9, 9, 9};
  EXPECT_EQ(CairoTypeface::Create(junk, sizeof(junk), 0), nullptr);
  EXPECT_EQ(CairoTypeface::Create(nullptr, 0, 0), nullptr);
  const std::vector<uint8_t> roboto = RobotoBytes();
  ASSERT_FALSE(roboto.empty()) << "install fonts-roboto-unhinted: " << kRobotoPath;
  EXPECT_NE(CairoTypeface::Create(roboto.data(), roboto.size(), 0), nullptr);
  EXPECT_EQ(CairoTypeface::Create(roboto.data(), roboto.size(), 1), nullptr);
}

// Editors open and close many times in a host's session; each time the font cache is emptied
// and the font made again. cairo keeps recently used fonts alive after their last user, so a new
// face per open would hold another copy of the font each time: the same bytes give the same face.
TEST(CairoTypeface, TheSameFontBytesShareOneFaceAcrossOpenings)
{
  const std::vector<uint8_t> roboto = RobotoBytes();
  ASSERT_FALSE(roboto.empty()) << "install fonts-roboto-unhinted: " << kRobotoPath;
  cairo_font_face_t* first = nullptr;
  for (int opening = 0; opening < 3; ++opening)
  {
    const std::vector<uint8_t> copy = roboto; // a fresh buffer, as a new resource read gives
    const std::unique_ptr<CairoTypeface> typeface = CairoTypeface::Create(copy.data(), copy.size(), 0);
    ASSERT_NE(typeface, nullptr);
    if (!first)
      first = typeface->FontFace();
    EXPECT_EQ(typeface->FontFace(), first) << "opening " << opening;
  }
  std::vector<uint8_t> changed = roboto;
  changed[changed.size() / 2] ^= 1; // other bytes (here in glyph data): another face
  const std::unique_ptr<CairoTypeface> other = CairoTypeface::Create(changed.data(), changed.size(), 0);
  if (other)
  {
    EXPECT_NE(other->FontFace(), first);
  }
}

class Text : public BackendTest
{
protected:
  void SetUp() override
  {
    Make(200, 60);
    ASSERT_TRUE(LoadRoboto()) << "install fonts-roboto-unhinted: " << kRobotoPath;
    FontFileInfo info(RobotoBytes());
    mAscender = info.Ascender();
    mDescender = info.Descender();
  }

  // The lowest and highest rows with any ink in columns x1..x2.
  void InkRows(int x1, int x2, int& top, int& bottom)
  {
    top = 1 << 20;
    bottom = -1;
    for (int y = 0; y < G().PixelBuffer().Height(); ++y)
      for (int x = x1; x < x2; ++x)
        if (PixelAt(x, y).a > 0)
        {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
  }

  int mAscender = 0, mDescender = 0;
};

TEST_F(Text, LoadingTheSameIdAgainIsASuccessWithoutANewEntry)
{
  const size_t entries = IGraphicsCairo::FontCache().Size();
  EXPECT_TRUE(LoadRoboto());
  EXPECT_EQ(IGraphicsCairo::FontCache().Size(), entries);
  MemoryFont junk(std::vector<uint8_t>(100, 7));
  EXPECT_FALSE(G().LoadAPIFont("Junk", junk));
  EXPECT_EQ(IGraphicsCairo::FontCache().Find("Junk", 1.0), nullptr);
}

TEST_F(Text, BoxIsPlacedByBothAlignments)
{
  const IBounds r(20, 10, 180, 50);
  const float size = 14.f;
  for (int align : {kAlignNear, kAlignCenter, kAlignFar})
    for (int valign : {kVAlignTop, kVAlignMiddle, kVAlignBottom})
    {
      const ITextStyle style("Roboto-Regular", size, kColorBlack, align, valign);
      IBounds box = r;
      const float w = G().BackendTextExtent(style, "Level", box);
      EXPECT_GT(w, 20.f);
      EXPECT_NEAR(box.W(), w, 1e-3);
      EXPECT_NEAR(box.H(), size, 1e-3);
      const float expectedL[] = {r.L, r.MW() - w / 2, r.R - w};
      const float expectedT[] = {r.T, r.MH() - size / 2, r.B - size};
      EXPECT_NEAR(box.L, expectedL[align], 1e-3) << align << "/" << valign;
      EXPECT_NEAR(box.T, expectedT[valign], 1e-3) << align << "/" << valign;
    }
}

TEST_F(Text, FontSizeFillsAscenderToDescenderWithTheStyleSize)
{
  // Advances scale with the size; the em is size x unitsPerEm / (ascender - descender).
  ITextStyle style("Roboto-Regular", 14.f, kColorBlack, kAlignNear, kVAlignTop);
  IBounds box(0, 0, 200, 60);
  const float w14 = G().BackendTextExtent(style, "Wavy", box);
  style.mSize = 28.f;
  const float w28 = G().BackendTextExtent(style, "Wavy", box);
  EXPECT_NEAR(w28, 2 * w14, 1e-3);

  // Drawn at 40 units, the cap height of "H" is about 0.711 em (Roboto: 1456 of 2048).
  style.mSize = 40.f;
  G().BackendWriteText(style, "H", IBounds(0, 0, 200, 60), nullptr);
  int top = 0, bottom = 0;
  InkRows(0, 60, top, bottom);
  const double em = 40.0 * 2048 / (mAscender - mDescender);
  EXPECT_NEAR(bottom - top + 1, 1456.0 / 2048 * em, 1.5);
  // The baseline is T + ascent.
  EXPECT_NEAR(bottom + 1, 40.0 * mAscender / (mAscender - mDescender), 1.0);
}

TEST_F(Text, BottomAlignedTextSitsWithItsDescentOnTheBottomEdge)
{
  const ITextStyle style("Roboto-Regular", 30.f, kColorBlack, kAlignNear, kVAlignBottom);
  const IBounds r(0, 0, 200, 50);
  G().BackendWriteText(style, "H", r, nullptr);
  int top = 0, bottom = 0;
  InkRows(0, 60, top, bottom);
  const double descent = 30.0 * -mDescender / (mAscender - mDescender);
  // "H" stands on the baseline, which is the descent above the bottom edge.
  EXPECT_NEAR(bottom + 1, r.B - descent, 1.0);
  // A descender reaches down into the descent but not past the edge.
  G().BackendWriteText(style, "gjpqy", IBounds(60, 0, 200, 50), nullptr);
  InkRows(60, 200, top, bottom);
  EXPECT_GT(bottom + 1, r.B - descent + 2);
  EXPECT_LE(bottom + 1, int(r.B));
}

TEST_F(Text, UnknownFontMeasuresNothingAndDrawsNothing)
{
  const ITextStyle style("No-Such-Font", 14.f, kColorBlack, kAlignNear, kVAlignTop);
  IBounds box(0, 0, 100, 20);
  EXPECT_EQ(G().BackendTextExtent(style, "abc", box), 0.f);
  EXPECT_TRUE(box.Empty());
  G().BackendWriteText(style, "abc", IBounds(0, 0, 100, 20), nullptr);
  int top = 0, bottom = 0;
  InkRows(0, 200, top, bottom);
  EXPECT_EQ(bottom, -1);
}

TEST_F(Text, MalformedTextDrawsReplacementsAndLeavesTheCanvasWorking)
{
  const ITextStyle style("Roboto-Regular", 20.f, kColorBlack, kAlignNear, kVAlignTop);
  IBounds box(0, 0, 100, 20);
  EXPECT_GT(G().BackendTextExtent(style, "\xFF\xFE", box), 0.f);
  G().BackendWriteText(style, "ok \xC3", IBounds(0, 0, 100, 30), nullptr);
  G().PaintRect(kColorRed, IBounds(150, 0, 160, 10));
  EXPECT_EQ(PixelAt(155, 5).r, 255);
  int top = 0, bottom = 0;
  InkRows(0, 100, top, bottom);
  EXPECT_GE(bottom, 0);
}

TEST_F(Text, WeightScalesTheTextColoursAlpha)
{
  const ITextStyle style("Roboto-Regular", 40.f, kColorBlack, kAlignNear, kVAlignTop);
  const IBlendMode half(kBlendSrcOver, 0.5f);
  G().BackendWriteText(style, "I", IBounds(0, 0, 100, 60), &half);
  int maxAlpha = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 40; ++x)
      maxAlpha = std::max(maxAlpha, PixelAt(x, y).a);
  EXPECT_EQ(maxAlpha, 127);
}

TEST_F(Text, RotatedTextTurnsAboutTheCentreOfItsBox)
{
  const ITextStyle flat("Roboto-Regular", 20.f, kColorBlack, kAlignCenter, kVAlignMiddle);
  ITextStyle turned = flat;
  turned.mAngle = 90.f;
  const IBounds r(0, 0, 200, 60);
  IBounds flatBox = r, turnedBox = r;
  const float w = G().BackendTextExtent(flat, "MMMM", flatBox);
  EXPECT_NEAR(G().BackendTextExtent(turned, "MMMM", turnedBox), 20.f, 1e-3);
  EXPECT_NEAR(turnedBox.H(), w, 1e-3);
  EXPECT_NEAR(turnedBox.MW(), flatBox.MW(), 1e-3);
  G().BackendWriteText(turned, "MMMM", r, nullptr);
  int top = 0, bottom = 0;
  InkRows(0, 200, top, bottom);
  // Tall ink, about the text's width, centred on the box's centre.
  EXPECT_NEAR(bottom - top + 1, w, 4);
  EXPECT_NEAR((top + bottom + 1) / 2.0, r.MH(), 2);
}

TEST_F(Text, WriteTextLinesDrawsOneLine)
{
  const ITextStyle style("Roboto-Regular", 20.f, kColorBlack, kAlignNear, kVAlignTop);
  G().WriteTextLines(style, "one", IBounds(0, 0, 100, 30));
  int top = 0, bottom = 0;
  InkRows(0, 100, top, bottom);
  EXPECT_GE(top, 0);
  EXPECT_LT(bottom, 30);
}

} // namespace
} // namespace igraphics::test

namespace igraphics::test
{
namespace
{

TEST(CairoFontCache, EveryBackendRetainsItAndTheLastOneEmptiesIt)
{
  iplug::IGEditorDelegate delegate(0);
  const int before = IGraphicsCairo::FontCache().RetainCount();
  {
    auto first = std::make_unique<IGraphicsCairo>(delegate, 10, 10);
    auto second = std::make_unique<IGraphicsCairo>(delegate, 10, 10);
    EXPECT_EQ(IGraphicsCairo::FontCache().RetainCount(), before + 2);
    MemoryFont font(RobotoBytes());
    ASSERT_TRUE(first->LoadAPIFont("Roboto-Regular", font));
    first.reset();
    // Still there for the second backend, which measures with it.
    IBounds box(0, 0, 100, 20);
    EXPECT_GT(second->BackendTextExtent(ITextStyle(), "shared", box), 0.f);
  }
  EXPECT_EQ(IGraphicsCairo::FontCache().RetainCount(), before);
  if (before == 0)
  {
    EXPECT_EQ(IGraphicsCairo::FontCache().Size(), 0u);
  }
}

} // namespace
} // namespace igraphics::test
