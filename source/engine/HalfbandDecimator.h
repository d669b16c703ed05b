#pragma once
// Halves the sample rate of a stereo signal with a Kaiser-windowed half-band low-pass: only the odd
// taps and the centre tap 0.5 are non-zero.

#include <cstdint>

class HalfbandDecimator
{
public:
    static constexpr int kMaxTaps = 127;

    // Designs the filter for taps (odd, at most kMaxTaps) and the Kaiser β, and clears the histories.
    void design (int taps, double beta);

    // Turns 2 × count input samples per channel into count output samples.
    void process (const int32_t* inL, const int32_t* inR, int32_t* outL, int32_t* outR, int count) noexcept;

    int taps() const noexcept { return numTaps; }
    int coefficientCount() const noexcept { return numCoefs; }
    // Coefficient of the odd offset i (−half … half), Q30; 0 for even or out-of-range offsets,
    // 2^29 for the centre.
    int32_t coefficientAt (int offset) const noexcept;

    // Zeroth-order modified Bessel function of the first kind, by its series to the 39th term.
    static double besselI0 (double z);

private:
    int numTaps = 0;
    int half = 0;
    int numCoefs = 0;
    int32_t coefs[kMaxTaps] {};     // h_i of the odd offsets i = −half … half, in that order
    int32_t offsets[kMaxTaps] {};
    int32_t historyL[2 * kMaxTaps] {};
    int32_t historyR[2 * kMaxTaps] {};
    int write = 0;
    bool folded = false; // even coefficients at the odd offsets −half … half, in order

    void push (int32_t l, int32_t r) noexcept;
    static int32_t filter (const int32_t* history, int centre, const int32_t* coefs, const int32_t* offsets,
                           int count) noexcept;
    void filterFolded (int centre, int32_t& outL, int32_t& outR) const noexcept;
};
