#pragma once

#include "graphics/IMouse.h"

namespace orvane::test
{
// A pointer event at (x, y), editor units; dX, dY: movement since the previous one.
inline igraphics::IMouseState At(float x, float y, float dX = 0, float dY = 0)
{
  igraphics::IMouseState p;
  p.x = x;
  p.y = y;
  p.dX = dX;
  p.dY = dY;
  return p;
}
} // namespace orvane::test
