/*
 * Serves a Windows module's embedded resources and plain files as byte sources for the resource
 * store interface, converting every UTF-8 name to UTF-16 at the Win32 call. Type names are
 * upper-cased before any lookup, so "ttf" and "TTF" reach the same resources. Stored resources
 * come back as spans into the loaded module, while files are copied into a vector. Two static
 * helpers find the module that holds an address and that module's folder.
 */
#include "graphics/windows/Win32ResourceStore.h"

#include "graphics/windows/WinUTF.h"

#include <windows.h>

#include <shlwapi.h>

#include <vector>

namespace igraphics
{

namespace
{

// Only ASCII a to z change; bytes of multi-byte UTF-8 sequences are all 0x80 or above and pass
// through untouched.
std::string Upper(std::string_view s)
{
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  return out;
}

using NameVisitor = std::function<bool(const std::string&)>;

BOOL CALLBACK VisitName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR user)
{
  // Integer identifiers have no string form to hand the visitor, so they are skipped and
  // enumeration continues.
  if (IS_INTRESOURCE(name))
    return TRUE;
  const auto& f = *reinterpret_cast<const NameVisitor*>(user);
  // Nothing may unwind through the system's enumeration.
  try
  {
    // A false from the visitor stops the enumeration.
    return f(ToUTF8(name)) ? TRUE : FALSE;
  }
  catch (...)
  {
    return FALSE;
  }
}

} // namespace

void Win32ResourceStore::VisitNames(std::string_view type, const std::function<bool(const std::string&)>& f) const
{
  if (!mModule || type.empty())
    return;
  const std::vector<WCHAR> typeW = ToWide(Upper(type));
  // The visitor is passed by address; the enumeration runs every callback before returning, so the
  // reference stays alive throughout.
  EnumResourceNamesW(static_cast<HMODULE>(mModule), typeW.data(), VisitName, reinterpret_cast<LONG_PTR>(&f));
}

std::span<const std::uint8_t> Win32ResourceStore::ReadStored(std::string_view name, std::string_view type) const
{
  if (!mModule || name.empty() || type.empty())
    return {};
  const HMODULE module = static_cast<HMODULE>(mModule);
  const std::vector<WCHAR> nameW = ToWide(name);
  const std::vector<WCHAR> typeW = ToWide(Upper(type));
  HRSRC resource = FindResourceW(module, nameW.data(), typeW.data());
  if (!resource)
    return {};
  const DWORD size = SizeofResource(module, resource);
  HGLOBAL handle = LoadResource(module, resource);
  const void* bytes = handle ? LockResource(handle) : nullptr;
  if (!bytes)
    return {};
  // No copy is made: the span aims straight at the data LockResource returned, sized by
  // SizeofResource.
  return {static_cast<const std::uint8_t*>(bytes), static_cast<std::size_t>(size)};
}

bool Win32ResourceStore::PathExists(std::string_view path) const
{
  if (path.empty())
    return false;
  return PathFileExistsW(ToWide(path).data()) != FALSE;
}

std::vector<std::uint8_t> Win32ResourceStore::ReadFile(std::string_view path) const
{
  if (path.empty())
    return {};
  // Read sharing: a file another program has open for reading (a host, a font viewer) is
  // still read; without it the open fails and the font or bitmap silently goes missing.
  HANDLE file = CreateFileW(ToWide(path).data(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return {};
  std::vector<std::uint8_t> bytes;
  const DWORD size = GetFileSize(file, nullptr);
  // An empty file or a failed size query yields an empty vector, since a zero-length file cannot
  // be mapped.
  if (size != INVALID_FILE_SIZE && size > 0)
  {
    if (HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr))
    {
      if (const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0))
      {
        const auto* p = static_cast<const std::uint8_t*>(view);
        // The bytes are copied out before the view is unmapped, so the returned vector owns its
        // data.
        bytes.assign(p, p + size);
        UnmapViewOfFile(view);
      }
      CloseHandle(mapping);
    }
  }
  CloseHandle(file);
  return bytes;
}

void* Win32ResourceStore::ModuleOfAddress(const void* address)
{
  HMODULE module = nullptr;
  // With the unchanged-refcount flag no FreeLibrary is owed for the returned handle.
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<LPCWSTR>(address), &module))
    return nullptr;
  return module;
}

std::string Win32ResourceStore::ModuleDirectory(void* module)
{
  std::vector<WCHAR> path(MAX_PATH, 0);
  for (;;)
  {
    const DWORD n = GetModuleFileNameW(static_cast<HMODULE>(module), path.data(), static_cast<DWORD>(path.size()));
    if (n == 0)
      return {};
    // A result equal to the buffer size means the path was truncated, so only a shorter result is
    // used.
    if (n < path.size())
    {
      DWORD end = n;
      while (end > 0 && path[end - 1] != L'\\')
        --end;
      // Cut after the last backslash: "C:\plug\x.dll" becomes "C:\plug\"; with no backslash end
      // reaches 0 and the result is empty.
      path[end] = 0;
      return ToUTF8(path.data());
    }
    path.resize(path.size() * 2, 0); // truncated: try a larger buffer
  }
}

} // namespace igraphics
