#pragma once
// Feedback delay network: eight damped delay lines (the odd ones slowly modulated) mixed by a
// Walsh–Hadamard matrix, fed from a 120 Hz … 9 kHz band through a pre-delay of 8 … 28 ms. The even
// lines form the left output, the odd lines the right. The wet level glides; once turned off and faded
// out the reverb is skipped and the signal passes untouched. Runs at the host rate, in place.

#include <cstdint>
#include <vector>

class Reverb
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

    // Processes count samples in place; mix is the wet level target in Q24 while on.
    void process (int32_t* left, int32_t* right, int count, bool on, int32_t mix) noexcept;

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
};
