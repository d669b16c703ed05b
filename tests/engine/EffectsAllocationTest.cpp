// The effects allocate only in prepare: processing, fading and bypassing allocate nothing.

#include "Chorus.h"
#include "Reverb.h"
#include "TempoDelay.h"
#include "Warmth.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace
{
std::atomic<bool> counting { false };
std::atomic<int> allocations { 0 };
} // namespace

void* operator new (std::size_t size)
{
    if (counting.load())
        allocations.fetch_add (1);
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

namespace
{
TEST (EffectsAllocationTest, ProcessingAllocatesNothing)
{
    Chorus chorus;
    TempoDelay delay;
    Reverb reverb;
    chorus.prepare (44100.0);
    delay.prepare (44100.0);
    reverb.prepare (44100.0);
    chorus.setHiss (true);

    TempoDelay::Settings on;
    on.on = true;
    on.feedback = 0.9f;
    TempoDelay::Settings off = on;
    off.on = false;

    std::vector<int32_t> left (32), right (32);
    fx::warmth (1, 1); // builds the shared tables before counting

    counting = true;
    for (int chunk = 0; chunk < 4000; ++chunk)
    {
        for (int i = 0; i < 32; ++i)
            left[(size_t) i] = right[(size_t) i] = ((chunk + i) & 16) ? 1 << 23 : -(1 << 23);
        const bool active = chunk < 2000;
        chorus.process (left.data(), right.data(), 32, active ? (chunk / 300) % 6 : 0, 1 << 23);
        delay.process (left.data(), right.data(), 32, active ? on : off);
        reverb.follow (active ? 0.3f : 0.9f, 0.5f);
        reverb.process (left.data(), right.data(), 32, active, 1 << 23);
        for (int i = 0; i < 32; ++i)
            left[(size_t) i] = fx::warmth (left[(size_t) i], 1 << 23);
    }
    counting = false;
    EXPECT_EQ (allocations.load(), 0);

    // The counter works: a vector growing while counted is seen.
    counting = true;
    std::vector<int32_t> grown (100);
    counting = false;
    EXPECT_GT (allocations.load(), 0);
}
} // namespace
