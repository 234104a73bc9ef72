#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

// A text of at most kCapacity bytes held inline, so that it can pass between the host and the
// plug-in library without either side allocating for the other. Longer texts are cut.
class AAX_CString
{
public:
  static constexpr size_t kCapacity = 255;

  AAX_CString() = default;
  explicit AAX_CString(const char* text) { Set(text); }

  void Set(const char* text)
  {
    mLength = 0;
    Append(text);
  }
  void Append(const char* text)
  {
    if (!text)
      return;
    const size_t n = std::min(std::strlen(text), kCapacity - mLength);
    std::memcpy(mText + mLength, text, n);
    mLength += n;
    mText[mLength] = 0;
  }
  // Keeps the first n bytes (nothing happens when the text is not longer).
  void Truncate(size_t n)
  {
    if (n < mLength)
    {
      mLength = n;
      mText[mLength] = 0;
    }
  }
  void Clear() { Set(""); }

  const char* Get() const { return mText; }
  size_t Length() const { return mLength; }
  bool operator==(const char* other) const { return other && std::strcmp(mText, other) == 0; }

private:
  char mText[kCapacity + 1] = {};
  size_t mLength = 0;
};
