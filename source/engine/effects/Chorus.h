#pragma once
// Stereo bucket-brigade ensemble: the mono voice sum feeds two clocked 128-bucket delay lines swept in
// opposite directions by one triangle LFO (line A to the left, line B to the right), each added to the
// untouched dry signal. The Juno types (I, II, I+II) compress before and expand after the lines and round
// the triangle; the JX types run without compander on a pure triangle. An optional hiss generator adds
// the band-limited noise of the delay chips. Runs at the host rate, in place, on Q24 samples.
//
// A chunk of silence, once the input filters, the envelope, the glides and the lines' output filters are at
// rest and the buckets hold nothing but what the resting input gives, takes the idle way: only the LFO and
// the bucket clocks run on (their timing matters to the sound that comes next), and the output is the
// constant the resting filters give. Its output and its state are those of the full processing, bit for bit.

#include "dsp/IdleSkip.h"
#include "dsp/Reciprocal.h"

#include <cstdint>

class Chorus : public IdleSkip
{
public:
    static constexpr int kBuckets = 128;
    static constexpr int kCompanderEntries = 1025;

    // Chorus modes, the values of the chorus choice.
    enum Mode : int
    {
        off = 0,
        juno1 = 1,
        juno2 = 2,
        juno12 = 3,
        jx1 = 4,
        jx2 = 5
    };

    Chorus() noexcept;

    // Stores the rate, designs the coefficients, the clock constant and the compander table and clears
    // both lines, the filters, the compander envelope and the hiss filters. The LFO phase, the swept
    // delay ends and the wet level keep their values.
    void prepare (double rate);

    // The chorus's controls for one chunk.
    struct Settings
    {
        int mode = off;    // the chorus choice
        int32_t depth = 0; // intensity, Q24
        bool hiss = false; // the engine's chorus-noise setting
    };

    // Processes count samples in place.
    void process (int32_t* left, int32_t* right, int count, const Settings& s) noexcept;

    bool isJx() const noexcept { return jx; }
    int32_t wetLevel() const noexcept { return wet; }
    int32_t minimumDelay() const noexcept { return minDelay; }
    int32_t maximumDelay() const noexcept { return maxDelay; }
    uint32_t lfoPhase() const noexcept { return phase; }
    int32_t companderGain (int index) const noexcept { return companderTable[index]; }

private:
    // A compressor gain as the lines keep it: its entry in the compander table, kUnityGain for 1.0.
    static constexpr int kUnityGain = kCompanderEntries;

    // What a line changes every sample; held in locals through a chunk.
    struct LineState
    {
        int writeIndex;
        uint32_t clockPhase;
        int32_t previousInput;
        int32_t heldOutput;
        int heldGain;
        int32_t out1, out2, out3;
    };

    struct Line
    {
        int32_t samples[kBuckets];
        uint16_t gains[kBuckets];
        LineState state;
    };

    struct HissChain
    {
        uint32_t random;
        int32_t lowCut, stage1, stage2, stage3;
    };

    // A chunk's targets of the sweep ends and the wet level, and its LFO increment, for a row of the mode
    // table (6: beyond it), the type and the depth; kept while they stay.
    struct Targets
    {
        int row = -1;
        bool jx = false;
        int32_t depth = 0;
        int32_t minDelay = 0;
        int32_t maxDelay = 0;
        int32_t wet = 0;
        uint32_t increment = 0;
    };

    void clearLine (Line& l) noexcept;
    // The expander's divisors, one for each gain a line can hold.
    void designExpander() noexcept;
    const Targets& targetsFor (int row, int32_t depth) noexcept;
    // One sample of a line with delay d (Q24 ms) fed by v, which the compressor gain of index gain shaped:
    // the bucket chain's output held between ticks, averaged over the sample, expanded (unless expander is
    // null) and filtered.
    static int32_t runLine (Line& line, LineState& l, uint64_t clockNumerator, int32_t d, int32_t v, int gain,
                            const fx::Reciprocal* expander, int32_t filterCoef) noexcept;
    void processFull (int32_t* left, int32_t* right, int count, const Targets& t) noexcept;
    // True when the chunk's input is silent and processing it would change nothing but the LFO and the
    // clocks; gainIndex is then the compressor gain the clocks write into the lines.
    bool isIdle (const int32_t* left, const int32_t* right, int count, const Targets& t, int& gainIndex) const noexcept;
    void processIdle (int32_t* left, int32_t* right, int count, const Targets& t, int gainIndex) noexcept;
    static bool isSilent (const int32_t* left, const int32_t* right, int count) noexcept;
    // One sample of a hiss chain: a 5 kHz high-pass then three 9 kHz low-pass stages.
    int32_t runHiss (HissChain& h) noexcept;

    double sampleRate = 48000.0;
    bool jx = false;
    bool hissOn = false;
    bool resting = false; // the last chunk processed took the idle way
    Targets restTargets;  // with these targets
    int restGain = 0;     // and this compressor gain
    uint32_t phase = 0;
    int32_t minDelay = 27850179; // 1.66 ms
    int32_t maxDelay = 89758106; // 5.35 ms
    int32_t wet = 0;
    int32_t in1 = 0, in2 = 0;
    int32_t envelope = 0;
    Line lineA {}, lineB {};

    int32_t filterCoef = 0;
    int32_t attackCoef = 0;
    int32_t releaseCoef = 0;
    int32_t glideCoef = 0;
    int32_t hissLowCutCoef = 0;  // 5 kHz
    int32_t hissLowPassCoef = 0; // 9 kHz
    uint64_t clockConstant = 0;
    uint64_t clockNumerator = 0; // (clockConstant << 24) >> 16: over the delay, the clock ticks per sample in Q16
    int32_t companderTable[kCompanderEntries] {};
    fx::Reciprocal expanderDivisor[kCompanderEntries + 1];
    Targets targets;

    HissChain hiss[3] { { 0x1d872b41u, 0, 0, 0, 0 }, { 0x2545F491u, 0, 0, 0, 0 }, { 0x9E3779B9u, 0, 0, 0, 0 } };
};
