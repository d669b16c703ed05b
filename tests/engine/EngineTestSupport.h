#pragma once
// A small engine fixture for tests: default parameters with the effects off, 48 kHz, and helpers to
// change parameters and render whole chunks.

#include "ParamTable.h"
#include "SynthEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class EngineFixture : public ::testing::Test
{
protected:
    std::unique_ptr<SynthEngine> engine = std::make_unique<SynthEngine>();
    std::vector<float> params;
    float left[32] {}, right[32] {};

    void SetUp() override
    {
        params.resize (kNumParams);
        for (int i = 0; i < kNumParams; ++i)
            params[i] = kParams[i].def;
        params[P::chorus] = 0;
        params[P::dly_on] = 0;
        params[P::rev_on] = 0;
        params[P::warmth] = 0;
        engine->setParameters (params.data());
        engine->prepare (48000.0);
    }

    void set (int index, float value)
    {
        params[index] = value;
        engine->setParameters (params.data());
    }

    void render (int samples, int chunk = 32)
    {
        while (samples > 0)
        {
            const int n = samples < chunk ? samples : chunk;
            engine->render (left, right, n);
            samples -= n;
        }
    }

    const Voice& voice (int slot) const { return engine->getVoice (slot); }

    // Slots of the active voices playing a note with the gate on.
    std::vector<int> gatedSlots (int note) const
    {
        std::vector<int> slots;
        for (int s = 0; s < SynthEngine::kNumVoices; ++s)
            if (voice (s).active && voice (s).gate && voice (s).note == note)
                slots.push_back (s);
        return slots;
    }

    int gatedCount() const
    {
        int n = 0;
        for (int s = 0; s < SynthEngine::kNumVoices; ++s)
            n += voice (s).active && voice (s).gate ? 1 : 0;
        return n;
    }
};
