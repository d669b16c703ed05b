/*
 * Draws one control step's noise for m voices, each from a local copy of its random state, then
 * stores the advanced state back.
 */
#include "voice/NoiseDraws.h"

#include "voice/Mixer.h"

void drawNoise (uint32_t* const* states, int m, int32_t levelNoise, int factor, int32_t* rows, int stride) noexcept
{
    for (int v = 0; v < m; ++v)
    {
        uint32_t random = *states[v];
        // Draws run in sub-sample order, matching the voice's own per-sub-sample noise sequence.
        for (int s = 0; s < factor; ++s)
            rows[s * stride + v] = noiseSources (random, levelNoise);
        *states[v] = random;
    }
}
