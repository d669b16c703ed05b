#pragma once
// The noise and noise floor of one control step for several voices at once. Each voice draws from its own
// random state, in the order of its sub-samples, exactly as the voice's own noise draws would. (The vector
// forms of the control pass draw their voices' noise in their lanes: ControlLanes.h.)

#include "voice/Mixer.h"

#include <cstdint>

// Draws the noise of the factor sub-samples of one step for m voices (1 … 8): states[v] is voice v's random
// state (advanced), levelNoise the noise level (Q24), and the value of sub-sample m of voice v goes to
// rows[m * stride + v]. Inlined into the control pass, which calls it once a step.
inline void drawNoise (uint32_t* const* states, int m, int32_t levelNoise, int factor, int32_t* rows,
                       int stride) noexcept
{
    for (int v = 0; v < m; ++v)
    {
        uint32_t random = *states[v];
        for (int s = 0; s < factor; ++s)
            rows[s * stride + v] = noiseSources (random, levelNoise);
        *states[v] = random;
    }
}
