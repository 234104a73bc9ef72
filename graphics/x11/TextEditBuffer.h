#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace igraphics
{

// The text of a one-line entry with its caret and selection, as UTF-8 with byte positions that
// always fall on character boundaries. The selection runs from the anchor to the caret (empty when
// they meet). What may be typed depends on the parameter being entered, as on the other platforms:
// integers, booleans and enumerations take digits and signs, doubles also a point, anything else
// every printable character; at most the control's length in characters.
class TextEditBuffer
{
public:
  // Starts over with text (kept as it is, whatever it holds), all of it selected.
  void Reset(std::string text, int paramType, int maxChars);

  const std::string& Text() const { return mText; }
  std::size_t Caret() const { return mCaret; }
  std::size_t Anchor() const { return mAnchor; }
  bool HasSelection() const { return mCaret != mAnchor; }
  std::size_t SelectionStart() const { return mCaret < mAnchor ? mCaret : mAnchor; }
  std::size_t SelectionEnd() const { return mCaret < mAnchor ? mAnchor : mCaret; }
  std::string SelectedText() const { return mText.substr(SelectionStart(), SelectionEnd() - SelectionStart()); }

  // Typing or pasting: replaces the selection with what of utf8 the entry accepts (line breaks and
  // other control characters never), up to the length limit.
  void Insert(std::string_view utf8);
  // Removes the selection, else the character before (after) the caret.
  void Backspace();
  void Delete();
  // Caret moves; with extend the anchor stays (the selection grows or shrinks), without it a
  // selection collapses to its start (left, home) or end (right, end).
  void Left(bool extend);
  void Right(bool extend);
  void Home(bool extend);
  void End(bool extend);
  // Puts the caret at byte position pos (moved back to a character boundary, clamped to the text).
  void SetCaret(std::size_t pos, bool extend);
  void SelectAll();

  // Whether an entry for a parameter of paramType (-1: none) takes the character c: printable
  // characters, by the rule every text field shares (TextEntryAccepts).
  static bool Accepts(int paramType, char32_t c);
  // The character boundary before (after) byte position pos; 0 (text.size()) at the ends.
  static std::size_t PreviousBoundary(const std::string& text, std::size_t pos);
  static std::size_t NextBoundary(const std::string& text, std::size_t pos);

  // Latin-1 (XLookupString's characters, the STRING selection type) to and from UTF-8; characters
  // beyond Latin-1 become '?'.
  static std::string Latin1ToUTF8(std::string_view latin1);
  static std::string UTF8ToLatin1(std::string_view utf8);

private:
  void RemoveSelection();
  std::size_t CharCount() const;

  std::string mText;
  std::size_t mCaret = 0;
  std::size_t mAnchor = 0;
  int mParamType = -1;
  int mMaxChars = 0; // 0 = no limit
};

} // namespace igraphics
