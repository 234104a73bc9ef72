/*
 * Parses a text script into EditorEvent values. Each non-blank line that is not a comment is split
 * on whitespace, and its first word picks the kind from a name table. Per-kind rules then read
 * coordinates, modifiers, a wheel delta, a key, a menu index or free text. Parsing stops at the
 * first bad line, and its number goes into the error.
 */
#include "EditorEvents.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace orvane::editor
{
namespace
{
// Accepts only a whole word that is a finite number which also fits a float. "1.5x" fails on the
// trailing character, and 1e300 passes strtod but becomes infinite as a float and fails. A value
// that underflows sets ERANGE and is rejected too.
bool ParseNumber(const std::string& text, float& out)
{
  if (text.empty())
    return false;
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (errno != 0 || !end || *end != '\0' || !std::isfinite(v))
    return false;
  out = static_cast<float>(v);
  return std::isfinite(out);
}

struct KindName
{
  const char* mName;
  EditorEvent::Kind mKind;
};
constexpr KindName kKinds[] = {
    {"down", EditorEvent::kDown},
    {"drag", EditorEvent::kDrag},
    {"up", EditorEvent::kUp},
    {"dblclick", EditorEvent::kDoubleClick},
    {"hover", EditorEvent::kHover},
    {"leave", EditorEvent::kLeave},
    {"wheel", EditorEvent::kWheel},
    {"keydown", EditorEvent::kKeyDown},
    {"keyup", EditorEvent::kKeyUp},
    {"answer-text", EditorEvent::kAnswerText},
    {"answer-menu", EditorEvent::kAnswerMenu},
    {"tick", EditorEvent::kTick},
    {"snapshot", EditorEvent::kSnapshot},
};

struct NamedKey
{
  const char* mName;
  int mVK;
  char mChar;
};
// Each name is paired with a virtual-key code and the character it types, where 0 means it types
// none.
constexpr NamedKey kNamedKeys[] = {
    {"return", 0x0D, '\r'}, {"escape", 0x1B, 0}, {"tab", 0x09, '\t'}, {"space", 0x20, ' '},
    {"backspace", 0x08, 0}, {"delete", 0x2E, 0}, {"left", 0x25, 0},   {"up", 0x26, 0},
    {"right", 0x27, 0},     {"down", 0x28, 0},   {"home", 0x24, 0},   {"end", 0x23, 0},
};

// Parses "X Y" from words[1..2] and the modifiers from words[first..].
std::string ParsePointer(const std::vector<std::string>& words, std::size_t first, bool modifiers, EditorEvent& e)
{
  if (words.size() < 3 || !ParseNumber(words[1], e.mX) || !ParseNumber(words[2], e.mY))
    return "expected X Y after \"" + words[0] + "\"";
  // The left button is assumed unless right or middle is given. Giving both right and middle
  // leaves R and M set and L cleared.
  e.mMod.L = true;
  for (std::size_t i = first; i < words.size(); ++i)
  {
    const std::string& m = words[i];
    // When modifiers are not allowed, any word from first onwards is an error, so "hover 1 2
    // shift" fails.
    if (!modifiers)
      return "unexpected \"" + m + "\"";
    if (m == "shift")
      e.mMod.S = true;
    else if (m == "ctrl")
      e.mMod.C = true;
    else if (m == "alt")
      e.mMod.A = true;
    else if (m == "right")
    {
      e.mMod.R = true;
      e.mMod.L = false;
    }
    else if (m == "middle")
    {
      e.mMod.M = true;
      e.mMod.L = false;
    }
    else
      return "unknown modifier \"" + m + "\" (shift, ctrl, alt, right or middle)";
  }
  return {};
}

std::string ParseLine(const std::string& line, EditorEvent& e)
{
  std::istringstream words(line);
  std::vector<std::string> w;
  for (std::string word; words >> word;)
    w.push_back(word);

  // The callers skip blank lines, so w[0] always exists. There is no break, so the last matching
  // name would win, but the names are unique.
  bool known = false;
  for (const KindName& k : kKinds)
    if (w[0] == k.mName)
    {
      e.mKind = k.mKind;
      known = true;
    }
  if (!known)
    return "unknown event \"" + w[0] + "\"";

  switch (e.mKind)
  {
  case EditorEvent::kDown:
  case EditorEvent::kDrag:
  case EditorEvent::kUp:
  case EditorEvent::kDoubleClick:
    return ParsePointer(w, 3, true, e);
  case EditorEvent::kHover:
  {
    std::string error = ParsePointer(w, 3, false, e);
    // A hover carries no button, so the L that ParsePointer sets is cleared.
    e.mMod.L = false;
    return error;
  }
  case EditorEvent::kWheel:
    // The delta is word 3, so modifiers start at word 4. For example "wheel 10 20 -1 ctrl" gives
    // delta -1 with C set and L cleared.
    if (w.size() < 4 || !ParseNumber(w[3], e.mDelta))
      return "expected X Y DELTA after \"wheel\"";
    {
      std::string error = ParsePointer(w, 4, true, e);
      e.mMod.L = false;
      return error;
    }
  case EditorEvent::kKeyDown:
  case EditorEvent::kKeyUp:
    if (w.size() != 4)
      return "expected X Y KEY after \"" + w[0] + "\"";
    if (!ParseKeyName(w[3], e.mKey))
      return "unknown key \"" + w[3] + "\"";
    {
      // Only the first three words are passed, so the key word is never read as a modifier.
      std::string error = ParsePointer({w[0], w[1], w[2]}, 3, false, e);
      e.mMod.L = false;
      return error;
    }
  case EditorEvent::kAnswerText:
  {
    // The rest of the line after the word, as it is (it may hold spaces, or be empty).
    const std::size_t at = line.find("answer-text") + 11;
    // The caller has already stripped leading blanks, so find returns 0 and at is 11. substr(at +
    // 1) drops only the one separating blank, so "answer-text  hi" keeps " hi". A bare
    // "answer-text" gives an empty text.
    e.mText = at < line.size() ? line.substr(at + 1) : std::string();
    while (!e.mText.empty() && (e.mText.back() == ' ' || e.mText.back() == '\t' || e.mText.back() == '\r'))
      e.mText.pop_back();
    return {};
  }
  case EditorEvent::kAnswerMenu:
  {
    if (w.size() != 2)
      return "expected INDEX or cancel after \"answer-menu\"";
    if (w[1] == "cancel")
    {
      e.mMenuIndex = -1;
      return {};
    }
    float index = 0.f;
    // Rejects negative, fractional and very large values so that the int cast is exact. "2.0" is
    // accepted as 2.
    if (!ParseNumber(w[1], index) || index < 0.f || index != std::floor(index) || index > 1e6f)
      return "expected INDEX or cancel after \"answer-menu\"";
    e.mMenuIndex = static_cast<int>(index);
    return {};
  }
  case EditorEvent::kLeave:
  case EditorEvent::kTick:
    return w.size() == 1 ? std::string() : "\"" + w[0] + "\" takes nothing after it";
  case EditorEvent::kSnapshot:
    if (w.size() != 2)
      return "expected FILE.png after \"snapshot\"";
    e.mText = w[1];
    return {};
  }
  // Each listed kind returns inside the switch, so only a Kind value outside them gets here.
  return "unknown event";
}
} // namespace

bool ParseKeyName(const std::string& word, igraphics::IKeyPress& key)
{
  // Resets the key so that any field a branch does not set is left at its default.
  key = {};
  for (const NamedKey& k : kNamedKeys)
    if (word == k.mName)
    {
      key.VK = k.mVK;
      key.utf8[0] = k.mChar;
      return true;
    }
  if (word.size() == 1 && std::isprint(static_cast<unsigned char>(word[0])))
  {
    const char c = word[0];
    key.utf8[0] = c;
    // Letters and digits use their upper-case character as the virtual key, so "a" gives 'A'.
    // Punctuation gets virtual key 0 and only its character.
    key.VK = std::isalnum(static_cast<unsigned char>(c)) ? std::toupper(static_cast<unsigned char>(c)) : 0;
    return true;
  }
  return false;
}

EventScript ParseEventScript(std::istream& in)
{
  EventScript script;
  std::string line;
  // number counts every line, skipped ones included, so the error names the line as it appears in
  // the file.
  for (int number = 1; std::getline(in, line); ++number)
  {
    const std::size_t first = line.find_first_not_of(" \t\r");
    // Only lines whose first non-blank character is '#' are comments. A '#' later in a line is
    // parsed as a word.
    if (first == std::string::npos || line[first] == '#')
      continue;
    EditorEvent e;
    e.mLine = number;
    const std::string error = ParseLine(line.substr(first), e);
    if (!error.empty())
    {
      script.mError = "line " + std::to_string(number) + ": " + error;
      // Stops at the first bad line. mEvents still holds the events parsed before it.
      return script;
    }
    script.mEvents.push_back(e);
  }
  return script;
}

} // namespace orvane::editor
