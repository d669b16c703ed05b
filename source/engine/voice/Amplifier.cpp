#include "voice/Amplifier.h"

#include "dsp/DspTables.h"
#include "dsp/FixedPoint.h"

namespace
{
// The shared tables, built before the first voice renders.
const DspTables& tables = DspTables::get();
} // namespace

int32_t velocityFactor (int32_t amount, int32_t velocity) noexcept
{
    return (int32_t) (fx::kOneQ24 - fx::mulQ24 (amount, (int64_t) fx::kOneQ24 - velocity));
}

int32_t velocityGain (int32_t dynamics, int32_t velocity) noexcept
{
    const int64_t x = ((int64_t) dynamics * ((int64_t) fx::kOneQ24 - velocity)) >> 24;
    const int64_t a = (-x * 409600) / 154112; // 1/256 dB → 1/4096 octave of amplitude, a ≤ 0
    const int64_t o = a >> 12;
    const int64_t i = a - o * 4096;
    if (o < -30)
        return 0;
    const uint32_t e = tables.expTable[i];
    return (int32_t) (((e >> -o) >> 14) << 8);
}
