/*
 * Suggests names close to a mistyped one. Both sides are folded to lower case without blanks and
 * scored by an edit distance that counts a swap of neighbouring letters as one edit. The scores
 * are filtered by an allowance that grows with length and ordered by distance, with input order
 * breaking ties. DidYouMean wraps the result as a message tail.
 */
#include "NameSuggestions.h"

#include <algorithm>
#include <cctype>
#include <numeric>

namespace orvane::names
{
namespace
{
// Lower case, blanks removed: the form two names are compared in.
std::string Folded(const std::string& name)
{
  std::string folded;
  for (const char c : name)
    if (!std::isspace(static_cast<unsigned char>(c)))
      folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

// Edits (a letter changed, missing, extra, or two neighbours swapped) that turn a into b.
std::size_t EditDistance(const std::string& a, const std::string& b)
{
  const std::size_t n = a.size(), m = b.size();
  std::vector<std::vector<std::size_t>> d(n + 1, std::vector<std::size_t>(m + 1));
  for (std::size_t i = 0; i <= n; ++i)
    d[i][0] = i;
  std::iota(d[0].begin(), d[0].end(), std::size_t{0});
  for (std::size_t i = 1; i <= n; ++i)
    for (std::size_t j = 1; j <= m; ++j)
    {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1] ? 1u : 0u)});
      // Neighbour swap: for "ab" against "ba" this step gives d[0][0] + 1 = 1 instead of two
      // changed letters.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[n][m];
}
} // namespace

std::vector<std::string> NearestNames(const std::string& given, const std::vector<std::string>& names, std::size_t max)
{
  const std::string folded = Folded(given);
  if (folded.empty())
    return {};
  // One slip in any name, one more for every four letters, at most three.
  const std::size_t allowed = std::min<std::size_t>(3, 1 + folded.size() / 4);
  struct Near
  {
    std::size_t distance;
    std::size_t order;
  };
  std::vector<Near> near;
  for (std::size_t i = 0; i < names.size(); ++i)
  {
    const std::string candidate = Folded(names[i]);
    std::size_t distance = EditDistance(folded, candidate);
    // A name that begins with given text of at least three letters counts as distance 1, so "fxl"
    // matches "FX Level" despite four missing letters.
    if (folded.size() >= 3 && candidate.rfind(folded, 0) == 0)
      distance = std::min<std::size_t>(distance, 1);
    if (distance <= allowed)
      near.push_back({distance, i});
  }
  std::stable_sort(near.begin(), near.end(), [](const Near& a, const Near& b) { return a.distance < b.distance; });
  std::vector<std::string> result;
  for (const Near& n : near)
    if (result.size() < max && std::find(result.begin(), result.end(), names[n.order]) == result.end())
      result.push_back(names[n.order]);
  return result;
}

std::string DidYouMean(const std::string& given, const std::vector<std::string>& names)
{
  const std::vector<std::string> near = NearestNames(given, names);
  if (near.empty())
    return {};
  std::string text = "; did you mean ";
  for (std::size_t i = 0; i < near.size(); ++i)
    text += (i == 0 ? "" : i + 1 == near.size() ? " or " : ", ") + ("\"" + near[i] + "\"");
  return text + "?";
}
} // namespace orvane::names
