/*
 * Drives the arpeggiator directly through step(), without rendering audio, to check each mode's
 * note order over one or two octaves, the step and gate lengths in samples, the release of the
 * previous note on each step, and that random mode draws from the global LFO's generator.
 * ArpFixture sets every parameter to its default, switches the arpeggiator on with the given mode
 * and range, and sets a stopped transport at 120 BPM.
 */
#include "ParamTable.h"
#include "SynthEngine.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct ArpFixture
{
    SynthEngine engine;
    float values[kNumParams];

    explicit ArpFixture (int mode, int range = 1, double rate = 48000.0)
    {
        for (int i = 0; i < kNumParams; ++i)
            values[i] = kParams[i].def;
        values[P::arp_on] = 1.0f;
        values[P::arp_mode] = (float) mode;
        values[P::arp_range] = (float) range;
        engine.setParameters (values);
        engine.prepare (rate);
        engine.setTransport (120.0, 0.0, false);
    }

    Arpeggiator& arp() { return engine.getArpeggiator(); }

    // Each step() call advances one step; soundingNote() then gives the note it started, or −1
    // when nothing sounds.
    std::vector<int> steps (int count)
    {
        std::vector<int> played;
        for (int i = 0; i < count; ++i)
        {
            arp().step();
            played.push_back (arp().soundingNote());
        }
        return played;
    }
};

// C5 and E5 are C4 and E4 one octave (12) higher, the notes a range of 2 adds.
constexpr int C4 = 60, E4 = 64, C5 = 72, E5 = 76;
} // namespace

TEST (Arpeggiator, OrdersOverTwoOctaves)
{
    const struct
    {
        int mode;
        std::vector<int> expected;
    } cases[] = {
        { 0, { C4, E4, C5, E5, C4, E4 } },             // UP
        { 1, { E5, C5, E4, C4, E5, C5 } },             // DOWN
        { 2, { C4, E4, C5, E5, C5, E4, C4, E4, C5 } }, // UP&DOWN: turning notes once
    };
    for (const auto& c : cases)
    {
        ArpFixture f (c.mode, 2);
        f.arp().notes().add (E4, 0.8f); // pressed out of order: the sorted modes do not care
        f.arp().notes().add (C4, 0.8f);
        EXPECT_EQ (f.steps ((int) c.expected.size()), c.expected) << "mode " << c.mode;
    }
}

TEST (Arpeggiator, OrderPlaysKeysAsPressedAndSkipsNotesAbove127)
{
    ArpFixture order (4);
    order.arp().notes().add (67, 1.0f);
    order.arp().notes().add (60, 1.0f);
    order.arp().notes().add (67, 1.0f); // a repeated press is not added twice
    order.arp().notes().add (64, 1.0f);
    // 67 is pressed twice but kept once, so the fourth step wraps back to the first key.
    EXPECT_EQ (order.steps (4), (std::vector<int> { 67, 60, 64, 67 }));

    ArpFixture high (0, 2);
    high.arp().notes().add (120, 1.0f);
    // With range 2 the upper octave of 120 would be 132, past 127, so it is skipped and every step
    // repeats 120.
    EXPECT_EQ (high.steps (3), (std::vector<int> { 120, 120, 120 }));
}

TEST (Arpeggiator, StepAndGateLengths)
{
    // 120 BPM at 44.1 kHz, 1/16: d = 5512.5 samples, each step adds 5513.
    ArpFixture f (0, 1, 44100.0);
    f.values[P::arp_rate] = 3.0f;
    f.values[P::arp_gate] = 1.0f;
    f.engine.setParameters (f.values);
    f.arp().notes().add (C4, 1.0f);
    f.arp().step();
    EXPECT_EQ (f.arp().samplesToNextStep(), 5513);
    EXPECT_EQ (f.arp().gateSamples(), 5513);

    f.values[P::arp_gate] = 0.05f;
    f.engine.setParameters (f.values);
    f.arp().step();
    // No samples are rendered between the step() calls, so the counter only accumulates: 11026 is
    // 2 × 5513, and 16539 below is 3 × 5513.
    EXPECT_EQ (f.arp().samplesToNextStep(), 11026);
    EXPECT_EQ (f.arp().gateSamples(), 276); // round(0.05 × 5512.5)

    // An empty sequence still adds the step length and plays nothing.
    f.arp().notes().clear();
    f.arp().step();
    EXPECT_EQ (f.arp().samplesToNextStep(), 16539);
    EXPECT_EQ (f.arp().soundingNote(), -1);
}

TEST (Arpeggiator, EachStepReleasesThePreviousNote)
{
    ArpFixture f (0);
    f.arp().notes().add (C4, 1.0f);
    f.arp().notes().add (E4, 1.0f);
    f.arp().step();
    f.arp().step();
    int gated = 0;
    for (int slot = 0; slot < SynthEngine::kNumVoices; ++slot)
        gated += f.engine.getVoice (slot).gate ? 1 : 0;
    // After two steps exactly one voice across all slots still has its gate open, the one playing
    // E4.
    EXPECT_EQ (gated, 1);
    EXPECT_EQ (f.arp().soundingNote(), E4);
}

TEST (Arpeggiator, RandomDrawsFromTheGlobalLfoGenerator)
{
    ArpFixture f (3);
    for (int n : { 48, 52, 55, 60 })
        f.arp().notes().add (n, 1.0f);
    // The test replays xorshift32 on a copy of the generator's state, so it passes only if each
    // step draws exactly one number from that generator and plays note draw % 4 of the four held
    // notes.
    uint32_t state = f.engine.globalLfo.random;
    const int sequence[] = { 48, 52, 55, 60 };
    bool repeated = false;
    int previous = -1;
    for (int i = 0; i < 64; ++i)
    {
        const uint32_t draw = fx::xorshift32 (state);
        f.arp().step();
        ASSERT_EQ (f.arp().soundingNote(), sequence[draw % 4u]);
        repeated = repeated || f.arp().soundingNote() == previous;
        previous = f.arp().soundingNote();
    }
    // Random mode does not avoid the previous note: in 64 draws over four notes a repeat is
    // expected.
    EXPECT_TRUE (repeated);
}
