#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace igraphics
{

// Where a resource was found.
enum EResourceLocation : int
{
  kNotFound = 0,
  kAbsolutePath = 1,   // outName is a file path
  kStoredResource = 2, // outName is the store's own name, quotes included
};

// The pictures and fonts the editor loads by file name. Items are stored under the upper-cased
// file name in double quotes ("BG.PNG") with the upper-cased extension as type ("PNG"). The lookup
// rules live here; a store only lists its names and hands out bytes. Implementations: the Win32
// resource section of the module and a table embedded at build time. Stores are read-only:
// any thread may use them.
class IResourceStore
{
public:
  virtual ~IResourceStore() = default;

  // [any] All of them.
  // Calls f with every name (quotes included) of the type (upper case) until f returns false.
  virtual void VisitNames(std::string_view type, const std::function<bool(const std::string&)>& f) const = 0;
  // The bytes of a stored item (name with quotes, type any case); empty when absent.
  virtual std::span<const std::uint8_t> ReadStored(std::string_view name, std::string_view type) const = 0;
  // Whether a file path exists; the default asks the file system.
  virtual bool PathExists(std::string_view path) const;
  // The bytes of a file (empty on failure); the default reads it with the standard library.
  virtual std::vector<std::uint8_t> ReadFile(std::string_view path) const;

  // 0 not found, 1 a file path (outName = name), 2 a stored item (outName = its own name).
  // Names match without regard to ASCII case; an empty name is not found.
  EResourceLocation FindResourceByFileName(std::string_view name, std::string_view type, std::string& outName) const;
  // A stored item's bytes; items under 8 bytes count as missing.
  std::span<const std::uint8_t> ReadModuleResource(std::string_view resourceName, std::string_view type) const;
  // The bytes of a stored item or a file (empty on failure).
  std::vector<std::uint8_t> ReadResourceOrFile(std::string_view fileNameOrResourceName, std::string_view type) const;
  // Tries the "@Nx" variants of name in the order for targetScale (1: 1,3,2; 2: 2,3,1; 3: 3,2,1;
  // generally target, 3, then downwards); sourceScale is the scale that was found.
  EResourceLocation FindScaledImage(std::string_view name, std::string_view type, std::string& outName, int targetScale,
                                    int& sourceScale) const;

  // The store used by contexts that were given none (initially an empty store).
  static const IResourceStore& Default();
  static void SetDefault(const IResourceStore* store);
};

// The candidate name for scale n: the name itself for 1, else "%s@%dx%s" of (base, n, extension).
std::string ScaledResourceName(std::string_view name, int scale);
// The extension of a name, dot included: from the last "." after the last "/" or "\\"; else "".
std::string_view FileExtension(std::string_view name);
// The scale search order for a target: e.g. 1 -> {1, 3, 2}, 2 -> {2, 3, 1}, 3 -> {3, 2, 1}.
std::vector<int> ScaleSearchOrder(int targetScale);

} // namespace igraphics
