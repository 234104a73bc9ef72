/*
 * Looks up resources in a fixed table of type, name and data entries by scanning it in order and
 * comparing type and name without regard to ASCII case. Entries with a null type or name are
 * skipped by both lookups, and the first entry that matches wins.
 */
#include "graphics/EmbeddedResourceStore.h"

namespace igraphics
{

namespace
{

// Only a to z are folded to upper case, so bytes outside ASCII must match exactly.
bool EqualNoCase(std::string_view a, std::string_view b)
{
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
  {
    auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
    if (up(a[i]) != up(b[i]))
      return false;
  }
  return true;
}

} // namespace

// Stops as soon as the visitor returns false.
void EmbeddedResourceStore::VisitNames(std::string_view type, const std::function<bool(const std::string&)>& f) const
{
  for (const auto& item : mTable)
    if (item.mType && item.mName && EqualNoCase(item.mType, type) && !f(item.mName))
      return;
}

std::span<const std::uint8_t> EmbeddedResourceStore::ReadStored(std::string_view name, std::string_view type) const
{
  for (const auto& item : mTable)
    if (item.mType && item.mName && EqualNoCase(item.mType, type) && EqualNoCase(item.mName, name))
      return {item.mData, item.mSize};
  // An empty span signals that no entry matched.
  return {};
}

} // namespace igraphics
