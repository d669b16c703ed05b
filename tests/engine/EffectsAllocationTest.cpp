// The effects allocate only in prepare: processing, fading and bypassing allocate nothing.

#include "dsp/Warmth.h"
#include "effects/Chorus.h"
#include "effects/Reverb.h"
#include "effects/TempoDelay.h"

#include <gtest/gtest.h>

#include <vector>

#include "../AllocationCounter.h"

#ifndef VELMOR_NO_ALLOCATION_COUNTING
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

    TempoDelay::Settings on;
    on.on = true;
    on.feedback = 0.9f;
    TempoDelay::Settings off = on;
    off.on = false;

    std::vector<int32_t> left (32), right (32);
    fx::warmth (1, 1); // builds the shared tables before counting

    allocationCounter::start();
    for (int chunk = 0; chunk < 4000; ++chunk)
    {
        for (int i = 0; i < 32; ++i)
            left[(size_t) i] = right[(size_t) i] = ((chunk + i) & 16) ? 1 << 23 : -(1 << 23);
        const bool active = chunk < 2000;
        chorus.process (left.data(), right.data(), 32, { active ? (chunk / 300) % 6 : 0, 1 << 23, true });
        delay.process (left.data(), right.data(), 32, active ? on : off);
        reverb.process (left.data(), right.data(), 32, { active, 1 << 23, active ? 0.3f : 0.9f, 0.5f });
        for (int i = 0; i < 32; ++i)
            left[(size_t) i] = fx::warmth (left[(size_t) i], 1 << 23);
    }
    EXPECT_EQ (allocationCounter::stop(), 0);

    // The counter works: a vector growing while counted is seen.
    allocationCounter::start();
    std::vector<int32_t> grown (100);
    EXPECT_GT (allocationCounter::stop(), 0);
}
} // namespace
#endif
