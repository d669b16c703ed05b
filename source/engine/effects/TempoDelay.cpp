/*
 * Implements the tempo-synced stereo delay. noteSeconds turns a note value and a tempo into a
 * bounded time, and prepare sizes the power-of-two lines and resets every state. Each process
 * chunk then runs either sample by sample or, when isIdle shows that the lines and the feedback
 * filters rest, through a shortcut that only glides the time and the mix. The write runs record
 * after each full chunk whether a line holds one value, and isIdle relies on them; process does
 * nothing until prepare has sized the lines.
 */
#include "effects/TempoDelay.h"

#include "dsp/DelayLine.h"
#include "dsp/DspTables.h"
#include "dsp/FixedPoint.h"
#include "dsp/RateTables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace fx;

namespace
{
// Note values in quarter notes: 1/32, 1/16T, 1/16, 1/8T, 1/16D, 1/8, 1/4T, 1/8D, 1/4, 1/4D, 1/2.
const float kBeats[TempoDelay::kNoteValues] = { 0.125f,      1.0f / 6.0f, 0.25f, 1.0f / 3.0f, 0.375f, 0.5f,
                                                2.0f / 3.0f, 0.75f,       1.0f,  1.5f,        2.0f };

constexpr int32_t kBlockerPole = 1073204953;        // 0.9995
constexpr int32_t kSilentMix = 63;                  // at or below this the faded-out delay freezes
constexpr double kTimeGlideHz = 1.9894367886486917; // 80 ms time constant
constexpr double kMixGlideHz = 15.915494309189533;  // 10 ms time constant
} // namespace

double TempoDelay::noteSeconds (int noteValue, double tempo) noexcept
{
    // An out-of-range index picks the nearest end instead of reading past kBeats. For example,
    // index 8 (1/4) at 120 bpm gives 60 · 1 / 120 = 0.5 s.
    const int index = std::clamp (noteValue, 0, kNoteValues - 1);
    double seconds = 60.0 * (double) kBeats[index] / tempo;
    // The negated comparison is also true for NaN, so a NaN time becomes 0.01 s as well.
    if (! (seconds >= 0.01)) // also catches a tempo of 0 or below
        seconds = 0.01;
    if (seconds > 4.0)
        seconds = 4.0;
    return seconds;
}

void TempoDelay::prepare (double rate)
{
    sampleRate = rate;
    // Room for 4.2 s plus a few guard samples, kept a power of two so that mask can wrap the
    // indices; at 48 kHz that is 201607 before rounding up.
    const int length = powerOfTwoAbove ((int) (rate * 4.2) + 7);
    bufferLeft.assign ((size_t) length, 0);
    bufferRight.assign ((size_t) length, 0);
    mask = length - 1;
    writeIndex = 0;
    time = 0;
    mix = 0;
    toneLeft = toneRight = 0;
    timeGlideCoef = onePoleCoefficient (kTimeGlideHz, rate);
    mixGlideCoef = onePoleCoefficient (kMixGlideHz, rate);
    // Marks both lines as holding one value throughout, since they were just cleared; this lets
    // the first silent chunks take the idle way.
    runLeft = runRight = { 0, length };
    // Forces process to compute toneCoef on its first chunk.
    toneKnown = false;
}

bool TempoDelay::isIdle (const int32_t* left, const int32_t* right, int count, const Settings& s,
                         int32_t feedback) const noexcept
{
    // Each line holds one value, so every read gives it whatever the time.
    if (! runLeft.covers (mask) || ! runRight.covers (mask))
        return false;
    const int32_t cL = runLeft.value, cR = runRight.value;

    // The tone filters rest on what they read, the blockers on the saturated repeats (their input stays,
    // their output is a fixed point of the pole), and the repeats written back are the values the lines hold.
    const auto rests = [] (int32_t state, int32_t x, int32_t c) { return ((((int64_t) x - state) * c) >> 30) == 0; };
    // A one-pole filter rests when its Q30 step toward what it reads rounds to zero.
    if (! rests (toneLeft, cL, toneCoef) || ! rests (toneRight, cR, toneCoef))
        return false;
    const auto& tanhTable = dspTables.tanhTable;
    // The same saturation as the full path, so the check sees the exact repeat that would be
    // written.
    const int32_t sL = tableLookup (tanhTable, clamp32 (((int64_t) toneLeft * feedback) >> 24));
    const int32_t sR = tableLookup (tanhTable, clamp32 (((int64_t) toneRight * feedback) >> 24));
    // A blocker repeats itself only when its input is unchanged and the pole maps its output onto
    // itself; an output of 0 always passes.
    const auto blockerRests = [] (const FeedbackBlocker& b, int32_t x)
    { return x == b.previousInput && (((int64_t) b.previousOutput * kBlockerPole) >> 30) == b.previousOutput; };
    if (! blockerRests (blockLeft, sL) || ! blockerRests (blockRight, sR))
        return false;
    const int32_t fL = blockLeft.previousOutput, fR = blockRight.previousOutput;
    // Ping-pong crosses the repeats, so each line must get back the other side's repeat. The dry
    // sum can be left out because the check below requires silent input while on.
    if (s.pingPong ? (fR != cL || fL != cR) : (fL != cL || fR != cR))
        return false;

    // No input reaches the lines.
    if (s.on)
    {
        int32_t any = 0;
        for (int n = 0; n < count; ++n)
            any |= left[n] | right[n];
        if (any != 0)
            return false;
    }
    return true;
}

void TempoDelay::process (int32_t* left, int32_t* right, int count, const Settings& s) noexcept
{
    // A count of 0 leaves every state untouched.
    if (bufferLeft.empty() || count < 1)
        return;
    // Once off and faded to kSilentMix or below, mix snaps to 0. The lines, the time and the
    // filters stay frozen until the delay is turned on again.
    if (! s.on && mix <= kSilentMix)
    {
        mix = 0;
        return;
    }

    // Q16 samples; for example, 0.5 s at 48 kHz gives 24000 · 65536.
    const int64_t target = (int64_t) (noteSeconds (s.noteValue, s.tempo) * sampleRate * 65536.0);
    const int32_t feedback = round32 ((double) s.feedback * 16777216.0);
    const int32_t mixTarget = s.on ? round32 ((double) s.mix * 16777216.0) : 0;
    // A time of 0, as after prepare, jumps straight to the target instead of gliding up from zero.
    if (time < 1)
        time = target;
    // memcmp compares the float's bits, so any change of tone recomputes the coefficient.
    // Otherwise std::pow stays out of every chunk. 1200 · 12^tone spans 1.2 … 14.4 kHz.
    if (! toneKnown || std::memcmp (&toneFor, &s.tone, sizeof toneFor) != 0)
    {
        toneCoef = onePoleCoefficient (1200.0 * std::pow (12.0, (double) s.tone), sampleRate);
        toneFor = s.tone;
        toneKnown = true;
    }

    if (takesIdleWay ([&] { return isIdle (left, right, count, s, feedback); }))
    {
        // Every read would return the line's single value, so that value stands in for dL and dR.
        // The glides advance per sample exactly as in the full loop.
        const int32_t cL = runLeft.value, cR = runRight.value;
        for (int n = 0; n < count; ++n)
        {
            time += ((target - time) * timeGlideCoef) >> 30;
            onePole (mix, mixTarget, mixGlideCoef);
            left[n] = (int32_t) (left[n] + (((int64_t) mix * cL) >> 24));
            right[n] = (int32_t) (right[n] + (((int64_t) mix * cR) >> 24));
        }
        // The index moves as if count samples had been written. Those samples equal what the lines
        // already hold, so the runs stay valid without follow.
        writeIndex = (writeIndex + count) & mask;
        return;
    }

    int32_t* bl = bufferLeft.data();
    int32_t* br = bufferRight.data();
    const auto& tanhTable = dspTables.tanhTable;
    for (int n = 0; n < count; ++n)
    {
        time += ((target - time) * timeGlideCoef) >> 30;
        onePole (mix, mixTarget, mixGlideCoef);

        // The read point lies time samples behind the slot about to be written, in Q16.
        const int64_t p = (int64_t) writeIndex * 65536 - time;
        const int32_t dL = readInterpolated (bl, mask, p);
        const int32_t dR = readInterpolated (br, mask, p);

        // The tone low-pass acts on what is read, before the saturation, so it shapes every later
        // repeat.
        onePole (toneLeft, dL, toneCoef);
        onePole (toneRight, dR, toneCoef);

        // Saturated, DC-blocked repeats.
        const int32_t sL = tableLookup (tanhTable, clamp32 (((int64_t) toneLeft * feedback) >> 24));
        const int32_t sR = tableLookup (tanhTable, clamp32 (((int64_t) toneRight * feedback) >> 24));
        // y = x − previous x + pole · previous y, a high-pass that keeps the saturation from
        // building up DC in the loop.
        const int32_t fL = (int32_t) (sL - (int64_t) blockLeft.previousInput
                                      + (((int64_t) blockLeft.previousOutput * kBlockerPole) >> 30));
        const int32_t fR = (int32_t) (sR - (int64_t) blockRight.previousInput
                                      + (((int64_t) blockRight.previousOutput * kBlockerPole) >> 30));
        blockLeft = { sL, fL };
        blockRight = { sR, fR };

        // While off, only the repeats are written back, so the tail keeps decaying as the mix
        // fades.
        const int32_t xL = s.on ? left[n] : 0;
        const int32_t xR = s.on ? right[n] : 0;
        if (s.pingPong)
        {
            // The left line takes half of each dry side plus the right repeat, and the right line
            // only the left repeat, so the echoes alternate sides.
            bl[writeIndex] = (int32_t) ((xL >> 1) + (xR >> 1) + (int64_t) fR);
            br[writeIndex] = fL;
        }
        else
        {
            bl[writeIndex] = (int32_t) ((int64_t) fL + xL);
            br[writeIndex] = (int32_t) ((int64_t) fR + xR);
        }
        writeIndex = (writeIndex + 1) & mask;

        // The wet part is the value read before this sample's write, scaled by the Q24 mix.
        left[n] = (int32_t) (left[n] + (((int64_t) mix * dL) >> 24));
        right[n] = (int32_t) (right[n] + (((int64_t) mix * dR) >> 24));
    }

    // Records what this chunk wrote, so that the next chunk's isIdle can tell whether each line
    // holds one value.
    runLeft.follow (bl, mask, writeIndex, count);
    runRight.follow (br, mask, writeIndex, count);
}
