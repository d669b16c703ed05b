#include "voice/VoiceOutputPass.h"

#include "vector/VectorForms.h"
#include "voice/FilterChain.h"

namespace
{
// The pass for N voices side by side at the oversampling factor (2 or 4), so that the long dependency
// chains of their ladders overlap.
template <int N, int factor>
void outputPass (Voice* const* voices, int lane0, const GroupScratch& g, const BlockParams& bp, int32_t* mixL,
                 int32_t* mixR, int count) noexcept
{
    const LadderSettings ladder { bp.driveIn, bp.resonance, bp.twelveDb };

    FilterState f[N];
    int32_t panLeft[N], panRight[N];
    for (int j = 0; j < N; ++j)
    {
        const Voice& v = *voices[lane0 + j];
        f[j] = { v.hpfState, v.boostState, v.ladder };
        panLeft[j] = v.panLeft;
        panRight[j] = v.panRight;
    }

    for (int k = 0; k < count; ++k)
    {
        for (int i = k * factor; i < (k + 1) * factor; ++i)
        {
            uint32_t sumL = 0, sumR = 0;
            for (int j = 0; j < N; ++j)
            {
                const int l = lane0 + j;
                const int32_t o = filterAndAmplify (f[j], bp, ladder, g.mix (i)[l], g.cutoff (k)[l], g.gain (i)[l]);
                sumL += (uint32_t) (int32_t) fx::mulQ24 (o, panLeft[j]);
                sumR += (uint32_t) (int32_t) fx::mulQ24 (o, panRight[j]);
            }
            mixL[i] = (int32_t) ((uint32_t) mixL[i] + sumL);
            mixR[i] = (int32_t) ((uint32_t) mixR[i] + sumR);
        }
    }

    for (int j = 0; j < N; ++j)
    {
        Voice& v = *voices[lane0 + j];
        v.hpfState = f[j].hpf;
        v.boostState = f[j].boost;
        v.ladder = f[j].ladder;
    }
}

template <int factor>
void outputPassOf (Voice* const* voices, int n, const GroupScratch& g, const BlockParams& bp, int32_t* mixL,
                   int32_t* mixR, int count) noexcept
{
    // Four voices side by side at most: more would not fit the registers.
    for (int first = 0; first < n; first += 4)
    {
        switch (n - first)
        {
            case 1: outputPass<1, factor> (voices, first, g, bp, mixL, mixR, count); break;
            case 2: outputPass<2, factor> (voices, first, g, bp, mixL, mixR, count); break;
            case 3: outputPass<3, factor> (voices, first, g, bp, mixL, mixR, count); break;
            default: outputPass<4, factor> (voices, first, g, bp, mixL, mixR, count); break;
        }
    }
}
} // namespace

void voiceOutputPassScalar (Voice* const* voices, int n, const GroupScratch& g, const BlockParams& bp, int32_t* mixL,
                            int32_t* mixR, int count) noexcept
{
    if (bp.factor == 4)
        outputPassOf<4> (voices, n, g, bp, mixL, mixR, count);
    else
        outputPassOf<2> (voices, n, g, bp, mixL, mixR, count);
}

void voiceOutputPass (Voice* const* voices, int n, GroupScratch& g, const BlockParams& bp, int32_t* mixL, int32_t* mixR,
                      int count) noexcept
{
    // A lone voice or two gain nothing from vectors.
    if (const VectorForm* f = vectorforms::fitting (g.lanes);
        f != nullptr && n > 2 && f->outputPass (voices, n, g, bp, mixL, mixR, count))
        return;
    voiceOutputPassScalar (voices, n, g, bp, mixL, mixR, count);
}
