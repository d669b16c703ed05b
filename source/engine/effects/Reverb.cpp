/*
 * An eight-line feedback delay network reverb. It takes the halved mono sum, keeps a band through
 * a 9 kHz low-pass minus a 120 Hz low-pass, and pre-delays it. Each line is then read (the odd
 * lines are swept by a sine), damped by a one-pole and scaled by its decay gain. The even lines go
 * to the left output and the odd lines to the right, each through a DC blocker. The line outputs
 * are mixed by a scaled Walsh–Hadamard transform, the pre-delayed input is added with alternating
 * sign, and the result is written back. prepare must run first: it sizes the buffers and calls
 * update, which follow repeats when size or damping move. The run trackers, refreshed after each
 * full chunk, let isIdle find a network that would only repeat itself.
 */
#include "effects/Reverb.h"

#include "dsp/DelayLine.h"
#include "dsp/DspTables.h"
#include "dsp/FixedPoint.h"
#include "dsp/RateTables.h"

#include <cmath>

using namespace fx;

namespace
{
const double kBaseLengthMs[Reverb::kLines] = { 29.7, 37.1, 41.1, 43.7, 53.3, 59.9, 67.7, 73.1 };

constexpr int32_t kBlockerPole = 1073204953; // 0.9995
constexpr int32_t kSilentWet = 64;           // below this the faded-out reverb is skipped
// This is 1/√8 in Q24. The unnormalised transform applied twice gives 8 times the input, so this
// scale makes the mixing neither grow nor shrink the energy.
constexpr int32_t kInverseRootEight = 5931642;
constexpr int32_t kOutputGain = 10066330; // 0.6
// Line k starts its LFO at k × kPhaseSpread, so the sweeps are out of step.
constexpr uint32_t kPhaseSpread = 32744887;
constexpr double kLevelGlideHz = 15.915494309189533; // 10 ms time constant

inline int32_t blockDc (int32_t x, int32_t& previousInput, int32_t& previousOutput) noexcept
{
    const int32_t y = (int32_t) (x - (int64_t) previousInput + (((int64_t) previousOutput * kBlockerPole) >> 30));
    previousInput = x;
    previousOutput = y;
    return y;
}

// Sine of a phase from the quarter-resolution table, interpolated as the LFO does.
inline int32_t sineAt (const int32_t* table, uint32_t phase) noexcept
{
    // The top 10 bits pick the entry and the next 16 bits give the fraction. For example, phase
    // 0x00600000 gives k = 1 and a fraction of 0x8000, halfway to table[2]. Because table[k + 1]
    // is read, the table needs entries up to index 1024.
    const uint32_t k = phase >> 22;
    return (int32_t) (table[k] + ((((int64_t) ((phase >> 6) & 0xffff)) * ((int64_t) table[k + 1] - table[k])) >> 16));
}
// The unnormalised 8-point Walsh–Hadamard transform of the lines' outputs o: butterflies of stride 1, 2 and 4.
inline void walshHadamard (const int64_t* o, int64_t* h) noexcept
{
    for (int k = 0; k < Reverb::kLines; ++k)
        h[k] = o[k];
    // Three passes of butterflies (stride 1, 2, 4) leave h[0] as the sum of all eight outputs.
    for (int stride = 1; stride < Reverb::kLines; stride <<= 1)
        for (int k = 0; k < Reverb::kLines; ++k)
            if ((k & stride) == 0)
            {
                const int64_t a = h[k];
                const int64_t b = h[k + stride];
                h[k] = a + b;
                h[k + stride] = a - b;
            }
}
} // namespace

void Reverb::prepare (double rate)
{
    sampleRate = rate;
    // A power-of-two size lets the mask wrap the indices. A quarter second holds the longest line
    // at size 1 (73.1 ms × 2.05 ≈ 150 ms) plus the 0.8 ms sweep.
    const int lineSize = powerOfTwoAbove ((int) (rate * 0.25) + 7);
    for (int k = 0; k < kLines; ++k)
    {
        lines[k].assign ((size_t) lineSize, 0);
        lineWrite[k] = 0;
        dampState[k] = 0;
        modPhase[k] = (uint32_t) k * kPhaseSpread;
        modIncrement[k] = (uint32_t) roundHalfAway ((0.11 + 0.07 * k) / rate * 4294967296.0);
    }
    lineMask = lineSize - 1;

    const int preDelaySize = powerOfTwoAbove ((int) (rate * 0.1) + 7);
    preDelay.assign ((size_t) preDelaySize, 0);
    preDelayMask = preDelaySize - 1;
    preDelayWrite = 0;
    for (auto& run : lineRuns)
        run = { 0, lineSize };
    preDelayRun = { 0, preDelaySize };

    band9k = onePoleCoefficient (9000.0, rate);
    band120 = onePoleCoefficient (120.0, rate);
    levelGlide = onePoleCoefficient (kLevelGlideHz, rate);
    // The sweep depth is 0.8 ms in Q16 samples, which is 38.4 samples at 48 kHz.
    modDepth = (int64_t) (rate * 0.0008 * 65536.0);

    // update needs the sampleRate stored above, so it must come after that assignment.
    update (0.6, 0.4);
    wet = 0;
}

void Reverb::update (double newSize, double newDamping)
{
    size = newSize;
    damping = newDamping;
    const double stretch = 1.5 * size + 0.55;
    // For example, size 0.6 gives a stretch of 1.45 and an rt60 of 0.5 + 7.5 × 0.36 = 3.2 s.
    const double rt60 = 0.5 + 7.5 * size * size;
    for (int k = 0; k < kLines; ++k)
    {
        const double samples = kBaseLengthMs[k] * stretch * 0.001 * sampleRate;
        length[k] = (int64_t) (samples * 65536.0);
        // Each pass 60 dB quieter after rt60 seconds.
        gain[k] = round32 (std::pow (10.0, -3.0 * (samples / sampleRate) / rt60) * 1073741824.0);
    }
    // Damping 0 puts the cutoff at 15.5 kHz and damping 1 at 1.5 kHz; the default of 0.4 gives 9.9
    // kHz.
    dampCoef = onePoleCoefficient ((1.0 - damping) * 14000.0 + 1500.0, sampleRate);
    // The pre-delay is 8 ms plus 20 ms × size, in Q16 samples; size 0.6 gives 20 ms.
    preDelayTime = (int64_t) (sampleRate * (size * 20.0 + 8.0) * 0.001 * 65536.0);
}

void Reverb::follow (float newSize, float newDamping)
{
    // The 0.002 margin keeps the pow calls in update from running on every chunk for tiny changes.
    if (std::fabs ((double) newSize - size) > 0.002 || std::fabs ((double) newDamping - damping) > 0.002)
        update ((double) newSize, (double) newDamping);
}

bool Reverb::isIdle (const int32_t* left, const int32_t* right, int count, bool on, int32_t& restLeft,
                     int32_t& restRight) const noexcept
{
    // The pre-delay and every line hold one value each, so every read gives it wherever it falls.
    if (! preDelayRun.covers (preDelayMask))
        return false;
    for (const auto& run : lineRuns)
        if (! run.covers (lineMask))
            return false;

    // The band filters rest on silence and write back what the pre-delay holds.
    const auto rests = [] (int32_t state, int32_t x, int32_t c) { return ((((int64_t) x - state) * c) >> 30) == 0; };
    // The band filters must rest on silence, and their difference must equal what the pre-delay
    // holds, so that each write keeps the buffer unchanged.
    if (! rests (bandLow, 0, band9k) || ! rests (bandHigh, bandLow, band120) || bandLow - bandHigh != preDelayRun.value)
        return false;

    // The damping rests on what each line holds, the DC blockers on the sums (their input stays, their output
    // is a fixed point of the pole), and the network writes back what the lines hold.
    int64_t o[kLines];
    for (int k = 0; k < kLines; ++k)
    {
        if (! rests (dampState[k], lineRuns[k].value, dampCoef))
            return false;
        o[k] = ((int64_t) gain[k] * dampState[k]) >> 30;
    }
    const auto blockerRests = [] (const DcBlocker& b, int32_t x)
    { return x == b.previousInput && (((int64_t) b.previousOutput * kBlockerPole) >> 30) == b.previousOutput; };
    // The sums are built exactly as in the full loop.
    if (! blockerRests (blockLeft, (int32_t) (o[0] + o[2] + o[4] + o[6]))
        || ! blockerRests (blockRight, (int32_t) (o[1] + o[3] + o[5] + o[7])))
        return false;
    int64_t h[kLines];
    walshHadamard (o, h);
    const int32_t halfInput = preDelayRun.value >> 1;
    for (int k = 0; k < kLines; ++k)
    {
        const int64_t back = (h[k] * kInverseRootEight) >> 24;
        // Each line must get back exactly the value it holds, or the next full chunk would differ.
        if ((int32_t) ((k & 1) ? back + halfInput : back - halfInput) != lineRuns[k].value)
            return false;
    }

    // No input arrives.
    if (on)
    {
        int32_t any = 0;
        for (int n = 0; n < count; ++n)
            any |= left[n] | right[n];
        if (any != 0)
            return false;
    }
    restLeft = blockLeft.previousOutput;
    restRight = blockRight.previousOutput;
    return true;
}

void Reverb::process (int32_t* left, int32_t* right, int count, const Settings& s) noexcept
{
    follow (s.size, s.damping);
    const bool on = s.on;
    const int32_t mix = s.mix;
    // An empty pre-delay means prepare has not run.
    if (preDelay.empty() || count < 1)
        return;
    // Once the reverb is off and has faded out, the state is left frozen and the output stays dry.
    if (! on && wet < kSilentWet)
    {
        wet = 0;
        return;
    }

    const int32_t target = on ? mix : 0;
    const int32_t* sine = dspTables.sineTable;

    int32_t restLeft, restRight;
    if (takesIdleWay ([&] { return isIdle (left, right, count, on, restLeft, restRight); }))
    {
        // The wet level still glides in every sample, as in the full loop.
        for (int n = 0; n < count; ++n)
        {
            onePole (wet, target, levelGlide);
            const int64_t level = ((int64_t) wet * kOutputGain) >> 24;
            left[n] = (int32_t) (left[n] + (((int64_t) restLeft * level) >> 24));
            right[n] = (int32_t) (right[n] + (((int64_t) restRight * level) >> 24));
        }
        for (int k = 0; k < kLines; ++k)
        {
            // The LFO phases and write positions advance as count full samples would move them,
            // with the phases wrapping modulo 2^32.
            modPhase[k] += (uint32_t) count * modIncrement[k];
            lineWrite[k] = (lineWrite[k] + count) & lineMask;
        }
        preDelayWrite = (preDelayWrite + count) & preDelayMask;
        return;
    }

    for (int n = 0; n < count; ++n)
    {
        onePole (wet, target, levelGlide);

        const int32_t x = on ? (left[n] >> 1) + (right[n] >> 1) : 0;
        onePole (bandLow, x, band9k);
        onePole (bandHigh, bandLow, band120);
        preDelay[(size_t) preDelayWrite] = bandLow - bandHigh;
        preDelayWrite = (preDelayWrite + 1) & preDelayMask;
        // The read sits preDelayTime (Q16) behind the write index that was just advanced.
        const int32_t e =
            readInterpolated (preDelay.data(), preDelayMask, (int64_t) preDelayWrite * 65536 - preDelayTime);

        int64_t o[kLines];
        for (int k = 0; k < kLines; ++k)
        {
            modPhase[k] += modIncrement[k];
            // Only the odd lines are swept; the Q24 sine times the Q16 depth, shifted right by 24,
            // gives Q16 samples.
            const int64_t m = (k & 1) ? (((int64_t) sineAt (sine, modPhase[k]) * modDepth) >> 24) : 0;
            const int32_t read =
                readInterpolated (lines[k].data(), lineMask, (int64_t) lineWrite[k] * 65536 - (length[k] + m));
            onePole (dampState[k], read, dampCoef);
            o[k] = ((int64_t) gain[k] * dampState[k]) >> 30;
        }

        const int32_t yL =
            blockDc ((int32_t) (o[0] + o[2] + o[4] + o[6]), blockLeft.previousInput, blockLeft.previousOutput);
        const int32_t yR =
            blockDc ((int32_t) (o[1] + o[3] + o[5] + o[7]), blockRight.previousInput, blockRight.previousOutput);

        int64_t h[kLines];
        walshHadamard (o, h);

        // Half the pre-delayed input is subtracted on even lines and added on odd lines.
        const int32_t halfInput = e >> 1;
        for (int k = 0; k < kLines; ++k)
        {
            const int64_t back = (h[k] * kInverseRootEight) >> 24;
            lines[k][(size_t) lineWrite[k]] = (int32_t) ((k & 1) ? back + halfInput : back - halfInput);
            lineWrite[k] = (lineWrite[k] + 1) & lineMask;
        }

        const int64_t level = ((int64_t) wet * kOutputGain) >> 24;
        left[n] = (int32_t) (left[n] + (((int64_t) yL * level) >> 24));
        right[n] = (int32_t) (right[n] + (((int64_t) yR * level) >> 24));
    }

    // The trackers take in this chunk's writes, so the next isIdle can tell whether each buffer
    // holds one value.
    for (int k = 0; k < kLines; ++k)
        lineRuns[k].follow (lines[k].data(), lineMask, lineWrite[k], count);
    preDelayRun.follow (preDelay.data(), preDelayMask, preDelayWrite, count);
}
