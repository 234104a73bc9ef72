#pragma once

#include <cstdint>
#include <vector>

namespace igraphics
{

// Buttons and modifiers held during a pointer event; touch id 0 is the mouse.
struct IMouseKeys
{
  bool L = false; // left button
  bool R = false; // right button
  bool M = false; // middle button (it works no control: input dispatch leaves its presses out)
  bool S = false; // Shift
  bool C = false; // Control
  bool A = false; // Alt
  std::int64_t touchID = 0;
  float touchRadius = 0.f;
};

// One pointer of a down/up/drag event, in editor units.
struct IMouseState
{
  float x = 0.f;
  float y = 0.f;
  float dX = 0.f;
  float dY = 0.f;
  IMouseKeys ms;
};

static_assert(sizeof(IMouseState) == 40, "IMouseState is a 40-byte record");

using IMouseStateList = std::vector<IMouseState>;

// A key press as the window host reports it: virtual-key code, the UTF-8 character it makes
// (up to 4 bytes, zero-terminated) and the modifier states.
struct IKeyPress
{
  int VK = 0;
  char utf8[5] = {};
  bool S = false;
  bool C = false;
  bool A = false;
};

} // namespace igraphics
