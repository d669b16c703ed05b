#pragma once
// Stereo delay whose time follows the host tempo in note values. The repeats pass a tone low-pass, a tanh
// saturation and a DC blocker on their way back into the lines; ping-pong sends the dry sum into the left
// line and crosses the repeats between the sides. Time and mix glide; once turned off and faded out the
// delay is frozen (its lines kept) and the signal passes untouched. Runs at the host rate, in place.
//
// A chunk takes the idle way when each line holds one value throughout, the repeats' filters rest on it and
// write it back, and no input reaches the lines: then only the time and the mix glide, and each output
// sample adds the mix of that value. Its output and its state are those of the full processing, bit for bit.

#include "dsp/DelayLine.h"
#include "dsp/IdleSkip.h"

#include <cstdint>
#include <vector>

class TempoDelay : public IdleSkip
{
public:
    static constexpr int kNoteValues = 11;

    // The delay's controls for one chunk.
    struct Settings
    {
        bool on = false;
        int noteValue = 7;      // index of the note value, 1/32 … 1/2
        float feedback = 0.35f; // 0 … 0.95
        float mix = 0.25f;      // 0 … 1
        float tone = 0.6f;      // 0 … 1: 1.2 … 14.4 kHz in the feedback path
        bool pingPong = true;
        double tempo = 120.0; // beats per minute
    };

    // Sizes and clears both lines (at least 4.2 s each); write indices, delay time, mix and tone
    // states 0.
    void prepare (double rate);

    void process (int32_t* left, int32_t* right, int count, const Settings& s) noexcept;

    // Delay time in seconds for a note value at a tempo, clamped to 0.01 … 4 s.
    static double noteSeconds (int noteValue, double tempo) noexcept;

    int64_t delayTime() const noexcept { return time; }
    int32_t mixLevel() const noexcept { return mix; }
    int lineLength() const noexcept { return (int) bufferLeft.size(); }

private:
    struct FeedbackBlocker
    {
        int32_t previousInput = 0;
        int32_t previousOutput = 0;
    };

    // True when the chunk would change nothing but the glides of time and mix (see above).
    bool isIdle (const int32_t* left, const int32_t* right, int count, const Settings& s,
                 int32_t feedback) const noexcept;

    std::vector<int32_t> bufferLeft, bufferRight;
    int mask = 0;
    int writeIndex = 0;
    double sampleRate = 48000.0;
    int64_t time = 0; // Q16 samples
    int32_t mix = 0;
    int32_t toneLeft = 0, toneRight = 0;
    FeedbackBlocker blockLeft, blockRight;
    int32_t timeGlideCoef = 0;
    int32_t mixGlideCoef = 0;
    fx::WriteRun runLeft, runRight;
    float toneFor = 0.0f; // the tone the coefficient is for, once known
    bool toneKnown = false;
    int32_t toneCoef = 0;
};
