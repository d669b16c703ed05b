#pragma once
// MIDI from a thread of its own (the Standalone's JACK MIDI port) to the audio callback, without a lock: one
// writer, one reader, a ring of bytes sized once; a message that does not fit is dropped.

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

class MidiInbox
{
public:
    explicit MidiInbox (int capacityBytes = 16384);

    // The writer's thread: one whole message (1 to 65535 bytes) at this sample offset of the block that takes
    // it. False when the ring has no room for it or it is empty; nothing is then written.
    bool push (const uint8_t* data, int size, int sampleOffset) noexcept;

    // The audio callback: every message waiting, added to `block` at its offset, kept within the block's n
    // samples. `block` is expected to have room (MidiBuffer::ensureSize) so that nothing allocates.
    void drainInto (juce::MidiBuffer& block, int n) noexcept;

private:
    static constexpr int kHeader = 6; // the offset (4 bytes) and the size (2 bytes) before each message

    void write (const uint8_t* bytes, int count, int at) noexcept;
    void read (uint8_t* bytes, int count, int at) const noexcept;

    juce::AbstractFifo fifo;
    std::vector<uint8_t> ring;
    std::vector<uint8_t> message; // the reader's copy of one message
};
