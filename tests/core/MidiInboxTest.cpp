// The lock-free MIDI inbox: whole messages in order at their offsets, across the ring's end, refused when they
// do not fit; and the processor playing what its inbox holds, at its sample.
#include "ProcessorTestUtil.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
struct Drained
{
    std::vector<uint8_t> bytes;
    int offset;
};

std::vector<Drained> drain (MidiInbox& inbox, int n)
{
    juce::MidiBuffer block;
    block.ensureSize (4096);
    inbox.drainInto (block, n);
    std::vector<Drained> out;
    for (const auto event : block)
        out.push_back ({ std::vector<uint8_t> (event.data, event.data + event.numBytes), event.samplePosition });
    return out;
}

std::vector<uint8_t> sysex (int size, uint8_t seed)
{
    std::vector<uint8_t> bytes ((size_t) size);
    bytes.front() = 0xf0;
    for (int i = 1; i < size - 1; ++i)
        bytes[(size_t) i] = (uint8_t) ((seed + i) & 0x7f);
    bytes.back() = 0xf7;
    return bytes;
}
} // namespace

TEST (MidiInbox, GivesWholeMessagesInOrderAtTheirOffsetsKeptWithinTheBlock)
{
    MidiInbox inbox (256);
    const std::vector<uint8_t> noteOn { 0x90, 60, 100 }, noteOff { 0x80, 60, 0 }, clock { 0xf8 };
    const auto longMessage = sysex (40, 3);
    struct Case
    {
        std::vector<uint8_t> bytes;
        int pushedAt, expectedAt;
    };
    // The block is 64 samples: an offset past it (a longer JACK period than the block) goes to its last sample.
    const Case cases[] = { { noteOn, 5, 5 }, { longMessage, 0, 0 }, { clock, 63, 63 }, { noteOff, 500, 63 } };
    for (const auto& c : cases)
        ASSERT_TRUE (inbox.push (c.bytes.data(), (int) c.bytes.size(), c.pushedAt));

    const auto out = drain (inbox, 64);
    ASSERT_EQ (out.size(), std::size (cases));
    // MidiBuffer keeps its events by sample position, the ones at one position in the order they came.
    const size_t order[] = { 1, 0, 2, 3 };
    for (size_t i = 0; i < out.size(); ++i)
    {
        EXPECT_EQ (out[i].bytes, cases[order[i]].bytes) << i;
        EXPECT_EQ (out[i].offset, cases[order[i]].expectedAt) << i;
    }
    EXPECT_TRUE (drain (inbox, 64).empty());
}

TEST (MidiInbox, RefusesWhatDoesNotFitAndKeepsWhatItHas)
{
    MidiInbox inbox (64); // 63 bytes usable, six of header before each message
    const auto big = sysex (50, 1);
    const std::vector<uint8_t> noteOn { 0x90, 60, 100 };
    ASSERT_TRUE (inbox.push (big.data(), (int) big.size(), 0)); // 56 bytes taken, 7 left
    EXPECT_FALSE (inbox.push (noteOn.data(), 3, 1));            // needs 9
    EXPECT_FALSE (inbox.push (noteOn.data(), 0, 1));            // an empty message is none
    EXPECT_FALSE (inbox.push (sysex (60, 2).data(), 60, 0));    // never fits this ring

    const auto out = drain (inbox, 16);
    ASSERT_EQ (out.size(), 1u);
    EXPECT_EQ (out[0].bytes, big);
    EXPECT_TRUE (inbox.push (noteOn.data(), 3, 1)); // room again once read
    EXPECT_EQ (drain (inbox, 16).size(), 1u);
}

TEST (MidiInbox, MessagesCrossTheRingsEndWholeWhileAnotherThreadWrites)
{
    // A writer thread and this reader, as the JACK port and the audio callback: every message of a long run
    // arrives once, intact and in order, across many turns of a small ring.
    MidiInbox inbox (97);
    constexpr int kMessages = 20000;
    std::thread writer (
        [&inbox]
        {
            for (int i = 0; i < kMessages;)
            {
                const auto bytes = sysex (3 + i % 17, (uint8_t) i);
                if (inbox.push (bytes.data(), (int) bytes.size(), 0))
                    ++i;
                else
                    std::this_thread::yield();
            }
        });
    std::vector<std::vector<uint8_t>> received;
    while (received.size() < (size_t) kMessages)
    {
        for (auto& m : drain (inbox, 32))
            received.push_back (std::move (m.bytes));
        std::this_thread::yield();
    }
    writer.join();

    ASSERT_EQ (received.size(), (size_t) kMessages);
    for (int i = 0; i < kMessages; ++i)
        ASSERT_EQ (received[(size_t) i], sysex (3 + i % 17, (uint8_t) i)) << i;
}

TEST (MidiInbox, TheProcessorPlaysItsInboxAtTheMessagesSample)
{
    VelmorProcessor p;
    prepareAtDefaults (p, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;

    // No inbox (a plug-in): nothing changes.
    p.processBlock (buffer, midi);
    EXPECT_EQ (p.uiActiveVoices.load(), 0);

    MidiInbox inbox;
    p.externalMidi.store (&inbox);
    const uint8_t noteOn[] = { 0x90, 60, 100 }, noteOff[] = { 0x80, 60, 0 };
    ASSERT_TRUE (inbox.push (noteOn, 3, 100));
    p.processBlock (buffer, midi);
    EXPECT_EQ (p.uiActiveVoices.load(), 1);
    EXPECT_EQ (buffer.getMagnitude (0, 100), 0.0f);
    EXPECT_GT (buffer.getMagnitude (100, 156), 0.0f);

    ASSERT_TRUE (inbox.push (noteOff, 3, 0));
    p.processBlock (buffer, midi);
    for (int i = 0; i < 400 && p.uiActiveVoices.load() > 0; ++i)
        p.processBlock (buffer, midi);
    EXPECT_EQ (p.uiActiveVoices.load(), 0);
}
