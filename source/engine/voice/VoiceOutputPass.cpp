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

// The ladder of a lone voice without resonance as a pipeline. Without the feedback from stage 4, stage k of a
// sub-sample needs only stage k − 1's output of the same sub-sample and its own state from the sub-sample
// before. So in turn i, stage k takes sub-sample i − k, with the output stage k − 1 passed on in the turn
// before: the four stages' chains of table lookups overlap instead of running one after the other, and each
// stage computes what ladderStep computes for it, sub-sample by sub-sample.
struct LadderPipeline
{
    Ladder l;
    const int32_t* input; // stage 1's input of each sub-sample (ladderInputWithoutFeedback)
    const int32_t* coef;  // the cutoff coefficient of each sub-sample
    int32_t* tap;         // the ladder's output of each sub-sample
    bool twelveDb;

    // Turn i for the stages first … last: all four once the pipeline is full, fewer while it fills and drains.
    template <int first, int last>
    void turn (int i) noexcept
    {
        const int32_t passed[4] = { first == 0 ? input[i] : 0, l.t[0], l.t[1], l.t[2] };
        static_assert (0 <= first && first <= last && last <= 3);
        if constexpr (first == 0)
            ladderStage (l.s[0], l.t[0], passed[0], coef[i]);
        if constexpr (first <= 1 && last >= 1)
        {
            ladderStage (l.s[1], l.t[1], passed[1], coef[i - 1]);
            if (twelveDb)
                tap[i - 1] = l.s[1];
        }
        if constexpr (first <= 2 && last >= 2)
            ladderStage (l.s[2], l.t[2], passed[2], coef[i - 2]);
        if constexpr (last == 3)
        {
            l.prevS4 = l.s[3]; // what ladderInput keeps for the feedback
            ladderStage (l.s[3], l.t[3], passed[3], coef[i - 3]);
            if (! twelveDb)
                tap[i - 3] = l.s[3];
        }
    }

    // The n sub-samples (n ≥ 3).
    void run (int n) noexcept
    {
        turn<0, 0> (0);
        turn<0, 1> (1);
        turn<0, 2> (2);
        for (int i = 3; i < n; ++i)
            turn<0, 3> (i);
        turn<1, 3> (n);
        turn<2, 3> (n + 1);
        turn<3, 3> (n + 2);
    }
};

// The pass of a lone voice whose ladder has no resonance: HPF and bass boost of every sub-sample, the ladder's
// input stage, then its four stages as a pipeline, then the amplifier and the pan. The input stage and the
// amplifier, which carry nothing from one sub-sample to the next, run on several sub-samples per vector
// instruction where the processor has them.
template <int factor>
void loneVoiceWithoutResonance (Voice& v, int lane, const GroupScratch& g, const BlockParams& bp, int32_t* mixL,
                                int32_t* mixR, int count) noexcept
{
    // The settings and the rows in locals: the stores into the mix could otherwise be taken for stores into them.
    const int n = factor * count, lanes = g.lanes;
    const LadderSettings settings { bp.driveIn, bp.resonance, bp.twelveDb };
    const int32_t hpfCoef = bp.hpfCoef, boostAmount = bp.boostAmount, boostCoef = bp.boostCoef;
    const int32_t* mix = g.mix (0) + lane;
    const int32_t* gainRows = g.gain (0) + lane;
    const int32_t* cutoff = g.cutoff (0) + lane;

    int32_t boosted[kMaxChunkSubSamples], gain[kMaxChunkSubSamples], coef[kMaxChunkSubSamples];
    int32_t input[kMaxChunkSubSamples], tap[kMaxChunkSubSamples];
    int32_t hpf = v.hpfState, boost = v.boostState;
    for (int i = 0; i < n; ++i)
    {
        const int32_t h = highPass (hpf, mix[i * lanes], hpfCoef);
        boosted[i] = bassBoost (boost, h, boostAmount, boostCoef);
        gain[i] = gainRows[i * lanes];
    }
    for (int k = 0; k < count; ++k)
        for (int m = 0; m < factor; ++m)
            coef[k * factor + m] = cutoff[k * lanes];
    v.hpfState = hpf;
    v.boostState = boost;

    const VectorForm* f = vectorforms::chosen();
    if (f != nullptr)
        f->ladderInputs (boosted, settings.driveIn, input, n);
    else
        for (int i = 0; i < n; ++i)
            input[i] = ladderInputWithoutFeedback (settings, boosted[i]);

    LadderPipeline pipeline { v.ladder, input, coef, tap, settings.twelveDb };
    pipeline.run (n);
    v.ladder = pipeline.l;

    const int32_t panLeft = v.panLeft, panRight = v.panRight;
    if (f != nullptr)
    {
        f->amplifiers (tap, gain, bp, panLeft, panRight, mixL, mixR, n);
        return;
    }
    const int32_t resonanceComp = bp.resonanceComp, driveOut = bp.driveOut;
    for (int i = 0; i < n; ++i)
    {
        const int32_t o = amplifierOut (tap[i], resonanceComp, driveOut, gain[i]);
        mixL[i] = (int32_t) ((uint32_t) mixL[i] + (uint32_t) (int32_t) fx::mulQ24 (o, panLeft));
        mixR[i] = (int32_t) ((uint32_t) mixR[i] + (uint32_t) (int32_t) fx::mulQ24 (o, panRight));
    }
}

template <int factor>
void outputPassOf (Voice* const* voices, int n, const GroupScratch& g, const BlockParams& bp, int32_t* mixL,
                   int32_t* mixR, int count) noexcept
{
    // Four voices side by side at most: more would not fit the registers. A voice alone without resonance runs
    // its ladder as a pipeline instead.
    for (int first = 0; first < n; first += 4)
    {
        if (n - first == 1 && bp.resonance == 0 && factor * count >= 3)
        {
            loneVoiceWithoutResonance<factor> (*voices[first], first, g, bp, mixL, mixR, count);
            break;
        }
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
