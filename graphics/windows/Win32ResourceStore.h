#pragma once

#include "graphics/IResourceStore.h"

#include <string>

namespace igraphics
{

// The resource section of a Windows module as a resource store: names are enumerated with
// EnumResourceNamesW (integer names skipped) and read with FindResourceW, LoadResource and
// LockResource; file paths are tested with PathFileExistsW. The bytes belong to the module and
// stay valid while it is loaded. The module handle is an HMODULE.
class Win32ResourceStore final : public IResourceStore
{
public:
  explicit Win32ResourceStore(void* module) : mModule(module) {}

  // [any] IResourceStore hooks.
  void VisitNames(std::string_view type, const std::function<bool(const std::string&)>& f) const override;
  std::span<const std::uint8_t> ReadStored(std::string_view name, std::string_view type) const override;
  bool PathExists(std::string_view path) const override;
  // [any] Opened read-only, sharing reads with other programs, and read through a read-only
  // file mapping.
  std::vector<std::uint8_t> ReadFile(std::string_view path) const override;

  void* Module() const { return mModule; }

  // The module that holds the given code or data address (its reference count unchanged).
  static void* ModuleOfAddress(const void* address);
  // The folder of the module's file, up to and including the last backslash, in UTF-8.
  static std::string ModuleDirectory(void* module);

private:
  void* mModule;
};

} // namespace igraphics
