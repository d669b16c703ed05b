#pragma once
// A small engine fixture for tests: default parameters with the effects off, 48 kHz, and helpers to
// change parameters and render whole chunks; and the driver of scripted scenes: note events played in
// chunks of varying length.

#include "ParamTable.h"
#include "SynthEngine.h"

#include <gtest/gtest.h>

#include <cstddef>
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

// A note event of a scripted scene: a note on at `at` samples into the scene, or with velocity 0 a note off.
struct SceneEvent
{
    int at;
    int note;
    float velocity;
};

// Plays the event on an engine.
inline void playEvent (SynthEngine& engine, const SceneEvent& e)
{
    if (e.velocity > 0)
        engine.noteOn (e.note, e.velocity);
    else
        engine.noteOff (e.note);
}

// Drives a scene of `length` samples: before each chunk, the events due by its start (in time order) go to
// play (event); then render (position, n) renders the chunk's n samples. The chunk lengths cycle through
// 32, 7, 32, 19, 1, 32, 25, 32, 32, 13, and a chunk ends early where the next event falls.
template <typename Play, typename Render>
void driveScene (const std::vector<SceneEvent>& events, int length, Play&& play, Render&& render)
{
    constexpr int kChunks[] = { 32, 7, 32, 19, 1, 32, 25, 32, 32, 13 };
    size_t next = 0;
    int pos = 0;
    int chunk = 0;
    while (pos < length)
    {
        while (next < events.size() && events[next].at <= pos)
            play (events[next++]);
        int n = kChunks[chunk++ % (int) (sizeof (kChunks) / sizeof (kChunks[0]))];
        if (n > length - pos)
            n = length - pos;
        if (next < events.size() && events[next].at < pos + n)
            n = events[next].at - pos;
        render (pos, n);
        pos += n;
    }
}
