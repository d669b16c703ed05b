// The lock-free MIDI ring between a MIDI port's own thread and the audio callback.
#include "MidiInbox.h"

#include <cstring>

MidiInbox::MidiInbox (int capacityBytes)
    : fifo (capacityBytes), ring ((size_t) capacityBytes), message ((size_t) capacityBytes)
{
}

void MidiInbox::write (const uint8_t* bytes, int count, int at) noexcept
{
    // The copy is split at the ring's end. For example, with capacity 16384, at 16380 and count 6,
    // four bytes go to the end and two to the start; with no wrap the second copy has zero bytes.
    const int capacity = (int) ring.size();
    const int first = juce::jmin (count, capacity - at);
    std::memcpy (ring.data() + at, bytes, (size_t) first);
    std::memcpy (ring.data(), bytes + first, (size_t) (count - first));
}

void MidiInbox::read (uint8_t* bytes, int count, int at) const noexcept
{
    const int capacity = (int) ring.size();
    const int first = juce::jmin (count, capacity - at);
    std::memcpy (bytes, ring.data() + at, (size_t) first);
    std::memcpy (bytes + first, ring.data(), (size_t) (count - first));
}

bool MidiInbox::push (const uint8_t* data, int size, int sampleOffset) noexcept
{
    // AbstractFifo keeps one slot free, so a header plus its message must fit in capacity minus
    // one. The size must also fit the header's two size bytes.
    if (size <= 0 || size > 0xffff || kHeader + size > (int) ring.size() - 1)
        return false;
    if (fifo.getFreeSpace() < kHeader + size)
        return false;

    uint8_t header[kHeader];
    // A negative sample offset is stored as 0.
    const auto offset = (uint32_t) juce::jmax (0, sampleOffset);
    for (int i = 0; i < 4; ++i)
        header[i] = (uint8_t) (offset >> (8 * i));
    header[4] = (uint8_t) (size & 0xff);
    header[5] = (uint8_t) (size >> 8);

    int at = 0, size1 = 0, start2 = 0, size2 = 0;
    // Only the start index is used. write wraps on its own, and the message starts at the header's
    // end taken modulo the capacity.
    fifo.prepareToWrite (kHeader + size, at, size1, start2, size2);
    write (header, kHeader, at);
    write (data, size, (at + kHeader) % (int) ring.size());
    // Publishing after both copies lets the reader see a header and its message together, never
    // one without the other.
    fifo.finishedWrite (kHeader + size);
    return true;
}

void MidiInbox::drainInto (juce::MidiBuffer& block, int n) noexcept
{
    while (fifo.getNumReady() >= kHeader)
    {
        int at = 0, size1 = 0, start2 = 0, size2 = 0;
        fifo.prepareToRead (kHeader, at, size1, start2, size2);
        uint8_t header[kHeader];
        read (header, kHeader, at);
        uint32_t offset = 0;
        for (int i = 0; i < 4; ++i)
            offset |= (uint32_t) header[i] << (8 * i);
        const int size = header[4] | (header[5] << 8);

        read (message.data(), size, (at + kHeader) % (int) ring.size());
        fifo.finishedRead (kHeader + size);
        // The offset is clamped to 0..n-1. For example, 600 in a 512-sample block lands at 511.
        block.addEvent (message.data(), size, juce::jlimit (0, juce::jmax (0, n - 1), (int) offset));
    }
}
