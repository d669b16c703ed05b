#pragma once
// The last stage of the signal: warmth, DC blocker, master volume and a peak limiter shared by both
// channels, in place on Q24 samples; then a soft clip into float samples that never reach ±1.0.
//
// A chunk whose input holds one value per channel, with the DC blocker and the limiter resting on it, takes
// the idle way: every output sample is the one the first would be, and nothing changes.

#include "dsp/IdleSkip.h"

#include <cstdint>

class OutputStage : public IdleSkip
{
public:
    static constexpr int32_t kThreshold = 14948499; // 0.891 in Q24
    static constexpr int32_t kDcPole = 1073204953;  // 0.9995 in Q30

    // Limiter envelope 0, instant attack and a 150 ms release at the host rate.
    void prepare (double rate);

    // Master gain round(1.6 × master² × 2^24), the square in single precision.
    static int32_t masterGain (float master) noexcept;

    // Soft clip of a Q24 sample: unchanged up to 0.9, then bending toward ±1.0.
    static float softClip (int64_t v) noexcept;

    // The output stage's controls for one chunk.
    struct Settings
    {
        int32_t master = 0; // master gain (masterGain), Q24
        int32_t warmth = 0; // warmth amount, Q24, applied first to every sample
    };

    // Processes count host-rate samples of both channels in place. The limited samples lie within
    // ±kThreshold (the limiter's envelope never falls below the peak it follows by more than a step).
    void process (int32_t* left, int32_t* right, int count, const Settings& s) noexcept;

    // The soft clip of count processed samples into floats.
    static void toFloat (const int32_t* in, float* out, int count) noexcept;

    int64_t limiterEnvelope() const noexcept { return envelope; }
    int32_t releaseCoefficient() const noexcept { return releaseCoef; }

private:
    int64_t dcInL = 0, dcOutL = 0, dcInR = 0, dcOutR = 0;
    int64_t envelope = 0;
    int32_t attackCoef = 1 << 30;
    int32_t releaseCoef = 0;

    static int64_t blockDc (int64_t x, int64_t& x1, int64_t& y1) noexcept;
    // True when the input holds one value per channel on which the DC blocker and the limiter rest; the
    // outputs the chunk would give in every sample are then left and right.
    bool isIdle (const int32_t* inL, const int32_t* inR, int count, const Settings& s, int32_t& left,
                 int32_t& right) const noexcept;
};
