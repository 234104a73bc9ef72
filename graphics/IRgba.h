/*
 * A plain colour value in straight (not premultiplied) alpha, a helper that scales only its alpha,
 * and named constant colours; a default-constructed value is opaque black.
 */
#pragma once

#include <algorithm>

namespace igraphics
{

// A colour: alpha, red, green, blue, each 0-255 (not premultiplied).
struct IRgba
{
  int A = 255;
  int R = 0;
  int G = 0;
  int B = 0;

  constexpr IRgba() = default;
  constexpr IRgba(int a, int r, int g, int b) : A(a), R(r), G(g), B(b) {}

  // This colour with its alpha multiplied by weight, clamped to 0-255.
  constexpr IRgba WithAlphaWeight(float weight) const
  {
    // The cast truncates toward zero before the clamp: A = 200 with weight 0.5 gives 100; with
    // weight 1.5 it gives 300, clamped to 255; a negative weight clamps to 0.
    const int a = static_cast<int>(static_cast<float>(A) * weight);
    // Only alpha is clamped; R, G and B are passed through unchanged.
    return {std::clamp(a, 0, 255), R, G, B};
  }

  // The defaulted comparison is memberwise, so two colours are equal only when all four channels
  // match.
  bool operator==(const IRgba&) const = default;
};

// Alpha 0, so it draws nothing whatever its channels.
inline constexpr IRgba kColorTransparent{0, 0, 0, 0};
inline constexpr IRgba kColorFaintShadow{10, 0, 0, 0};
inline constexpr IRgba kColorBlack{255, 0, 0, 0};
inline constexpr IRgba kColorTranslucent{128, 0, 0, 0};
inline constexpr IRgba kColorGrey{255, 127, 127, 127};
inline constexpr IRgba kColorLightGrey{255, 240, 240, 240};
inline constexpr IRgba kColorMidGrey{255, 200, 200, 200};
inline constexpr IRgba kColorDarkGrey{255, 70, 70, 70};
inline constexpr IRgba kColorWhite{255, 255, 255, 255};
inline constexpr IRgba kColorRed{255, 255, 0, 0};
inline constexpr IRgba kColorGreen{255, 0, 255, 0};
inline constexpr IRgba kColorBlue{255, 0, 0, 255};
inline constexpr IRgba kColorYellow{255, 255, 255, 0};
inline constexpr IRgba kColorOrange{255, 255, 127, 0};
inline constexpr IRgba kColorIndigo{255, 75, 0, 130};
inline constexpr IRgba kColorViolet{255, 148, 0, 211};
inline constexpr IRgba kColorShadow{60, 0, 0, 0};

} // namespace igraphics
