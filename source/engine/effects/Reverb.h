#pragma once
// Feedback delay network: eight damped delay lines (the odd ones slowly modulated) mixed by a
// Walsh–Hadamard matrix, fed from a 120 Hz … 9 kHz band through a pre-delay of 8 … 28 ms. The even
// lines form the left output, the odd lines the right. The wet level glides; once turned off and faded
// out the reverb is skipped and the signal passes untouched. Runs at the host rate, in place.
//
// A chunk takes the idle way when the pre-delay and each line hold one value throughout, the band filters,
// the damping and the DC blockers rest, the network writes back what the lines hold, and no input arrives:
// then only the wet level glides and the modulation phases turn, and each output sample adds the wet level of
// the resting output. Its output and its state are those of the full processing, bit for bit.

#include "dsp/DelayLine.h"
#include "dsp/IdleSkip.h"

#include <cstdint>
#include <vector>

class Reverb : public IdleSkip
{
public:
    static constexpr int kLines = 8;

    // Sizes and clears the lines and the pre-delay; write indices and damping states 0; modulation
    // phases and rates; lengths and gains for size 0.6 and damping 0.4; wet level 0.
    void prepare (double rate);

    // Line lengths and gains for a size and damping (0 … 1), remembered for the processing.
    void update (double size, double damping);

    // Runs update when size or damping has moved by more than 0.002 from the values last used.
    void follow (float size, float damping);

    // The reverb's controls for one chunk.
    struct Settings
    {
        bool on = false;
        int32_t mix = 0;      // wet level target while on, Q24
        float size = 0.6f;    // 0 … 1
        float damping = 0.4f; // 0 … 1
    };

    // Follows size and damping, then processes count samples in place.
    void process (int32_t* left, int32_t* right, int count, const Settings& s) noexcept;

    int64_t lineLength (int k) const noexcept { return length[k]; }
    int32_t lineGain (int k) const noexcept { return gain[k]; }
    int lineCapacity() const noexcept { return (int) lines[0].size(); }
    int preDelayCapacity() const noexcept { return (int) preDelay.size(); }
    double currentSize() const noexcept { return size; }
    double currentDamping() const noexcept { return damping; }
    int32_t wetLevel() const noexcept { return wet; }

private:
    struct DcBlocker
    {
        int32_t previousInput = 0;
        int32_t previousOutput = 0;
    };

    // True when the chunk would change nothing but the wet level and the modulation phases (see above); the
    // resting outputs are then left and right.
    bool isIdle (const int32_t* left, const int32_t* right, int count, bool on, int32_t& restLeft,
                 int32_t& restRight) const noexcept;

    std::vector<int32_t> lines[kLines];
    int lineMask = 0;
    int lineWrite[kLines] {};
    int64_t length[kLines] {}; // Q16 samples
    int32_t gain[kLines] {};   // Q30
    int32_t dampState[kLines] {};
    uint32_t modPhase[kLines] {};
    uint32_t modIncrement[kLines] {};

    std::vector<int32_t> preDelay;
    int preDelayMask = 0;
    int preDelayWrite = 0;

    int32_t bandLow = 0;  // 9 kHz low-pass
    int32_t bandHigh = 0; // 120 Hz low-pass, subtracted
    int32_t wet = 0;
    DcBlocker blockLeft, blockRight;
    double size = 0.6;
    double damping = 0.4;
    double sampleRate = 48000.0;

    // Coefficients of the rate (prepare) and of the size and damping (update).
    int32_t dampCoef = 0;
    int32_t band9k = 0;
    int32_t band120 = 0;
    int32_t levelGlide = 0;
    int64_t preDelayTime = 0; // Q16 samples
    int64_t modDepth = 0;     // Q16 samples

    fx::WriteRun lineRuns[kLines];
    fx::WriteRun preDelayRun;
};
