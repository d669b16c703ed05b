/*
 * Finishes the signal in this order: warmth, a DC blocker, the master gain, then a peak limiter
 * that both channels share, writing the Q24 samples back in place. toFloat then soft-clips those
 * samples into floats. The blocker states and the limiter envelope carry over from one chunk to
 * the next. prepare resets the envelope and sets the coefficients, but it leaves the DC state
 * alone. process first asks isIdle whether each channel holds one value with the blocker and
 * limiter at rest; if so it fills the chunk with the one output pair, and otherwise it runs every
 * sample through the chain.
 */
#include "effects/OutputStage.h"

#include "ParamCurves.h"
#include "dsp/FixedPoint.h"
#include "dsp/RateTables.h"
#include "dsp/Warmth.h"

#include <cmath>

void OutputStage::prepare (double rate)
{
    envelope = 0;
    // An attack coefficient of 1 << 30 makes the attack step (p − envelope) × 2^30 >> 30 cover the
    // whole gap, so the envelope jumps to a new peak at once.
    attackCoef = 1 << 30;
    releaseCoef = timeConstantCoefficient (0.15, rate);
}

int32_t OutputStage::masterGain (float master) noexcept
{
    const float g = curve::masterGainF (master);
    return fx::round32 ((double) g * 16777216.0);
}

// Worked example: v = 2^24 (1.0) gives a = 1 and d = 1, so y = 0.9 + 0.5 × 0.1 = 0.95. The sign is
// restored afterwards, so the curve is odd-symmetric.
float OutputStage::softClip (int64_t v) noexcept
{
    const double f = (double) v / 16777216.0;
    const double a = std::fabs (f);
    if (a <= 0.9)
        return (float) f;
    const double d = (a - 0.9) * 10.0;
    const double y = 0.9 + d / (1.0 + d) * 0.1;
    return (float) (f < 0.0 ? -y : y);
}

inline int64_t OutputStage::blockDc (int64_t x, int64_t& x1, int64_t& y1) noexcept
{
    const int64_t y = x - x1 + ((y1 * kDcPole) >> 30);
    x1 = x;
    y1 = y;
    return y;
}

bool OutputStage::isIdle (const int32_t* inL, const int32_t* inR, int count, const Settings& s, int32_t& left,
                          int32_t& right) const noexcept
{
    const int32_t warmthAmount = s.warmth;
    const int32_t M = s.master;
    // Every sample of a channel must equal its first, l and r; only then does warmth feed the
    // blocker the same value in every sample.
    const int32_t l = inL[0], r = inR[0];
    int32_t other = 0;
    for (int n = 1; n < count; ++n)
        other |= (inL[n] ^ l) | (inR[n] ^ r);
    // The shift rounds toward minus infinity, so a blocker output of 0, or of a small negative
    // value down to about −2000, is a fixed point of the pole, and the blocker can rest there.
    if (other != 0)
        return false;

    // The DC blocker rests when its input stays and its output is a fixed point of the pole.
    if (fx::warmth (l, warmthAmount) != dcInL || fx::warmth (r, warmthAmount) != dcInR
        || ((dcOutL * kDcPole) >> 30) != dcOutL || ((dcOutR * kDcPole) >> 30) != dcOutR)
        return false;

    // The limiter rests when its envelope is the peak: neither attack nor release moves it.
    int64_t vL = (M * dcOutL) >> 24;
    int64_t vR = (M * dcOutR) >> 24;
    const int64_t aL = vL < 0 ? -vL : vL;
    const int64_t aR = vR < 0 ? -vR : vR;
    if (envelope != (aL > aR ? aL : aR))
        return false;
    if (envelope > kThreshold)
    {
        const int64_t g = ((int64_t) kThreshold << 24) / envelope;
        vL = (vL * g) >> 24;
        vR = (vR * g) >> 24;
    }
    // These are exactly the values process would write in every sample of the chunk, because no
    // state moves.
    left = (int32_t) vL;
    right = (int32_t) vR;
    return true;
}

void OutputStage::process (int32_t* left, int32_t* right, int count, const Settings& s) noexcept
{
    int32_t restL, restR;
    // The count > 0 test keeps isIdle from reading inL[0] and inR[0] of an empty chunk.
    if (count > 0 && takesIdleWay ([&] { return isIdle (left, right, count, s, restL, restR); }))
    {
        for (int n = 0; n < count; ++n)
        {
            left[n] = restL;
            right[n] = restR;
        }
        return;
    }

    const int32_t amount = s.warmth;
    const int32_t M = s.master;
    for (int n = 0; n < count; ++n)
    {
        int64_t l = left[n];
        int64_t r = right[n];
        l = fx::warmth ((int32_t) l, amount);
        r = fx::warmth ((int32_t) r, amount);

        l = blockDc (l, dcInL, dcOutL);
        r = blockDc (r, dcInR, dcOutR);

        // The product is taken in 64 bits; for example, M = 2^24 (gain 1.0) leaves l unchanged.
        int64_t vL = (M * l) >> 24;
        int64_t vR = (M * r) >> 24;

        const int64_t aL = vL < 0 ? -vL : vL;
        const int64_t aR = vR < 0 ? -vR : vR;
        // One envelope follows the louder channel, so both channels get the same gain reduction.
        const int64_t p = aL > aR ? aL : aR;
        if (envelope < p)
            envelope = attackCoef == fx::kOneQ30 ? p : envelope + (((p - envelope) * attackCoef) >> 30);
        else
            envelope += ((p - envelope) * releaseCoef) >> 30;
        if (envelope > kThreshold)
        {
            // The gain is at most 1 because envelope > kThreshold. For example, an envelope of
            // twice kThreshold gives g = 2^23, which halves both channels.
            const int64_t g = ((int64_t) kThreshold << 24) / envelope;
            vL = (vL * g) >> 24;
            vR = (vR * g) >> 24;
        }

        left[n] = (int32_t) vL;
        right[n] = (int32_t) vR;
    }
}

void OutputStage::toFloat (const int32_t* in, float* out, int count) noexcept
{
    if (count < 1)
        return;
    // A chunk of one value (a resting output holds one) is clipped once.
    int32_t other = 0;
    for (int n = 1; n < count; ++n)
        other |= in[n] ^ in[0];
    if (other == 0)
    {
        const float clipped = softClip (in[0]);
        for (int n = 0; n < count; ++n)
            out[n] = clipped;
        return;
    }
    for (int n = 0; n < count; ++n)
        out[n] = softClip (in[n]);
}
