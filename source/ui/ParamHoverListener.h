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
};
} // namespace ui
