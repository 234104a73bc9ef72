/*
 * Holds the X11 entry's text as UTF-8 with a caret and an anchor, both byte offsets, and the
 * selection lies between them. Typing, Backspace and Delete go through RemoveSelection, so they
 * replace a selection first. Offsets move by code point boundaries found from continuation bytes.
 * Insert filters characters by parameter type and by the character limit. Static helpers convert
 * between Latin-1, as X gives key text, and UTF-8.
 */
#include "graphics/x11/TextEditBuffer.h"

#include "graphics/TextEntryFilter.h"

#include <algorithm>

namespace igraphics
{
namespace
{
bool IsContinuation(char c)
{
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The code point starting at text[pos] and its length in bytes (a stray byte counts as itself).
char32_t DecodeAt(std::string_view text, std::size_t pos, std::size_t& length)
{
  const auto b = static_cast<unsigned char>(text[pos]);
  // The length comes from the lead byte: 0xC3 >> 5 is 6, so 2 bytes. A truncated sequence or a
  // missing continuation byte falls back to one byte.
  std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
  if (pos + n > text.size())
    n = 1;
  for (std::size_t i = 1; i < n; ++i)
    if (!IsContinuation(text[pos + i]))
      n = 1;
  length = n;
  if (n == 1)
    return b;
  // The mask keeps the lead byte's payload bits, 0x1F for n = 2.
  char32_t c = b & (0xFF >> (n + 1));
  for (std::size_t i = 1; i < n; ++i)
    c = (c << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
  return c;
}
} // namespace

bool TextEditBuffer::Accepts(int paramType, char32_t c)
{
  return c >= 0x20 && c != 0x7F && TextEntryAccepts(paramType, c);
}

std::size_t TextEditBuffer::PreviousBoundary(const std::string& text, std::size_t pos)
{
  pos = std::min(pos, text.size());
  if (pos == 0)
    return 0;
  --pos;
  // Steps back over continuation bytes to the lead: in "a" followed by a two-byte character (3
  // bytes), position 3 goes back to 1.
  while (pos > 0 && IsContinuation(text[pos]))
    --pos;
  return pos;
}

std::size_t TextEditBuffer::NextBoundary(const std::string& text, std::size_t pos)
{
  if (pos >= text.size())
    return text.size();
  std::size_t n = 1;
  DecodeAt(text, pos, n);
  return pos + n;
}

std::string TextEditBuffer::Latin1ToUTF8(std::string_view latin1)
{
  std::string out;
  for (char ch : latin1)
  {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80)
      out += ch;
    else
    {
      // Two bytes carry the top 2 and low 6 bits: 0xE9 gives 0xC3 0xA9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string TextEditBuffer::UTF8ToLatin1(std::string_view utf8)
{
  std::string out;
  for (std::size_t pos = 0, n = 0; pos < utf8.size(); pos += n)
  {
    const char32_t c = DecodeAt(utf8, pos, n);
    // Characters beyond Latin-1 become '?'.
    out += c < 0x100 ? static_cast<char>(c) : '?';
  }
  return out;
}

void TextEditBuffer::Reset(std::string text, int paramType, int maxChars)
{
  mText = std::move(text);
  mParamType = paramType;
  // A limit of 0 or below means no limit, since Insert only checks when mMaxChars > 0.
  mMaxChars = std::max(0, maxChars);
  SelectAll();
}

std::size_t TextEditBuffer::CharCount() const
{
  // Counts code points by counting the bytes that are not continuation bytes.
  return static_cast<std::size_t>(std::count_if(mText.begin(), mText.end(), [](char c) { return !IsContinuation(c); }));
}

void TextEditBuffer::RemoveSelection()
{
  const std::size_t start = SelectionStart();
  mText.erase(start, SelectionEnd() - start);
  mCaret = mAnchor = start;
}

void TextEditBuffer::Insert(std::string_view utf8)
{
  RemoveSelection();
  std::size_t count = CharCount();
  std::string accepted;
  for (std::size_t pos = 0, n = 0; pos < utf8.size(); pos += n)
  {
    const char32_t c = DecodeAt(utf8, pos, n);
    // Only accepted characters count toward the limit; once it is reached, the rest of the input
    // is dropped.
    if (mMaxChars > 0 && count >= static_cast<std::size_t>(mMaxChars))
      break;
    // (A stray byte is no character: it would break the text's UTF-8.)
    if ((n == 1 && c >= 0x80) || !Accepts(mParamType, c))
      continue;
    accepted.append(utf8.substr(pos, n));
    ++count;
  }
  mText.insert(mCaret, accepted);
  mCaret = mAnchor = mCaret + accepted.size();
}

void TextEditBuffer::Backspace()
{
  // With no selection, the anchor moves one code point back so RemoveSelection deletes it; at
  // offset 0 nothing is removed.
  if (!HasSelection())
    mAnchor = PreviousBoundary(mText, mCaret);
  RemoveSelection();
}

void TextEditBuffer::Delete()
{
  if (!HasSelection())
    mAnchor = NextBoundary(mText, mCaret);
  RemoveSelection();
}

void TextEditBuffer::Left(bool extend)
{
  if (HasSelection() && !extend)
    SetCaret(SelectionStart(), false);
  else
    SetCaret(PreviousBoundary(mText, mCaret), extend);
}

void TextEditBuffer::Right(bool extend)
{
  if (HasSelection() && !extend)
    SetCaret(SelectionEnd(), false);
  else
    SetCaret(NextBoundary(mText, mCaret), extend);
}

void TextEditBuffer::Home(bool extend)
{
  SetCaret(0, extend);
}

void TextEditBuffer::End(bool extend)
{
  SetCaret(mText.size(), extend);
}

void TextEditBuffer::SetCaret(std::size_t pos, bool extend)
{
  pos = std::min(pos, mText.size());
  // A caret inside a multi-byte sequence is moved back to the sequence's lead byte.
  while (pos > 0 && pos < mText.size() && IsContinuation(mText[pos]))
    --pos;
  mCaret = pos;
  if (!extend)
    mAnchor = pos;
}

void TextEditBuffer::SelectAll()
{
  mAnchor = 0;
  mCaret = mText.size();
}

} // namespace igraphics
