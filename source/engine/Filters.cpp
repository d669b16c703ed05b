#include "Filters.h"

#include "DspTables.h"
#include "FixedPoint.h"

namespace
{
// The shared tables, built before the first voice renders.
const DspTables& tables = DspTables::get();
} // namespace

int32_t highPass (int32_t& state, int32_t h, int32_t coef) noexcept
{
    fx::onePole (state, h, coef);
    return (int32_t) ((int64_t) h - state);
}

int32_t bassBoost (int32_t& state, int32_t h, int32_t amount, int32_t coef) noexcept
{
    fx::onePole (state, h, coef);
    return (int32_t) ((int64_t) h + fx::mulQ24 (amount, state));
}

int32_t ladderStep (Ladder& ladder, const LadderSettings& settings, int32_t x, int32_t g) noexcept
{
    // Input stage: the drive minus the resonance feedback, which averages the last two stage-4 values.
    const int32_t s4 = ladder.s[3];
    const int32_t driven = (int32_t) fx::mulQ24 (settings.driveIn, x);
    const int32_t feedback = (int32_t) fx::mulQ24 (settings.resonance, (int64_t) (s4 >> 1) + (ladder.prevS4 >> 1));
    ladder.prevS4 = s4;
    const int32_t u = fx::clamp32 ((int64_t) driven - feedback);
    int32_t in = tableLookup (tables.tanhAsymTable, u);

    // Four stages, each moving toward the tanh of its input.
    for (int k = 0; k < 4; ++k)
    {
        ladder.s[k] = (int32_t) (ladder.s[k] + fx::mulQ30 ((int64_t) in - ladder.t[k], g));
        ladder.t[k] = tableLookup (tables.tanhTable, ladder.s[k]);
        in = ladder.t[k];
    }
    return settings.twelveDb ? ladder.s[1] : ladder.s[3];
}

int32_t cutoffCoefficient (int64_t c, const int32_t* table, int size) noexcept
{
    int64_t k;
    if (c > 9830655)
        k = 38400;
    else if (c < 256)
        return table[0];
    else
        k = c >> 8;
    const int64_t j = k >> 4;
    if (j < size - 1)
        return (int32_t) (table[j] + (((k & 15) * ((int64_t) table[j + 1] - table[j])) >> 4));
    return table[size - 1];
}
