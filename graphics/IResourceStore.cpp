/*
 * Lookup is shared by every store. Names are matched case-insensitively against the store's quoted
 * names, with a plain file path as the fallback. Scaled images are found by trying "@Nx" names in
 * a fixed order of scales. Stores only list names and return bytes, and the default store is a
 * process-wide atomic pointer that falls back to an empty store.
 */
#include "graphics/IResourceStore.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace igraphics
{

namespace
{

char LowerASCII(char c)
{
  // This handles ASCII only: bytes of other characters, such as UTF-8 sequences, pass unchanged.
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

char UpperASCII(char c)
{
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string Lower(std::string_view s)
{
  std::string out(s);
  for (char& c : out)
    c = LowerASCII(c);
  return out;
}

std::string Upper(std::string_view s)
{
  std::string out(s);
  for (char& c : out)
    c = UpperASCII(c);
  return out;
}

class EmptyResourceStore final : public IResourceStore
{
public:
  // [any] Nothing is stored.
  void VisitNames(std::string_view, const std::function<bool(const std::string&)>&) const override {}
  std::span<const std::uint8_t> ReadStored(std::string_view, std::string_view) const override { return {}; }
};

const EmptyResourceStore sEmptyStore;
std::atomic<const IResourceStore*> sDefaultStore{nullptr};

} // namespace

std::string_view FileExtension(std::string_view name)
{
  const auto slash = name.find_last_of("/\\");
  const auto dot = name.find_last_of('.');
  // A dot inside a directory name does not count, so "dir.v2/file" has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    return {};
  return name.substr(dot);
}

std::string ScaledResourceName(std::string_view name, int scale)
{
  if (scale == 1)
    return std::string(name);
  const std::string_view ext = FileExtension(name);
  const std::string_view base = name.substr(0, name.size() - ext.size());
  return std::string(base) + "@" + std::to_string(scale) + "x" + std::string(ext);
}

std::vector<int> ScaleSearchOrder(int targetScale)
{
  std::vector<int> order;
  // A target of 0 or less gives an empty order. Above 3, the scales between 3 and the target are
  // skipped: 5 gives {5, 3, 2, 1}.
  for (int n = targetScale; n > 0;)
  {
    order.push_back(n);
    if (n == targetScale && targetScale != 3)
      n = 3;
    else if (n == targetScale + 1)
      n = targetScale - 1;
    else
      n = n - 1;
  }
  return order;
}

bool IResourceStore::PathExists(std::string_view path) const
{
  std::error_code ec;
  // The error_code form does not throw; a directory or a missing path gives false.
  return std::filesystem::is_regular_file(std::filesystem::path(std::string(path)), ec);
}

std::vector<std::uint8_t> IResourceStore::ReadFile(std::string_view path) const
{
  std::ifstream in(std::string(path), std::ios::binary);
  if (!in)
    return {};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

EResourceLocation IResourceStore::FindResourceByFileName(std::string_view name, std::string_view type,
                                                         std::string& outName) const
{
  if (name.empty())
    return kNotFound;
  const std::string search = Lower(name);
  bool found = false;
  VisitNames(Upper(type),
             [&](const std::string& stored)
             {
               // A name this short cannot hold the two quotes, so it is skipped and substr(1)
               // stays in range.
               if (stored.size() < 2)
                 return true;
               // The first and last characters, the quotes, are dropped before comparing.
               if (Lower(std::string_view(stored).substr(1, stored.size() - 2)) != search)
                 return true;
               outName = stored;
               found = true;
               // Returning false stops the visit at the first match.
               return false;
             });
  if (found)
    return kStoredResource;
  // The path is tried with its case as given; only stored names ignore case.
  if (PathExists(name))
  {
    outName = std::string(name);
    return kAbsolutePath;
  }
  return kNotFound;
}

std::span<const std::uint8_t> IResourceStore::ReadModuleResource(std::string_view resourceName,
                                                                 std::string_view type) const
{
  const auto bytes = ReadStored(resourceName, Upper(type));
  if (bytes.size() < 8)
    return {};
  return bytes;
}

std::vector<std::uint8_t> IResourceStore::ReadResourceOrFile(std::string_view fileNameOrResourceName,
                                                             std::string_view type) const
{
  std::string located;
  switch (FindResourceByFileName(fileNameOrResourceName, type, located))
  {
  case kStoredResource:
  {
    const auto bytes = ReadModuleResource(located, type);
    return {bytes.begin(), bytes.end()};
  }
  case kAbsolutePath:
    return ReadFile(located);
  default:
    return {};
  }
}

EResourceLocation IResourceStore::FindScaledImage(std::string_view name, std::string_view type, std::string& outName,
                                                  int targetScale, int& sourceScale) const
{
  for (const int n : ScaleSearchOrder(targetScale))
  {
    // outName is written only on a match, so the first scale found in the order wins.
    const EResourceLocation loc = FindResourceByFileName(ScaledResourceName(name, n), type, outName);
    if (loc != kNotFound)
    {
      sourceScale = n;
      return loc;
    }
  }
  return kNotFound;
}

const IResourceStore& IResourceStore::Default()
{
  const IResourceStore* store = sDefaultStore.load();
  // A null default, whether before any SetDefault or after SetDefault(nullptr), falls back to the
  // empty store.
  return store ? *store : sEmptyStore;
}

void IResourceStore::SetDefault(const IResourceStore* store)
{
  // Only the pointer is kept, so the store must stay alive while it is the default.
  sDefaultStore.store(store);
}

} // namespace igraphics
