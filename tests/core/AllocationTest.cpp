// Proves that the audio callback allocates nothing in steady state: stereo output, no incoming MIDI.
#include "ProcessorTestUtil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

// ThreadSanitizer's runtime brings every form of operator new in one piece, so it cannot share them with the
// counters below: under it this test is not built.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELMOR_NO_ALLOCATION_COUNTING 1
#endif
#endif

#ifndef VELMOR_NO_ALLOCATION_COUNTING
namespace
{
std::atomic<bool> counting { false };
std::atomic<int> allocations { 0 };
} // namespace

void* operator new (std::size_t size)
{
    if (counting.load (std::memory_order_relaxed))
        allocations.fetch_add (1, std::memory_order_relaxed);
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (std::size_t size)
{
    return operator new (size);
}
void operator delete (void* p) noexcept
{
    std::free (p);
}
void operator delete[] (void* p) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    std::free (p);
}

// The non-throwing forms allocate and count the same way, so that every form pairs with the deletes here.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return operator new (size);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}
void* operator new[] (std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new (size, tag);
}
void operator delete (void* p, const std::nothrow_t&) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, const std::nothrow_t&) noexcept
{
    std::free (p);
}

TEST (AudioCallback, AllocatesNothingInSteadyState)
{
    VelmorProcessor p;
    prepareAtDefaults (p, 512);
    setParam (p, P::dly_on, 1.0f);
    setParam (p, P::rev_on, 1.0f);
    setParam (p, P::arp_on, 1.0f);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 0);
    p.processBlock (buffer, midi); // notes sounding, arpeggiator and effects running
    for (int i = 0; i < 4; ++i)
        p.processBlock (buffer, midi);

    allocations = 0;
    counting = true;
    for (int i = 0; i < 50; ++i)
        p.processBlock (buffer, midi);
    counting = false;
    EXPECT_EQ (allocations.load(), 0);
    EXPECT_GT (p.uiActiveVoices.load(), 0);
}
#endif
