// The piano roll drawn with the graphics backend through the window-less platform layer.
#include "PianoRoll.h"

#include "IPlug/IGEditorDelegate.h"
#include "RenderFonts.h"
#include "graphics/IControl.h"
#include "graphics/backend/Bitmap.h"
#include "graphics/headless/IGraphicsHeadless.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace orvane::render
{
namespace
{
using igraphics::IBounds;
using igraphics::IGraphics;
using igraphics::IRgba;
using igraphics::ITextStyle;

// These names are the ones the typefaces are loaded under in WritePianoRoll, and every text style
// refers to them.
constexpr const char* kRegular = "Roboto-Regular";
constexpr const char* kMedium = "Roboto-Medium";
// This is the span of levels that gets a colour. Cells further than this below the loudest cell
// take the bottom colour.
constexpr float kDynamicRangeDb = 80.0f;

const IRgba kBackground(255, 18, 19, 25);
const IRgba kText(255, 226, 228, 236);
const IRgba kDimText(255, 140, 144, 158);
const IRgba kGrid(40, 255, 255, 255);
const IRgba kVoiceHighlight(255, 110, 235, 255);

// The list starts at A because pitch 0 is A (55 Hz) and the index is the pitch modulo 12.
const char* const kNoteNames[12] = {"A", "A#", "B", "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#"};

// Pitch in semitones above 55 Hz (A1) -> "A1", "C#4".
std::string NoteName(int pitch)
{
  // The octave number counts from C. Pitch 3 gives fromC0 24, which is "C2", and pitch 2 gives 23,
  // which is "B1".
  const int fromC0 = pitch + 9 + 12; // A1 is 9 semitones above C1, C1 12 above C0
  return std::string(kNoteNames[((pitch % 12) + 12) % 12]) + std::to_string(fromC0 / 12);
}

bool IsBlackKey(int pitch)
{
  const int n = ((pitch % 12) + 12) % 12; // 0 = A
  // Counted from A, the values 1, 4, 6, 9 and 11 are A#, C#, D#, F# and G#.
  return n == 1 || n == 4 || n == 6 || n == 9 || n == 11;
}

// Spectrogram colours: near black through violet and red to a pale yellow.
std::array<std::uint8_t, 3> HeatColour(float t)
{
  // Each stop is a position from 0 to 1 followed by red, green and blue.
  static const float stops[][4] = {
      {0.00f, 18, 19, 25}, {0.30f, 58, 18, 92}, {0.55f, 146, 38, 92}, {0.80f, 226, 104, 36}, {1.00f, 250, 214, 130},
  };
  t = std::clamp(t, 0.0f, 1.0f);
  int i = 0;
  // This finds the segment that holds t, and any t at or below 0.30 uses the first segment.
  while (i < 3 && t > stops[i + 1][0])
    ++i;
  // The colour is blended linearly within the segment: t 0.425 lies halfway between the stops at
  // 0.30 and 0.55.
  const float u = (t - stops[i][0]) / (stops[i + 1][0] - stops[i][0]);
  std::array<std::uint8_t, 3> rgb;
  for (int c = 0; c < 3; ++c)
    rgb[c] = static_cast<std::uint8_t>(std::lround(stops[i][c + 1] + u * (stops[i + 1][c + 1] - stops[i][c + 1])));
  return rgb;
}

// A voice at this level: dim teal when quiet, bright cyan-white at full level.
IRgba VoiceColour(double level)
{
  const double l = std::clamp(level, 0.0, 1.0);
  // The alpha rises with level from 110 to 255, and so do the colour channels, each between its
  // quiet and loud value.
  auto mix = [l](int quiet, int loud) { return static_cast<int>(std::lround(quiet + (loud - quiet) * l)); };
  return IRgba(mix(110, 255), mix(30, 170), mix(120, 250), mix(130, 255));
}

// The spectrogram as a bitmap, one pixel per column and row, the loudest cell at the top
// colour and kDynamicRangeDb below it at the bottom one.
std::unique_ptr<igraphics::APIBitmap> MakeSpectrogram(const PianoRollData& data)
{
  // Starting at -200 dB means that data with no cells still yields a finite floor.
  float loudest = -200.0f;
  for (float db : data.levelDb)
    loudest = std::max(loudest, db);
  const float floorDb = loudest - kDynamicRangeDb;
  const int w = data.columns, h = PianoRollData::kRows;
  // The pixels are written directly into a 32-bit ARGB surface, flushed before the data is touched
  // and marked dirty afterwards, as cairo requires.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_surface_flush(surface);
  unsigned char* pixels = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < h; ++y)
  {
    auto* line = reinterpret_cast<std::uint32_t*>(pixels + static_cast<size_t>(y) * stride);
    // Image lines run top down while level rows run bottom up, so row 0 (the lowest pitch) lands
    // on the last line.
    const int row = h - 1 - y;
    for (int x = 0; x < w; ++x)
    {
      // In steps of 1 dB: finer steps show nothing more and make a larger file.
      const float t = std::round(data.LevelDb(x, row) - floorDb) / kDynamicRangeDb;
      // The exponent 1.4 pushes quieter cells toward the dark colours, and cells below the floor
      // are clamped to 0 first.
      const auto rgb = HeatColour(std::pow(std::max(t, 0.0f), 1.4f));
      // The pixel is opaque, with red, green and blue packed into the low 24 bits in cairo's
      // native-endian ARGB32 layout.
      line[x] = 0xFF000000u | (std::uint32_t(rgb[0]) << 16) | (std::uint32_t(rgb[1]) << 8) | rgb[2];
    }
  }
  cairo_surface_mark_dirty(surface);
  return std::make_unique<igraphics::Bitmap>(surface, 1.f, 1.f, false);
}

// A voice followed from column to column: points (column, pitch, level).
struct Track
{
  struct Point
  {
    int column;
    double pitch, level;
  };
  std::vector<Point> points;
};

// Joins each column's voices to the track whose last point, one column before, lies within
// half a semitone and a bit; other voices start tracks of their own.
std::vector<Track> FollowVoices(const PianoRollData& data)
{
  // open holds the indices of tracks that got a point in the previous column, and only those
  // tracks can be continued.
  std::vector<Track> tracks;
  std::vector<size_t> open, stillOpen;
  for (int c = 0; c < data.columns; ++c)
  {
    const BlockVoices& v = data.voices[c];
    stillOpen.clear();
    // count is clamped to the slots that actually exist.
    for (int i = 0; i < std::clamp(v.count, 0, static_cast<int>(v.voices.size())); ++i)
    {
      const VoiceReport& voice = v.voices[i];
      // Near-silent voices, and voices more than a semitone outside the plotted range, are
      // skipped.
      if (voice.level < 0.01 || voice.pitch < PianoRollData::kLowPitch - 1 ||
          voice.pitch > PianoRollData::kHighPitch + 1)
        continue;
      size_t best = tracks.size();
      // A jump of up to just under 0.6 semitone still continues a track; the nearest open track
      // wins.
      double bestDistance = 0.6;
      for (size_t t : open)
      {
        const double d = std::abs(tracks[t].points.back().pitch - voice.pitch);
        if (tracks[t].points.back().column == c - 1 && d < bestDistance)
        {
          best = t;
          bestDistance = d;
        }
      }
      if (best == tracks.size())
        tracks.emplace_back();
      else
        open.erase(std::find(open.begin(), open.end(), best));
      tracks[best].points.push_back({c, voice.pitch, voice.level});
      stillOpen.push_back(best);
    }
    // Tracks that got no voice in this column close for good, so a voice that comes back later
    // starts a new track.
    open.swap(stillOpen);
  }
  return tracks;
}

std::string TimeLabel(double seconds, double step, double total)
{
  char text[32];
  // Renders of two minutes or more use minutes and seconds, so 75 s shows as "1:15"; shorter ones
  // use seconds, with one decimal when the step is below 1 s.
  if (total >= 120.0)
    std::snprintf(text, sizeof(text), "%d:%02d", static_cast<int>(seconds) / 60, static_cast<int>(seconds) % 60);
  else if (step < 1.0)
    std::snprintf(text, sizeof(text), "%.1f s", seconds);
  else
    std::snprintf(text, sizeof(text), "%.0f s", seconds);
  return text;
}

class PianoRollControl : public igraphics::IControl
{
public:
  PianoRollControl(const PianoRollData& data, const PianoRollLayout& layout, igraphics::APIBitmap* spectrogram)
      : IControl(IBounds(0, 0, static_cast<float>(layout.Width()), static_cast<float>(layout.Height()))), mData(data),
        mLayout(layout), mSpectrogram(spectrogram, 1, false)
  {
  }

  // [ui] IControl hook.
  void Paint(IGraphics& g) override
  {
    g.PaintRect(kBackground, mRECT);
    PaintTitle(g);
    const IBounds plot(PianoRollLayout::kPlotLeft, PianoRollLayout::kPlotTop,
                       static_cast<float>(PianoRollLayout::kPlotLeft + mData.columns),
                       static_cast<float>(mLayout.PlotBottom()));
    // The bitmap has one pixel per column and row, and the plot is exactly that size, so the
    // bitmap is drawn unscaled.
    g.BlitImage(mSpectrogram, plot, 0, 0, nullptr);
    // Grid, voices, keyboard and axes are painted over the spectrogram in this order, so each
    // later layer stays on top.
    PaintGrid(g, plot);
    PaintVoices(g, plot);
    PaintKeyboard(g);
    PaintTimeAxis(g, plot);
    PaintFrequencyAxis(g, plot);
  }

private:
  void PaintTitle(IGraphics& g)
  {
    const float right = static_cast<float>(mLayout.Width() - 16);
    g.WriteText(ITextStyle(kMedium, 19.f, kText, igraphics::kAlignNear, igraphics::kVAlignMiddle), mData.title.c_str(),
                IBounds(PianoRollLayout::kLaneLeft + 4, 8, right, 32));
    g.WriteText(ITextStyle(kRegular, 13.f, kDimText, igraphics::kAlignNear, igraphics::kVAlignMiddle),
                mData.subtitle.c_str(), IBounds(PianoRollLayout::kLaneLeft + 4, 32, right, 52));
    // The key to the lines, at the right of the subtitle.
    const float x = right - 250.f, y = 42.f;
    // A 40-pixel run of segments from quiet to loud colour serves as the key to the voice lines.
    for (int i = 0; i < 40; ++i)
      g.StrokeLine(VoiceColour(i / 39.0), x + i, y, x + i + 1, y, nullptr, 3.f);
    g.WriteText(ITextStyle(kRegular, 12.f, kDimText, igraphics::kAlignNear, igraphics::kVAlignMiddle),
                "voices, brighter = louder", IBounds(x + 48, 32, right, 52));
  }

  void PaintGrid(IGraphics& g, const IBounds& plot)
  {
    for (int p = PianoRollData::kLowPitch; p <= PianoRollData::kHighPitch; ++p)
      if (((p % 12) + 12) % 12 == 3) // every C
      {
        // p - 0.5 is the lower edge of the C's band, so the line falls between B and C.
        const float y = mLayout.PitchY(p - 0.5);
        g.StrokeLine(kGrid, plot.L, y, plot.R, y, nullptr, 1.f);
      }
    // Where the input ends and the tail begins.
    if (mData.inputFrames < mData.frames)
    {
      // Rounding and adding 0.5 puts the 1-pixel line on a pixel centre, which keeps it sharp.
      const float x = std::round(mLayout.TimeX(static_cast<double>(mData.inputFrames) / mData.sampleRate)) + 0.5f;
      g.StrokeDottedLine(IRgba(150, 255, 255, 255), x, plot.T, x, plot.B, nullptr, 1.f, 4.f);
      const auto [left, right] = mLayout.TailLabelSpan(x);
      // The text aligns toward the line: near when the label sits right of it, far when it sits
      // left.
      g.WriteText(ITextStyle(kRegular, 11.f, kDimText, left > x ? igraphics::kAlignNear : igraphics::kAlignFar,
                             igraphics::kVAlignTop),
                  "tail", IBounds(left, plot.T + 3, right, plot.T + 18));
    }
  }

  void PaintVoices(IGraphics& g, const IBounds& plot)
  {
    // The clip keeps round caps and the dark edge out of the keyboard and the margins, and it is
    // widened back to the whole control at the end.
    g.ClipTo(plot);
    igraphics::IStrokeStyle round;
    round.mCap = igraphics::kCapRound;
    round.mJoin = igraphics::kJoinRound;
    // This gives the pixel centre of a column.
    auto x = [this](int column) { return static_cast<float>(PianoRollLayout::kPlotLeft + column) + 0.5f; };
    for (const Track& track : FollowVoices(mData))
    {
      // A dark edge keeps the line apart from a bright spectrogram behind it.
      g.ShapeReset();
      g.ShapeMoveTo(x(track.points[0].column), mLayout.PitchY(track.points[0].pitch));
      for (const Track::Point& p : track.points)
        g.ShapeLineTo(x(p.column) + (track.points.size() == 1 ? 1.f : 0.f), mLayout.PitchY(p.pitch));
      g.ShapeStroke(IRgba(150, 0, 0, 0), 5.f, round, nullptr);
      // The line itself in runs of one brightness step.
      size_t i = 0;
      while (i < track.points.size())
      {
        // Levels are quantised to 25 steps (0 to 24), and consecutive points with the same step
        // are stroked as one path.
        const int step = static_cast<int>(std::lround(track.points[i].level * 24));
        size_t j = i + 1;
        while (j < track.points.size() && std::lround(track.points[j].level * 24) == step)
          ++j;
        g.ShapeReset();
        // Each run starts from the last point of the previous run, so the runs join without gaps.
        const Track::Point& from = track.points[i == 0 ? 0 : i - 1];
        g.ShapeMoveTo(x(from.column), mLayout.PitchY(from.pitch));
        for (size_t k = i; k < j; ++k)
          g.ShapeLineTo(x(track.points[k].column) + (track.points.size() == 1 ? 1.f : 0.f),
                        mLayout.PitchY(track.points[k].pitch));
        g.ShapeStroke(VoiceColour(step / 24.0), 2.6f, round, nullptr);
        i = j;
      }
    }
    g.ClipTo(mRECT);
  }

  // How long each key sounded, weighted by level, relative to the busiest key.
  std::vector<double> KeyUse() const
  {
    // The vector is indexed by pitch directly, hence its size of kHighPitch + 1.
    std::vector<double> use(PianoRollData::kHighPitch + 1, 0.0);
    for (const BlockVoices& v : mData.voices)
      for (int i = 0; i < std::clamp(v.count, 0, static_cast<int>(v.voices.size())); ++i)
      {
        // Each voice counts toward its nearest key, and pitches outside the plotted range are
        // dropped.
        const long p = std::lround(v.voices[i].pitch);
        if (p >= PianoRollData::kLowPitch && p <= PianoRollData::kHighPitch)
          use[p] += v.voices[i].level;
      }
    const double most = *std::max_element(use.begin(), use.end());
    for (double& u : use)
      u = most > 0.0 ? u / most : 0.0;
    return use;
  }

  void PaintKeyboard(IGraphics& g)
  {
    const float keysL = PianoRollLayout::kKeysLeft, keysR = PianoRollLayout::kPlotLeft - 2;
    // Black keys cover the left 60% of the key width.
    const float blackR = keysL + (keysR - keysL) * 0.6f;
    const std::vector<double> use = KeyUse();
    const float half = PianoRollData::kRowsPerSemitone / 2.f;
    for (int p = PianoRollData::kLowPitch; p <= PianoRollData::kHighPitch; ++p)
    {
      const float y = mLayout.PitchY(p);
      const IBounds row(keysL, y - half, keysR, y + half);
      g.PaintRect(IRgba(255, 214, 216, 222), row);
      if (IsBlackKey(p))
        g.PaintRect(IRgba(255, 34, 35, 42), IBounds(keysL, y - half, blackR, y + half));
      const int n = ((p % 12) + 12) % 12;
      // E to F and B to C have no black key between them, so a line marks that border.
      if (n == 3 || n == 8) // below C and F: a gap between two white keys
        g.StrokeLine(IRgba(255, 120, 122, 130), keysL, y + half - 0.5f, keysR, y + half - 0.5f, nullptr, 1.f);
      if (use[p] > 0.0)
      {
        IRgba lit = kVoiceHighlight;
        // A key's alpha runs from 60 for the least used to 255 for the busiest.
        lit.A = static_cast<int>(std::lround(60 + 195 * use[p]));
        g.PaintRect(lit, IBounds(keysL, y - half + 1, keysR, y + half - 1));
      }
    }
    PaintNoteNames(g, use);
  }

  // The C of every octave, and the name of every key a voice sounded on, as many as fit
  // (the most used first).
  void PaintNoteNames(IGraphics& g, const std::vector<double>& use)
  {
    std::vector<int> order;
    for (int p = PianoRollData::kLowPitch; p <= PianoRollData::kHighPitch; ++p)
      if (use[p] > 0.0)
        order.push_back(p);
    // The most used keys claim label space first, and the stable sort keeps lower pitches first
    // among ties.
    std::stable_sort(order.begin(), order.end(), [&use](int a, int b) { return use[a] > use[b]; });
    // Unused Cs come after all lit keys, so they are named only where the lit keys left room.
    for (int p = PianoRollData::kLowPitch; p <= PianoRollData::kHighPitch; ++p)
      if (((p % 12) + 12) % 12 == 3 && use[p] == 0.0)
        order.push_back(p);

    std::vector<float> taken;
    constexpr float kLabelHeight = 10.f;
    for (int p : order)
    {
      const float y = mLayout.PitchY(p);
      // Labels are 10 pixels high and neighbouring keys lie 10 rows apart, so both can be named;
      // only labels closer than that are skipped.
      if (std::any_of(taken.begin(), taken.end(), [y](float t) { return std::abs(t - y) < kLabelHeight; }))
        continue;
      taken.push_back(y);
      const bool lit = use[p] > 0.0;
      g.WriteText(ITextStyle(lit ? kMedium : kRegular, 11.f, lit ? kVoiceHighlight : kDimText, igraphics::kAlignFar,
                             igraphics::kVAlignMiddle),
                  NoteName(p).c_str(),
                  IBounds(PianoRollLayout::kLaneLeft, y - kLabelHeight / 2, PianoRollLayout::kKeysLeft - 5,
                          y + kLabelHeight / 2));
    }
  }

  void PaintTimeAxis(IGraphics& g, const IBounds& plot)
  {
    const double total = static_cast<double>(mData.frames) / mData.sampleRate;
    static const double steps[] = {0.1, 0.2, 0.5, 1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 1200};
    // The smallest step at least 64 pixels wide is chosen, and a render too long for every step
    // falls back to 1200 s.
    double step = steps[std::size(steps) - 1];
    for (double s : steps)
      if (mLayout.TimeX(s) - mLayout.TimeX(0) >= 64.f)
      {
        step = s;
        break;
      }
    const ITextStyle label(kRegular, 11.5f, kDimText, igraphics::kAlignCenter, igraphics::kVAlignTop);
    // The 1e-9 lets a tick at exactly the total length appear despite floating-point rounding.
    for (int i = 0; i * step <= total + 1e-9; ++i)
    {
      const double t = i * step;
      const float x = std::round(mLayout.TimeX(t)) + 0.5f;
      // Ticks past the right edge of the plot are dropped.
      if (x > plot.R + 1.f)
        break;
      g.StrokeLine(kGrid, x, plot.T, x, plot.B, nullptr, 1.f);
      g.StrokeLine(kDimText, x, plot.B, x, plot.B + 5, nullptr, 1.f);
      g.WriteText(label, TimeLabel(t, step, total).c_str(), IBounds(x - 40, plot.B + 7, x + 40, plot.B + 22));
    }
    g.WriteText(ITextStyle(kRegular, 11.5f, kDimText, igraphics::kAlignFar, igraphics::kVAlignTop),
                total >= 120.0 ? "time (min:s)" : "time", IBounds(plot.R - 200, plot.B + 24, plot.R, plot.B + 40));
  }

  void PaintFrequencyAxis(IGraphics& g, const IBounds& plot)
  {
    const ITextStyle label(kRegular, 11.5f, kDimText, igraphics::kAlignNear, igraphics::kVAlignMiddle);
    for (double hz : {100.0, 200.0, 500.0, 1000.0, 2000.0, 4000.0})
    {
      // Hz becomes pitch as 12 log2(hz / 55): 110 Hz is pitch 12, and 1000 Hz is about 50.2.
      const float y = mLayout.PitchY(12.0 * std::log2(hz / 55.0));
      g.StrokeLine(kDimText, plot.R, y, plot.R + 5, y, nullptr, 1.f);
      const std::string text = hz >= 1000.0 ? std::to_string(static_cast<int>(hz / 1000)) + " kHz"
                                            : std::to_string(static_cast<int>(hz)) + " Hz";
      g.WriteText(label, text.c_str(), IBounds(plot.R + 8, y - 8, plot.R + PianoRollLayout::kRightMargin, y + 8));
    }
  }

  // The data is held by reference, so it must outlive the control, which it does within
  // WritePianoRoll.
  const PianoRollData& mData;
  PianoRollLayout mLayout;
  igraphics::IFramedBitmap mSpectrogram;
};
} // namespace

float PianoRollLayout::PitchY(double pitch) const
{
  // Rows count up from the plot bottom, and the + 0.5 centres a pitch in its band, so pitch 3 lies
  // 5 pixels above PlotBottom.
  const double fromBottom = (pitch - PianoRollData::kLowPitch + 0.5) * PianoRollData::kRowsPerSemitone;
  return static_cast<float>(PlotBottom() - fromBottom);
}

float PianoRollLayout::TimeX(double secondsFromStart) const
{
  // A render of zero length maps every time to the plot's left edge instead of dividing by zero.
  return static_cast<float>(kPlotLeft + (seconds > 0.0 ? secondsFromStart / seconds * columns : 0.0));
}

std::pair<float, float> PianoRollLayout::TailLabelSpan(float x) const
{
  const float plotRight = static_cast<float>(kPlotLeft + columns);
  // The label sits 4 pixels from the line. With 600 columns the plot ends at 688, so a line at 680
  // would need 714 and the label goes left, spanning 646 to 676.
  if (x + 4.f + kTailLabelWidth <= plotRight)
    return {x + 4.f, x + 4.f + kTailLabelWidth};
  return {x - 4.f - kTailLabelWidth, x - 4.f};
}

PianoRollLayout LayoutFor(const PianoRollData& data)
{
  PianoRollLayout layout;
  layout.columns = data.columns;
  // The time axis spans frames, tail included, so the columns cover the whole render.
  layout.seconds = static_cast<double>(data.frames) / data.sampleRate;
  return layout;
}

bool WritePianoRoll(const PianoRollData& data, const std::string& path, std::string& error)
{
  const PianoRollLayout layout = LayoutFor(data);
  // Made before the context that draws it, so that it outlives the context's controls.
  const std::unique_ptr<igraphics::APIBitmap> spectrogram = MakeSpectrogram(data);
  iplug::IGEditorDelegate delegate(0);
  igraphics::IGraphicsHeadless g(delegate, layout.Width(), layout.Height());
  g.SetResourceStore(&RenderFonts());
  // The fonts come from the resource store set just above, and without either of them the picture
  // cannot be drawn.
  if (!g.LoadTypeface(kRegular, "Roboto-Regular.ttf") || !g.LoadTypeface(kMedium, "Roboto-Medium.ttf"))
  {
    error = "cannot draw the piano roll: its font is missing";
    return false;
  }
  g.AddControl(std::make_unique<PianoRollControl>(data, layout, spectrogram.get()));
  // Everything is painted once into the headless context's pixel buffer.
  g.PaintAll();
  // The picture is opaque: written without an alpha channel it is a quarter smaller.
  cairo_surface_t* rgb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, layout.Width(), layout.Height());
  cairo_t* cr = cairo_create(rgb);
  // The buffer is copied onto an RGB24 surface, which drops the alpha channel.
  cairo_set_source_surface(cr, g.PixelBuffer().Surface(), 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  const bool written = cairo_surface_write_to_png(rgb, path.c_str()) == CAIRO_STATUS_SUCCESS;
  // The surface is destroyed before the result is checked, so it is released on failure too.
  cairo_surface_destroy(rgb);
  if (!written)
  {
    error = "cannot write the piano roll " + path;
    return false;
  }
  return true;
}
} // namespace orvane::render
