#pragma once

#include <cstdint>

namespace igraphics
{

// What the editor asks of the host's view container, when the host adapter gave one: the host
// may take a click on a parameter for itself (to open its automation menu, for instance).
class IHostViewContainer
{
public:
  // Modifier bits of a parameter click, as the host reads them.
  enum EModifier : std::uint32_t
  {
    kModShift = 1,
    kModAlt = 4,
    kModControl = 8,
    kModRightButton = 16,
  };

  virtual ~IHostViewContainer() = default;
  // [ui] The modifier bits the host itself sees held now; 0 when it has none to add.
  virtual std::uint32_t HostModifiers() = 0;
  // [ui] A mouse-down on the parameter named paramID (its 1-based number, "%i") with modifier
  // bits; true when the host handled it, and the editor then ignores the click.
  virtual bool HandleParameterMouseDown(const char* paramID, std::uint32_t modifiers) = 0;
};

} // namespace igraphics
