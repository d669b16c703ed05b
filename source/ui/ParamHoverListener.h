#pragma once
// Told which parameter the mouse is on, so the display can show its name and value.

#include <cstdint>

namespace ui
{
class ParamHoverListener
{
public:
    virtual ~ParamHoverListener() = default;
    virtual void paramHovered (int32_t index) = 0;
    // Shift + right click on a control: learn a MIDI controller for it.
    virtual void paramLearnRequested (int32_t) {}
};
} // namespace ui
