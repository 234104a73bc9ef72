#pragma once

#include "graphics/IMouse.h"

#include <istream>
#include <string>
#include <vector>

namespace orvane::editor
{

// One line of an orvane-editor event script. Coordinates are editor units (the layout's units,
// whatever the zoom), as the graphics context's entry points take them.
struct EditorEvent
{
  enum Kind
  {
    kDown,        // down X Y [MOD...]
    kDrag,        // drag X Y [MOD...]  (dX, dY from the previous pointer position)
    kUp,          // up X Y [MOD...]
    kDoubleClick, // dblclick X Y [MOD...]
    kHover,       // hover X Y
    kLeave,       // leave
    kWheel,       // wheel X Y DELTA [MOD...]
    kKeyDown,     // keydown X Y KEY
    kKeyUp,       // keyup X Y KEY
    kAnswerText,  // answer-text TEXT  (the reply the next text field gives)
    kAnswerMenu,  // answer-menu INDEX|cancel  (the reply for the next popup menu)
    kTick,        // tick  (one editor tick and repaint)
    kSnapshot,    // snapshot FILE.png
  };

  Kind mKind = kTick;
  int mLine = 0;
  float mX = 0.f;
  float mY = 0.f;
  float mDelta = 0.f;
  // Buttons and modifiers: MOD is shift, ctrl, alt, right or middle (that button instead of the
  // left one).
  igraphics::IMouseKeys mMod;
  igraphics::IKeyPress mKey;
  std::string mText;   // answer-text's text, snapshot's file
  int mMenuIndex = -1; // answer-menu's index, -1 for cancel
};

struct EventScript
{
  std::vector<EditorEvent> mEvents;
  std::string mError; // "line N: ..." for the first bad line; empty when all parsed
};

// Reads a whole script: one event a line; blank lines and those starting with '#' (after
// blanks) are skipped.
EventScript ParseEventScript(std::istream& in);

// A KEY word: one printable character (its upper-case letter or digit as the virtual key), or
// one of return, escape, tab, space, backspace, delete, left, right, up, down, home, end. False
// for anything else.
bool ParseKeyName(const std::string& word, igraphics::IKeyPress& key);

} // namespace orvane::editor
