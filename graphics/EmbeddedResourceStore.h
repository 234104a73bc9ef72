#pragma once

#include "graphics/IResourceStore.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace igraphics
{

// One item of a table compiled into the program: type and name as a resource section would hold
// them ("PNG", "\"BG.PNG\"").
struct EmbeddedResource
{
  const char* mType;
  const char* mName;
  const std::uint8_t* mData;
  std::size_t mSize;
};

// A resource store over a table generated at build time from resource files (see
// orvane_embed_resources in graphics/EmbedResources.cmake). Types and names compare without
// regard to ASCII case, as in a resource section.
class EmbeddedResourceStore final : public IResourceStore
{
public:
  explicit EmbeddedResourceStore(std::span<const EmbeddedResource> table) : mTable(table) {}

  // [any] IResourceStore hooks.
  void VisitNames(std::string_view type, const std::function<bool(const std::string&)>& f) const override;
  std::span<const std::uint8_t> ReadStored(std::string_view name, std::string_view type) const override;

private:
  std::span<const EmbeddedResource> mTable;
};

} // namespace igraphics
