// The editor's generated bitmaps and font: sizes, frame layout and PNG colour types as the
// editor loads them, and the properties the layout relies on (opaque LEDs that match the
// panel, caps that join the bar's fill, a glow that fades out, label areas left clear).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <png.h>
#include <sstream>
#include <string>
#include <vector>

namespace
{

const std::string kDir = ORVANE_RESOURCE_DIR;

struct Png
{
  bool ok = false;
  std::uint32_t width = 0, height = 0;
  int colourType = -1;
  int bitDepth = 0;
  std::vector<std::uint8_t> rgba; // decoded as 8-bit RGBA, rows top to bottom

  const std::uint8_t* At(std::uint32_t x, std::uint32_t y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

Png ReadPng(const std::string& path)
{
  Png out;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f)
    return out;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png)))
  {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return Png{};
  }
  png_init_io(png, f);
  png_read_info(png, info);
  out.width = png_get_image_width(png, info);
  out.height = png_get_image_height(png, info);
  out.colourType = png_get_color_type(png, info);
  out.bitDepth = png_get_bit_depth(png, info);
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  out.rgba.resize(size_t(out.width) * out.height * 4);
  for (std::uint32_t y = 0; y < out.height; ++y)
    rows.push_back(&out.rgba[size_t(y) * out.width * 4]);
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  out.ok = true;
  return out;
}

std::string Img(const std::string& file)
{
  return kDir + "/img/" + file;
}

std::string At2x(const std::string& file)
{
  return file.substr(0, file.rfind('.')) + "@2x" + file.substr(file.rfind('.'));
}

// Sizes at 1x, as the editor's layout and resource tables give them.
struct ImageCase
{
  const char* file;
  std::uint32_t width, height;
  int frames;
  std::uint32_t frameWidth, frameHeight;
  int colourType;
};

const ImageCase kImages[] = {
    {"bg.png", 650, 250, 1, 650, 250, PNG_COLOR_TYPE_RGB},
    {"led-red.png", 22, 48, 2, 22, 24, PNG_COLOR_TYPE_RGB},
    {"led-grn.png", 22, 48, 2, 22, 24, PNG_COLOR_TYPE_RGB},
    {"knobstack.png", 61, 10200, 136, 61, 75, PNG_COLOR_TYPE_RGB_ALPHA},
    {"numbers.png", 8, 120, 10, 8, 12, PNG_COLOR_TYPE_RGB_ALPHA},
    {"button.png", 32, 90, 2, 32, 45, PNG_COLOR_TYPE_RGB_ALPHA},
    {"no-of-res-buttons.png", 96, 180, 4, 96, 45, PNG_COLOR_TYPE_RGB_ALPHA},
    {"freq-bar.png", 148, 22, 1, 148, 22, PNG_COLOR_TYPE_RGB_ALPHA},
    {"glow.png", 30, 70, 1, 30, 70, PNG_COLOR_TYPE_RGB_ALPHA},
};

TEST(ResourceFiles, EveryBitmapHasItsSizeFramesAndColourTypeAtBothScales)
{
  for (const ImageCase& c : kImages)
  {
    ASSERT_EQ(c.height % c.frames, 0u) << c.file;
    ASSERT_EQ(c.height / c.frames, c.frameHeight) << c.file;
    for (std::uint32_t scale : {1u, 2u})
    {
      const std::string file = scale == 1 ? c.file : At2x(c.file);
      SCOPED_TRACE(file);
      const Png png = ReadPng(Img(file));
      ASSERT_TRUE(png.ok);
      EXPECT_EQ(png.width, c.width * scale);
      EXPECT_EQ(png.height, c.height * scale);
      EXPECT_EQ(png.width, c.frameWidth * scale);
      EXPECT_EQ(png.height % c.frames, 0u);
      EXPECT_EQ(png.height / c.frames, c.frameHeight * scale);
      EXPECT_EQ(png.colourType, c.colourType);
      EXPECT_EQ(png.bitDepth, 8);
    }
  }
}

TEST(ResourceFiles, ResourceListNamesEveryBitmapAtBothScalesThenTheFont)
{
  std::vector<std::string> listed;
  std::stringstream all(ORVANE_RESOURCE_FILES);
  for (std::string path; std::getline(all, path, '|');)
    listed.push_back(path);
  ASSERT_EQ(listed.size(), 2 * std::size(kImages) + 1);
  for (const ImageCase& c : kImages)
  {
    int found = 0;
    for (const std::string& path : listed)
      found += path == Img(c.file) || path == Img(At2x(c.file));
    EXPECT_EQ(found, 2) << c.file;
  }
  EXPECT_EQ(listed.back(), kDir + "/fonts/Roboto-Regular.ttf");
  for (const std::string& path : listed)
    EXPECT_TRUE(std::ifstream(path).good()) << path;
}

TEST(ResourceFiles, FontIsTrueTypeWithItsLicence)
{
  std::ifstream font(kDir + "/fonts/Roboto-Regular.ttf", std::ios::binary);
  ASSERT_TRUE(font.good());
  char head[4] = {};
  font.read(head, 4);
  EXPECT_EQ(std::string(head, 4), std::string("\0\1\0\0", 4));
  EXPECT_TRUE(std::ifstream(kDir + "/fonts/Roboto-copyright.txt").good());
  EXPECT_TRUE(std::ifstream(kDir + "/fonts/Apache-2.0.txt").good());
}

// Neighbouring frames of a strip must differ: a strip drawn at the wrong offset repeats one.
TEST(ResourceFiles, FramesOfEveryStripDiffer)
{
  for (const ImageCase& c : kImages)
  {
    if (c.frames == 1)
      continue;
    for (const std::string& file : {std::string(c.file), At2x(c.file)})
    {
      const Png png = ReadPng(Img(file));
      ASSERT_TRUE(png.ok) << file;
      const size_t frameBytes = png.rgba.size() / c.frames;
      for (int i = 1; i < c.frames; ++i)
        EXPECT_FALSE(std::equal(png.rgba.begin() + (i - 1) * frameBytes, png.rgba.begin() + i * frameBytes,
                                png.rgba.begin() + i * frameBytes))
            << file << " frames " << i << " and " << i + 1;
    }
  }
}

// The LED bitmaps are opaque, so their dark frame must be the panel under them, pixel for pixel.
TEST(ResourceFiles, DarkLedFramesMatchTheBackgroundUnderThem)
{
  struct LedCase
  {
    const char* file;
    std::uint32_t x, y;
  };
  for (const LedCase& led : {LedCase{"led-red.png", 110, 211}, LedCase{"led-grn.png", 181, 211}})
  {
    for (std::uint32_t scale : {1u, 2u})
    {
      const Png bg = ReadPng(Img(scale == 1 ? "bg.png" : "bg@2x.png"));
      const Png png = ReadPng(Img(scale == 1 ? led.file : At2x(led.file)));
      ASSERT_TRUE(bg.ok && png.ok) << led.file;
      int differing = 0;
      for (std::uint32_t y = 0; y < png.height / 2; ++y)
        for (std::uint32_t x = 0; x < png.width; ++x)
          differing += !std::equal(png.At(x, y), png.At(x, y) + 3, bg.At(led.x * scale + x, led.y * scale + y));
      EXPECT_EQ(differing, 0) << led.file << " at scale " << scale;
    }
  }
}

// The editor copies 5 columns from each end of the bar and paints IRgba(190, 110, 170, 210)
// between them: the caps' inner columns must be that colour so the bar has no seam.
TEST(ResourceFiles, BarCapsJoinTheFillColour)
{
  for (std::uint32_t scale : {1u, 2u})
  {
    const Png bar = ReadPng(Img(scale == 1 ? "freq-bar.png" : "freq-bar@2x.png"));
    ASSERT_TRUE(bar.ok);
    const std::uint32_t inner[] = {5 * scale - 1, bar.width - 5 * scale};
    for (std::uint32_t x : inner)
    {
      const std::uint8_t* p = bar.At(x, bar.height / 2);
      EXPECT_NEAR(p[0], 110, 2) << "column " << x << " at scale " << scale;
      EXPECT_NEAR(p[1], 170, 2);
      EXPECT_NEAR(p[2], 210, 2);
      EXPECT_NEAR(p[3], 190, 1);
    }
  }
}

// Added onto the keyboard, the glow must fade to nothing at its edges and be bright at its centre.
TEST(ResourceFiles, GlowFadesOutAtItsEdges)
{
  for (std::uint32_t scale : {1u, 2u})
  {
    const Png glow = ReadPng(Img(scale == 1 ? "glow.png" : "glow@2x.png"));
    ASSERT_TRUE(glow.ok);
    int maxEdge = 0;
    for (std::uint32_t y = 0; y < glow.height; ++y)
      maxEdge = std::max({maxEdge, int(glow.At(0, y)[3]), int(glow.At(glow.width - 1, y)[3])});
    for (std::uint32_t x = 0; x < glow.width; ++x)
      maxEdge = std::max({maxEdge, int(glow.At(x, 0)[3]), int(glow.At(x, glow.height - 1)[3])});
    EXPECT_LE(maxEdge, 4) << "scale " << scale;
    EXPECT_GE(glow.At(glow.width / 2, glow.height / 3)[3], 200) << "scale " << scale;
  }
}

// Labels on the panel show through these rows of every frame (1x rows, end exclusive).
TEST(ResourceFiles, LabelAreasOfControlsStayClear)
{
  struct ClearCase
  {
    const char* file;
    std::uint32_t frameHeight, top, bottom;
  };
  const ClearCase cases[] = {
      {"knobstack.png", 75, 58, 75}, // knob names in the foot of the knob's rectangle
      {"button.png", 45, 0, 8},      // upper state name
      {"button.png", 45, 39, 45},    // lower state name
  };
  for (const ClearCase& c : cases)
  {
    for (std::uint32_t scale : {1u, 2u})
    {
      const Png png = ReadPng(Img(scale == 1 ? c.file : At2x(c.file)));
      ASSERT_TRUE(png.ok) << c.file;
      int opaque = 0;
      for (std::uint32_t frameTop = 0; frameTop < png.height; frameTop += c.frameHeight * scale)
        for (std::uint32_t y = frameTop + c.top * scale; y < frameTop + c.bottom * scale; ++y)
          for (std::uint32_t x = 0; x < png.width; ++x)
            opaque += png.At(x, y)[3] != 0;
      EXPECT_EQ(opaque, 0) << c.file << " rows " << c.top << "-" << c.bottom << " at scale " << scale;
    }
  }
}

// Key k of the strip is pitch k + 10 above 55 Hz (pitch 0 = A) and is centred where the editor
// centres its glow, x = 134 + 6k; sampled in the black keys' rows, black keys are dark.
TEST(ResourceFiles, KeyboardStripHasTheRightKeyUnderEveryGlowCentre)
{
  const std::string octaveFromG = "wbwbwwbwbwwb"; // G G# A A# B C C# D D# E F F#
  for (std::uint32_t scale : {1u, 2u})
  {
    const Png bg = ReadPng(Img(scale == 1 ? "bg.png" : "bg@2x.png"));
    ASSERT_TRUE(bg.ok);
    std::string keys;
    for (std::uint32_t k = 0; k < 61; ++k)
    {
      const std::uint8_t* p = bg.At((134 + 6 * k) * scale, 40 * scale);
      keys += (p[0] + p[1] + p[2]) / 3 > 60 ? 'w' : 'b';
    }
    std::string expected;
    for (int k = 0; k < 61; ++k)
      expected += octaveFromG[k % 12];
    EXPECT_EQ(keys, expected) << "scale " << scale;
  }
}

} // namespace
