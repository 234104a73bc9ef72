#pragma once

// UTF-8 <-> UTF-16 at the Windows boundary. Strings are UTF-8 inside the system; every
// Win32 call takes UTF-16. (WCHAR arrays and Win32 conversions only: the C++ library's
// wide strings do not match Windows' 2-byte wchar_t under every toolchain.)

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace igraphics
{
// A zero-terminated UTF-16 copy of `s`.
inline std::vector<WCHAR> ToWide(std::string_view s)
{
  const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::vector<WCHAR> w(static_cast<std::size_t>(n > 0 ? n : 0) + 1, 0);
  if (n > 0)
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

// The UTF-8 text of a zero-terminated UTF-16 string ("" for null or empty).
inline std::string ToUTF8(const WCHAR* w)
{
  if (!w)
    return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1)
    return {};
  std::string s(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
  s.resize(static_cast<std::size_t>(n - 1));
  return s;
}

// The UTF-8 text of `length` UTF-16 units (no terminator needed; "" for none).
inline std::string ToUTF8(const WCHAR* w, std::size_t length)
{
  if (!w || length == 0)
    return {};
  const int units = static_cast<int>(length);
  const int n = WideCharToMultiByte(CP_UTF8, 0, w, units, nullptr, 0, nullptr, nullptr);
  if (n <= 0)
    return {};
  std::string s(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w, units, s.data(), n, nullptr, nullptr);
  return s;
}

// Appends the zero-terminated w to out, which holds no terminator afterwards either.
inline void AppendWide(std::vector<WCHAR>& out, const WCHAR* w)
{
  while (w && *w)
    out.push_back(*w++);
}
} // namespace igraphics
