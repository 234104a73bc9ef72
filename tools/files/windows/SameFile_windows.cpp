/*
 * Decides file identity on Windows: both paths are converted from UTF-8 to UTF-16 and checked to
 * exist, then opened so their volume serial numbers and file indexes can be compared. If either
 * cannot be opened, their absolute forms are compared without regard to case. Wide, Identity and
 * FullPath are helpers used only by IsSameFile.
 */
#include "SameFile.h"

#include <windows.h>

#include <vector>

namespace orvane::files
{
namespace
{
// The path as UTF-16 (WCHAR: std::wstring does not fit this platform's wchar_t under Winelib).
std::vector<WCHAR> Wide(const std::string& path)
{
  const int n = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
  // On a failed conversion (n is 0) a one-element vector holding only the terminator is returned,
  // so callers always get a terminated wide string.
  std::vector<WCHAR> wide(static_cast<size_t>(n > 0 ? n : 1), 0);
  if (n > 0)
    MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), n);
  return wide;
}

bool Identity(const WCHAR* path, BY_HANDLE_FILE_INFORMATION& info)
{
  // No access rights asked: this opens files others hold open, and folders.
  const HANDLE file = CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  const bool got = GetFileInformationByHandle(file, &info) != 0;
  CloseHandle(file);
  return got;
}

bool FullPath(const WCHAR* path, std::vector<WCHAR>& full)
{
  const DWORD n = GetFullPathNameW(path, 0, nullptr, nullptr);
  if (n == 0)
    return false;
  full.assign(n, 0);
  return GetFullPathNameW(path, n, full.data(), nullptr) != 0;
}
} // namespace

bool IsSameFile(const std::string& a, const std::string& b)
{
  const std::vector<WCHAR> wa = Wide(a), wb = Wide(b);
  // Checking existence first keeps the full-path fallback from calling two missing paths the same
  // file.
  if (GetFileAttributesW(wa.data()) == INVALID_FILE_ATTRIBUTES ||
      GetFileAttributesW(wb.data()) == INVALID_FILE_ATTRIBUTES)
    return false;
  BY_HANDLE_FILE_INFORMATION ia{}, ib{};
  if (Identity(wa.data(), ia) && Identity(wb.data(), ib))
    return ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber && ia.nFileIndexHigh == ib.nFileIndexHigh &&
           ia.nFileIndexLow == ib.nFileIndexLow;
  std::vector<WCHAR> fa, fb;
  return FullPath(wa.data(), fa) && FullPath(wb.data(), fb) && lstrcmpiW(fa.data(), fb.data()) == 0;
}
} // namespace orvane::files
