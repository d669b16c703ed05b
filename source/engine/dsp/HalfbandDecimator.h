#pragma once
// Halves the sample rate of a stereo signal with a Kaiser-windowed half-band low-pass: only the odd
// taps and the centre tap 0.5 are non-zero. The non-zero odd taps all meet input samples of one parity,
// and the centre tap one of the other, so the filter keeps the two phases of the input apart: a window
// of the taps' phase, read as one contiguous run, and a delayed sample of the centre's phase.

#include <cstdint>

class HalfbandDecimator
{
public:
    static constexpr int kMaxTaps = 127;

    // Designs the filter for taps (odd, at most kMaxTaps) and the Kaiser β, and clears the histories.
    void design (int taps, double beta);

    // Turns 2 × count input samples per channel into count output samples.
    void process (const int32_t* inL, const int32_t* inR, int32_t* outL, int32_t* outR, int count) noexcept;

    // True when the samples the next outputs still need are all zero: silent input then gives silent output
    // and leaves them so.
    bool holdsSilence() const noexcept
    {
        const int keepTaps = numCoefs > 0 ? numCoefs - 1 : 0;
        int32_t any = 0;
        for (int j = 0; j < keepTaps; ++j)
            any |= tapsL[j] | tapsR[j];
        for (int j = 0; j < centreDelay; ++j)
            any |= centreL[j] | centreR[j];
        return any == 0;
    }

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
    int32_t coefs[kMaxTaps] {}; // h_i of the odd offsets i = −half … half, in that order
    int32_t offsets[kMaxTaps] {};

    // Each phase's recent samples in a line, oldest first: the samples the next output still needs at
    // the front, a block of new ones behind them; after a block the needed ones move back to the front.
    static constexpr int kBlock = 64;
    static constexpr int kLine = kMaxTaps + kBlock;
    int32_t tapsL[kLine] {};
    int32_t tapsR[kLine] {};
    int32_t centreL[kLine] {};
    int32_t centreR[kLine] {};
    int centreDelay = 0;         // centre-phase samples between the centre tap and the newest one
    bool tapsOnOddInputs = true; // half odd: the taps meet the second sample of each input pair

    void processBlock (const int32_t* inL, const int32_t* inR, int32_t* outL, int32_t* outR, int count) noexcept;
};
