#pragma once

// Counts the parameters and GUI objects alive in the library: a member of each base class, so
// that ACFCanUnloadNow knows when the host still holds one.
class AAX_LiveObject
{
public:
  AAX_LiveObject();
  AAX_LiveObject(const AAX_LiveObject&);
  ~AAX_LiveObject();
  AAX_LiveObject& operator=(const AAX_LiveObject&) = default;
};
