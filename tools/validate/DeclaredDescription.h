#pragma once

#include <string>
#include <vector>

namespace orvane::validate
{
// What Orvane must declare to a host, as description facts (see AAXPlugin's DescriptionFacts):
// facts that must appear, and prefixes no fact may start with (what must not be declared).
struct DeclaredDescription
{
  std::vector<std::string> required;
  std::vector<std::string> forbiddenPrefixes;
};
const DeclaredDescription& OrvaneDeclaredDescription();
} // namespace orvane::validate
