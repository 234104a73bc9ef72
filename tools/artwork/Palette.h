#pragma once

#include <cstdint>

// The panel's colours (0xRRGGBB). A light, matte panel carries dark knobs and one dark glass
// display; the accent is the frequency bar's blue, lighter on glass and deeper on the panel.
namespace orvane::artwork::palette
{

inline constexpr std::uint32_t kPanelTop = 0xEDECE8;
inline constexpr std::uint32_t kPanelBottom = 0xDCDAD5;
inline constexpr std::uint32_t kLabel = 0x3A3E44;
inline constexpr std::uint32_t kCaption = 0x8B8F95;
inline constexpr std::uint32_t kStateText = 0x6E7278;
inline constexpr std::uint32_t kRule = 0xC4C2BC;

inline constexpr std::uint32_t kGlassTop = 0x1E2329;
inline constexpr std::uint32_t kGlassBottom = 0x13171B;
inline constexpr std::uint32_t kGlassEdge = 0x090B0D;
inline constexpr std::uint32_t kGlassText = 0x6F7B87;
inline constexpr std::uint32_t kTrack = 0x0B0E11;

inline constexpr std::uint32_t kAccent = 0x3A8FC8;      // on the light panel
inline constexpr std::uint32_t kAccentLight = 0x6EAAD2; // the bar's fill colour (110, 170, 210)
inline constexpr std::uint32_t kReadOut = 0xA6D8F7;     // digits on glass

inline constexpr std::uint32_t kWhiteKeyTop = 0x58616B;
inline constexpr std::uint32_t kWhiteKeyBottom = 0x48505A;
inline constexpr std::uint32_t kBlackKeyTop = 0x262B32;
inline constexpr std::uint32_t kBlackKeyBottom = 0x30363E;
inline constexpr std::uint32_t kKeyBed = 0x0C0F12;

inline constexpr std::uint32_t kKnobTop = 0x41464E;
inline constexpr std::uint32_t kKnobBottom = 0x1C1F24;
inline constexpr std::uint32_t kPointer = 0xF2F4F6;

} // namespace orvane::artwork::palette
