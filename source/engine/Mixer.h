#pragma once
// The voice's sound sources for one oversampled sub-sample: DCO-1 and DCO-2 coupled by the cross-
// modulation mode, the sub oscillator locked to DCO-1 by its divider, white noise and the always-on
// noise floor, summed into the signal that enters the high-pass filter.

#include <cstdint>

struct Voice;
struct BlockParams;

namespace xmod
{
// The order of the cross-modulation mode choices.
enum : int { off = 0, sync1 = 1, sync2 = 2, crossMod = 3, ring = 4 };
}

namespace subtype
{
// The order of the sub oscillator type choices.
enum : int { square1 = 0, square2 = 1, pulse1 = 2, saw1 = 3 };
}

// One sub-sample of the mixer sum (Q24), stepping the voice's oscillators and drawing its noise from
// the voice's random state. Uses the increments, threshold and DCO-2 level of the present control step.
int32_t mixSources (Voice& v, const BlockParams& bp) noexcept;
