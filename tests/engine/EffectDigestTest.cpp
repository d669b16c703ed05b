// Long runs through the effects, the output stage and the decimators, each reduced to a 64-bit digest of
// every output sample and of the read-outs at the end. The scenes play sound, let it die away in seconds of
// silence, and play again: the digests pin both the sounding and the silent ways through each stage, bit for
// bit, and a stage with an idle way renders each scene with it and without it. A digest may only change as a
// deliberate fix of the sound; the failure message prints the new one.

#include "dsp/HalfbandDecimator.h"
#include "effects/Chorus.h"
#include "effects/OutputStage.h"
#include "effects/Reverb.h"
#include "effects/TempoDelay.h"
#include "vector/CpuFeatures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Every stage is prepared at this rate, so segment lengths read as time: 48000 samples is one
// second, and a silence of 120000 samples is two and a half seconds.
constexpr double kRate = 48000.0;
// Chunk lengths are taken from this list in turn, and the index runs on across segments. The
// uneven lengths, down to a single sample, make chunk boundaries fall at shifting places in each
// segment. The largest entry, 32, sets the size of every chunk buffer below. One pass through the
// list covers 225 samples.
constexpr int kChunks[] = { 32, 7, 32, 19, 1, 32, 25, 32, 32, 13 };

// What a segment feeds the stage.
enum class Input : int
{
    noise,   // about a quarter of full scale, its own on each side
    silence, // zeros
    impulse, // one sample of 0.5 on both sides, then zeros
    square,  // ±4.0 on both sides, 50 samples each way
    offset,  // a constant −3 on the left and 2 on the right (a few steps of the last bit)
};

// A 64-bit FNV-1a hash: h starts at the FNV offset basis and each byte is xored in, then
// multiplied by the FNV prime.
struct Digest
{
    uint64_t h = 14695981039346656037ull;

    // Bytes go in least significant first, taken arithmetically from v rather than from memory, so
    // the digest does not depend on the host's byte order. For example, fold (0x0102, 2) hashes
    // 0x02 and then 0x01.
    void fold (uint64_t v, int bytes)
    {
        for (int b = 0; b < bytes; ++b)
        {
            h ^= (v >> (8 * b)) & 0xffu;
            h *= 1099511628211ull;
        }
    }
    // The cast to uint32_t keeps a negative sample from sign-extending into the upper bytes, so −1
    // folds as four 0xff bytes.
    void fold32 (int32_t v) { fold ((uint32_t) v, 4); }
    void fold64 (int64_t v) { fold ((uint64_t) v, 8); }
    // Folding the bit pattern rather than comparing values means that any change in the last bit,
    // or between +0.0 and −0.0, changes the digest.
    void foldFloat (float f)
    {
        uint32_t bits;
        std::memcpy (&bits, &f, sizeof bits);
        fold (bits, 4);
    }
};

// Fills n samples of each side from a segment's input; the generator's state runs on across segments.
class Source
{
public:
    // position counts every sample ever filled and is never reset. The square's phase therefore
    // depends on where a segment starts, while the impulse is tied to segmentStart. Noise draws
    // two values per sample, left before right, and changing that order changes every digest.
    void fill (Input input, int32_t* left, int32_t* right, int n)
    {
        for (int i = 0; i < n; ++i, ++position)
        {
            switch (input)
            {
                case Input::noise:
                    // The shift keeps the sign of the cast value, so samples lie from −2^22 to
                    // 2^22 − 1, a quarter of the 1 << 24 that the impulse's 0.5 implies as full
                    // scale.
                    left[i] = ((int32_t) next()) >> 9;
                    right[i] = ((int32_t) next()) >> 9;
                    break;
                case Input::silence: left[i] = right[i] = 0; break;
                case Input::impulse: left[i] = right[i] = position == segmentStart ? (1 << 23) : 0; break;
                // Positions 0–49 give the negative half and 50–99 the positive half, a period of
                // 100 samples, or 480 Hz at kRate.
                case Input::square: left[i] = right[i] = ((position / 50) & 1) ? (4 << 24) : -(4 << 24); break;
                case Input::offset:
                    left[i] = -3;
                    right[i] = 2;
                    break;
            }
        }
    }
    // This must be called before a segment's first fill, or the impulse would not land on that
    // segment's first sample.
    void startSegment() { segmentStart = position; }

private:
    // A linear congruential generator modulo 2^32 that relies on unsigned wraparound. The fixed
    // seed gives every Source the same sequence.
    uint32_t seed = 12345u;
    long long position = 0;
    long long segmentStart = 0;

    // The seed is advanced before it is returned, so the first value drawn is 12345 · 1664525 +
    // 1013904223 mod 2^32, not the seed itself.
    uint32_t next()
    {
        seed = seed * 1664525u + 1013904223u;
        return seed;
    }
};

// Runs a scene of segments in the golden renders' pattern of chunk lengths; process (segment, left, right, n)
// runs one chunk in place.
template <typename Segment, typename Process>
void runScene (const std::vector<Segment>& segments, Process&& process, Digest& digest)
{
    // A fresh Source per scene gives the render with idle skipping and the one without it
    // identical input.
    Source source;
    // These buffers hold 32 samples, the largest entry of kChunks, so n never exceeds them.
    int32_t left[32], right[32];
    int chunk = 0;
    for (const Segment& s : segments)
    {
        source.startSegment();
        for (int done = 0; done < s.samples;)
        {
            // This takes the next pattern length, capped at what remains of the segment. For a
            // 9600-sample segment starting at the head of the list, 42 full passes cover 9450
            // samples. Seven more chunks bring it to 9598, and the eighth entry, 32, is cut to 2.
            // The next segment then begins at entry 8.
            const int n =
                std::min (kChunks[chunk++ % (int) (sizeof (kChunks) / sizeof (kChunks[0]))], s.samples - done);
            source.fill (s.input, left, right, n);
            // The stage works in place, so the lambda sees its output in the same buffers and
            // folds it from there.
            process (s, left, right, n);
            done += n;
        }
    }
}

// The text is a C++ literal with its ull suffix, so a changed digest in a failure message can be
// pasted into a scene table as it stands. 32 bytes hold the 21 characters and the terminator.
std::string hex (uint64_t v)
{
    char text[32];
    std::snprintf (text, sizeof text, "0x%016" PRIx64 "ull", v);
    return text;
}

// ---- Chorus ----

struct ChorusSegment
{
    Input input;
    int samples;
    // This value is passed unchanged as the first field of the chorus settings. The scenes use 0
    // through 5 and 9.
    int mode;
    // Turned into Q24 by truncation when the settings are built: 0.5 gives 8388608 and 0.9 gives
    // 15099494.
    double depth;
    bool hiss = false;
};

struct ChorusScene
{
    const char* name;
    std::vector<ChorusSegment> segments;
    uint64_t digest;
};

const std::vector<ChorusScene>& chorusScenes()
{
    // A function-local static is built on first call. INSTANTIATE_TEST_SUITE_P calls this function
    // while static objects are being initialised, to learn the scene count, and a namespace-scope
    // vector might not exist yet at that point.
    static const std::vector<ChorusScene> table = {
        { "I: noise, a tail into silence, noise again",
          { { Input::noise, 9600, 1, 0.5 },
            { Input::silence, 120000, 1, 0.5 },
            { Input::noise, 4800, 1, 0.5 },
            { Input::silence, 72000, 1, 0.5 } },
          0xe58efca3c0c10e46ull },
        { "II deep: an impulse after the silence",
          { { Input::noise, 4800, 2, 0.9 },
            { Input::silence, 96000, 2, 0.9 },
            { Input::impulse, 24000, 2, 0.9 },
            { Input::silence, 48000, 2, 0.9 } },
          0xdee7e5b600c1f7f8ull },
        { "I+II full depth with hiss, then without",
          { { Input::noise, 4800, 3, 1.0, true },
            { Input::silence, 48000, 3, 1.0, true },
            { Input::silence, 96000, 3, 1.0 },
            { Input::noise, 4800, 3, 1.0 },
            { Input::silence, 48000, 3, 1.0 } },
          0x90c5729e6250402dull },
        { "JX I and JX II: the type and depth change in the silence",
          { { Input::noise, 9600, 4, 0.3 },
            { Input::silence, 96000, 4, 0.3 },
            { Input::silence, 48000, 5, 0.8 },
            { Input::noise, 4800, 5, 0.8 },
            { Input::silence, 96000, 5, 0.8 } },
          0x80587dfef715f2e8ull },
        { "off fades out, stays off, comes back",
          { { Input::noise, 9600, 2, 0.5 },
            { Input::silence, 48000, 0, 0.5 },
            { Input::noise, 4800, 0, 0.5 },
            { Input::silence, 48000, 1, 0.5 },
            { Input::impulse, 9600, 1, 0.5 } },
          0x89493926e4fcb221ull },
        { "beyond the table, overdriven, then silence",
          { { Input::square, 9600, 9, 1.0 }, { Input::silence, 120000, 9, 1.0 }, { Input::noise, 2400, 9, 1.0 } },
          0x87d0d851ee552c04ull },
        { "a small offset, then silence",
          { { Input::offset, 96000, 1, 0.5 }, { Input::silence, 96000, 1, 0.5 }, { Input::noise, 2400, 1, 0.5 } },
          0xad9437edf8734d05ull },
    };
    return table;
}

// idleChunks is what the stage itself reports as the number of chunks it handled by its idle way.
struct Rendered
{
    uint64_t digest;
    uint64_t idleChunks;
};

// Each call builds and prepares its own Chorus, so both renders start from the same state. The
// read-outs folded after the last sample pin state that the output has not yet shown.
Rendered renderChorus (const ChorusScene& scene, bool idleSkip)
{
    Chorus chorus;
    chorus.prepare (kRate);
    chorus.setIdleSkip (idleSkip);
    Digest d;
    runScene (
        scene.segments,
        [&] (const ChorusSegment& s, int32_t* left, int32_t* right, int n)
        {
            // The settings are brace-initialised in the order mode, depth in Q24, hiss. A
            // segment's values take effect from its first chunk.
            chorus.process (left, right, n, { s.mode, (int32_t) (s.depth * 16777216.0), s.hiss });
            for (int i = 0; i < n; ++i)
            {
                d.fold32 (left[i]);
                d.fold32 (right[i]);
            }
        },
        d);
    // Only the low four bytes of the LFO phase reach the digest.
    d.fold (chorus.lfoPhase(), 4);
    d.fold32 (chorus.wetLevel());
    d.fold32 (chorus.minimumDelay());
    d.fold32 (chorus.maximumDelay());
    return { d.h, chorus.idleChunks() };
}

class ChorusDigest : public ::testing::TestWithParam<size_t>
{
};

TEST_P (ChorusDigest, RenderIsUnchanged)
{
    const ChorusScene& scene = chorusScenes()[GetParam()];
    // Both renders must give the scene's one digest, so taking the idle way may not change a
    // single output bit or read-out.
    const Rendered full = renderChorus (scene, false);
    const Rendered skipping = renderChorus (scene, true);
    EXPECT_EQ (full.digest, scene.digest) << scene.name << ": rendered " << hex (full.digest);
    EXPECT_EQ (skipping.digest, scene.digest) << scene.name << ": rendered " << hex (skipping.digest);
    // With skipping off, no chunk may be counted as idle.
    EXPECT_EQ (full.idleChunks, 0u);
    EXPECT_GT (skipping.idleChunks, 0u) << scene.name << ": every scene rests in a silence without hiss";
}

// The Range is half-open, giving one test for each index from 0 to size − 1.
INSTANTIATE_TEST_SUITE_P (Scenes, ChorusDigest, ::testing::Range (size_t (0), chorusScenes().size()));

// ---- Delay ----

struct DelaySegment
{
    Input input;
    int samples;
    bool on;
    // The scene initialisers fill fields in declaration order. { noise, 2400, true, 3, 0.9f, 0.5f,
    // 0.1f, false } sets the note value, feedback, mix, tone and ping-pong, and leaves the tempo
    // at 120.
    int noteValue = 7;
    float feedback = 0.35f;
    float mix = 0.25f;
    float tone = 0.6f;
    bool pingPong = true;
    double tempo = 120.0;
};

struct DelayScene
{
    const char* name;
    std::vector<DelaySegment> segments;
    uint64_t digest;
    bool idles = false; // the lines come to hold one value each and the idle way is taken
};

const std::vector<DelayScene>& delayScenes()
{
    static const std::vector<DelayScene> table = {
        { "ping-pong: repeats die away, then a second phrase",
          { { Input::noise, 4800, true },
            { Input::silence, 480000, true },
            { Input::impulse, 4800, true },
            { Input::silence, 96000, true } },
          0x8ca168e9c63ab7d3ull },
        { "straight, dark, long feedback, the tempo changes in the tail",
          { { Input::noise, 2400, true, 3, 0.9f, 0.5f, 0.1f, false },
            { Input::silence, 240000, true, 3, 0.9f, 0.5f, 0.1f, false },
            { Input::silence, 240000, true, 3, 0.9f, 0.5f, 0.1f, false, 90.0 },
            { Input::noise, 2400, true, 3, 0.9f, 0.5f, 0.1f, false, 90.0 } },
          0xd24525b98f580be1ull },
        { "turned off in the tail and on again",
          { { Input::noise, 4800, true, 0, 0.6f },
            { Input::silence, 48000, false, 0, 0.6f },
            { Input::noise, 4800, false, 0, 0.6f },
            { Input::silence, 96000, true, 0, 0.6f },
            { Input::impulse, 4800, true, 10, 0.2f } },
          0x508a4d72050d07d3ull },
        { "no feedback: at rest once the lines have turned over, then an impulse",
          { { Input::noise, 4800, true, 5, 0.0f, 1.0f },
            { Input::silence, 336000, true, 5, 0.0f, 1.0f },
            { Input::impulse, 4800, true, 5, 0.0f, 1.0f },
            { Input::silence, 48000, true, 5, 0.0f, 1.0f } },
          0x9edf53691da1cd76ull,
          true },
        { "ping-pong: the tail comes to rest on a small offset, then fades out when turned off",
          { { Input::noise, 4800, true },
            { Input::silence, 624000, true },
            { Input::silence, 48000, false },
            { Input::noise, 4800, true } },
          0x296e22085d770636ull,
          true },
        { "straight, no feedback: the time glides while at rest, then an impulse",
          { { Input::noise, 4800, true, 2, 0.0f, 0.7f, 0.6f, false },
            { Input::silence, 288000, true, 2, 0.0f, 0.7f, 0.6f, false },
            { Input::silence, 24000, true, 2, 0.0f, 0.7f, 0.6f, false, 75.0 },
            { Input::impulse, 24000, true, 2, 0.0f, 0.7f, 0.6f, false, 75.0 } },
          0x56f636dcd31e47daull,
          true },
        { "no feedback: silent soon after the input stops",
          { { Input::noise, 4800, true, 5, 0.0f, 1.0f },
            { Input::silence, 96000, true, 5, 0.0f, 1.0f },
            { Input::offset, 48000, true, 5, 0.0f, 1.0f },
            { Input::silence, 96000, true, 5, 0.0f, 1.0f },
            { Input::noise, 2400, true, 5, 0.0f, 1.0f } },
          0xf166cecff1bf9161ull },
    };
    return table;
}

// The settings are rebuilt from the segment on every chunk, so a tempo change reaches the delay at
// its segment's first chunk, partway through a tail. The delay time is folded as all eight bytes.
Rendered renderDelay (const DelayScene& scene, bool idleSkip)
{
    TempoDelay delay;
    delay.prepare (kRate);
    delay.setIdleSkip (idleSkip);
    Digest d;
    runScene (
        scene.segments,
        [&] (const DelaySegment& s, int32_t* left, int32_t* right, int n)
        {
            TempoDelay::Settings settings;
            settings.on = s.on;
            settings.noteValue = s.noteValue;
            settings.feedback = s.feedback;
            settings.mix = s.mix;
            settings.tone = s.tone;
            settings.pingPong = s.pingPong;
            settings.tempo = s.tempo;
            delay.process (left, right, n, settings);
            for (int i = 0; i < n; ++i)
            {
                d.fold32 (left[i]);
                d.fold32 (right[i]);
            }
        },
        d);
    d.fold64 (delay.delayTime());
    d.fold32 (delay.mixLevel());
    return { d.h, delay.idleChunks() };
}

class DelayDigest : public ::testing::TestWithParam<size_t>
{
};

TEST_P (DelayDigest, RenderIsUnchanged)
{
    const DelayScene& scene = delayScenes()[GetParam()];
    const Rendered full = renderDelay (scene, false);
    const Rendered skipping = renderDelay (scene, true);
    EXPECT_EQ (full.digest, scene.digest) << scene.name << ": rendered " << hex (full.digest);
    EXPECT_EQ (skipping.digest, scene.digest) << scene.name << ": rendered " << hex (skipping.digest);
    EXPECT_EQ (full.idleChunks, 0u);
    // Comparing the bools pins both directions: a scene marked idles must take the idle way, and
    // any other scene must never take it.
    EXPECT_EQ (skipping.idleChunks > 0, scene.idles) << scene.name;
}

INSTANTIATE_TEST_SUITE_P (Scenes, DelayDigest, ::testing::Range (size_t (0), delayScenes().size()));

// ---- Reverb ----

struct ReverbSegment
{
    Input input;
    int samples;
    bool on;
    // Converted to Q24 in float arithmetic: 0.2f is 13421773 / 2^26, so the product is 3355443.25
    // and truncates to 3355443.
    float mix = 0.2f;
    float size = 0.6f;
    float damping = 0.4f;
};

struct ReverbScene
{
    const char* name;
    std::vector<ReverbSegment> segments;
    uint64_t digest;
    bool idles = false; // the lines come to hold one value each and the idle way is taken
};

const std::vector<ReverbScene>& reverbScenes()
{
    static const std::vector<ReverbScene> table = {
        { "default room: a long tail, then a second phrase",
          { { Input::noise, 4800, true },
            { Input::silence, 720000, true },
            { Input::impulse, 4800, true },
            { Input::silence, 96000, true } },
          0x0781e6912e11bd3bull,
          true },
        { "small and dark, the size moves in the tail",
          { { Input::noise, 2400, true, 0.8f, 0.0f, 1.0f },
            { Input::silence, 240000, true, 0.8f, 0.0f, 1.0f },
            { Input::silence, 240000, true, 0.8f, 0.3f, 1.0f },
            { Input::noise, 2400, true, 0.8f, 0.3f, 1.0f } },
          0x23c8a6e14887d42aull,
          true },
        { "turned off in the tail and on again",
          { { Input::noise, 4800, true, 0.5f, 1.0f, 0.0f },
            { Input::silence, 48000, false, 0.5f, 1.0f, 0.0f },
            { Input::noise, 4800, false, 0.5f, 1.0f, 0.0f },
            { Input::silence, 96000, true, 0.5f, 1.0f, 0.0f },
            { Input::offset, 48000, true, 0.5f, 1.0f, 0.0f },
            { Input::impulse, 4800, true, 0.5f, 1.0f, 0.0f } },
          0x8b9ef56ffb7f78d4ull },
    };
    return table;
}

Rendered renderReverb (const ReverbScene& scene, bool idleSkip)
{
    Reverb reverb;
    reverb.prepare (kRate);
    reverb.setIdleSkip (idleSkip);
    Digest d;
    runScene (
        scene.segments,
        [&] (const ReverbSegment& s, int32_t* left, int32_t* right, int n)
        {
            // Unlike the chorus depth, which is computed in double, the mix is scaled as a float.
            // A different product here would shift every wet sample.
            reverb.process (left, right, n, { s.on, (int32_t) (s.mix * 16777216.0f), s.size, s.damping });
            for (int i = 0; i < n; ++i)
            {
                d.fold32 (left[i]);
                d.fold32 (right[i]);
            }
        },
        d);
    d.fold32 (reverb.wetLevel());
    return { d.h, reverb.idleChunks() };
}

class ReverbDigest : public ::testing::TestWithParam<size_t>
{
};

TEST_P (ReverbDigest, RenderIsUnchanged)
{
    const ReverbScene& scene = reverbScenes()[GetParam()];
    const Rendered full = renderReverb (scene, false);
    const Rendered skipping = renderReverb (scene, true);
    EXPECT_EQ (full.digest, scene.digest) << scene.name << ": rendered " << hex (full.digest);
    EXPECT_EQ (skipping.digest, scene.digest) << scene.name << ": rendered " << hex (skipping.digest);
    EXPECT_EQ (full.idleChunks, 0u);
    // As with the delay, a reverb scene not marked idles must never be counted idle.
    EXPECT_EQ (skipping.idleChunks > 0, scene.idles) << scene.name;
}

INSTANTIATE_TEST_SUITE_P (Scenes, ReverbDigest, ::testing::Range (size_t (0), reverbScenes().size()));

// ---- Output stage ----

struct OutputSegment
{
    Input input;
    int samples;
    // This is passed unchanged as the second field of the output settings. The scenes use 0, 1 <<
    // 22 and 1 << 24.
    int32_t warmth;
    // This goes through OutputStage::masterGain on every chunk before it reaches the stage. The
    // last segment sets it to 0.
    float master;
};

struct OutputScene
{
    const char* name;
    std::vector<OutputSegment> segments;
    uint64_t digest;
};

const std::vector<OutputScene>& outputScenes()
{
    static const std::vector<OutputScene> table = {
        { "noise, a held offset, silence, with and without warmth",
          { { Input::noise, 9600, 1 << 22, 0.7f },
            { Input::offset, 96000, 1 << 22, 0.7f },
            { Input::silence, 96000, 1 << 22, 0.7f },
            { Input::silence, 48000, 0, 0.7f },
            { Input::noise, 4800, 0, 1.0f },
            { Input::silence, 96000, 0, 1.0f } },
          0x76f0a77b516a0ac6ull },
        { "overdriven: the limiter holds, then releases into silence",
          { { Input::square, 9600, 1 << 24, 1.0f },
            { Input::silence, 144000, 1 << 24, 1.0f },
            { Input::impulse, 4800, 1 << 24, 0.3f },
            { Input::offset, 48000, 0, 0.0f } },
          0x2f4bcecb1d904d61ull },
    };
    return table;
}

// The stage's integer output is turned into floats and their bits are folded, so the digest pins
// the conversion as well as the processing. The limiter envelope is folded last, as all eight
// bytes.
Rendered renderOutput (const OutputScene& scene, bool idleSkip)
{
    OutputStage stage;
    stage.prepare (kRate);
    stage.setIdleSkip (idleSkip);
    Digest d;
    runScene (
        scene.segments,
        [&] (const OutputSegment& s, int32_t* left, int32_t* right, int n)
        {
            float outL[32], outR[32];
            stage.process (left, right, n, { OutputStage::masterGain (s.master), s.warmth });
            // toFloat runs after process, so it converts the processed samples.
            OutputStage::toFloat (left, outL, n);
            OutputStage::toFloat (right, outR, n);
            for (int i = 0; i < n; ++i)
            {
                d.foldFloat (outL[i]);
                d.foldFloat (outR[i]);
            }
        },
        d);
    d.fold64 (stage.limiterEnvelope());
    return { d.h, stage.idleChunks() };
}

class OutputDigest : public ::testing::TestWithParam<size_t>
{
};

TEST_P (OutputDigest, RenderIsUnchanged)
{
    const OutputScene& scene = outputScenes()[GetParam()];
    const Rendered full = renderOutput (scene, false);
    const Rendered skipping = renderOutput (scene, true);
    EXPECT_EQ (full.digest, scene.digest) << scene.name << ": rendered " << hex (full.digest);
    EXPECT_EQ (skipping.digest, scene.digest) << scene.name << ": rendered " << hex (skipping.digest);
    EXPECT_EQ (full.idleChunks, 0u);
    EXPECT_GT (skipping.idleChunks, 0u) << scene.name << ": every scene rests on a held value";
}

INSTANTIATE_TEST_SUITE_P (Scenes, OutputDigest, ::testing::Range (size_t (0), outputScenes().size()));

// ---- Decimators, in each compiled form ----

struct DecimatorScene
{
    const char* name;
    int taps;
    double beta;
    // The counts are of output samples. renderDecimator fills two input samples per side for each
    // one.
    std::vector<std::pair<Input, int>> segments; // input and output samples
    uint64_t digest;
};

const std::vector<DecimatorScene>& decimatorScenes()
{
    static const std::vector<DecimatorScene> table = {
        { "31 taps",
          31,
          8.0,
          { { Input::noise, 4800 }, { Input::silence, 4800 }, { Input::square, 4800 } },
          0x22d7f010035a0b35ull },
        { "127 taps",
          127,
          10.0,
          { { Input::noise, 4800 }, { Input::silence, 4800 }, { Input::impulse, 4800 }, { Input::square, 4800 } },
          0x0ee47a8827fefac1ull },
    };
    return table;
}

// This has its own loop instead of runScene, because each chunk needs twice as many input samples
// as output samples. It follows the same kChunks pattern and has no idle way to compare.
uint64_t renderDecimator (const DecimatorScene& scene)
{
    HalfbandDecimator decimator;
    decimator.design (scene.taps, scene.beta);
    Source source;
    Digest d;
    int chunk = 0;
    for (const auto& [input, samples] : scene.segments)
    {
        source.startSegment();
        for (int done = 0; done < samples;)
        {
            const int n = std::min (kChunks[chunk++ % (int) (sizeof (kChunks) / sizeof (kChunks[0]))], samples - done);
            // The input buffers hold 2 · 32 samples, for the largest chunk of 32 outputs.
            int32_t inL[64], inR[64], outL[32], outR[32];
            // The Source advances by 2n positions, so the square's 50-sample half period counts
            // input samples, which is 25 output samples.
            source.fill (input, inL, inR, 2 * n);
            // Each chunk gets 2n input samples and room for n outputs per side, and only those n
            // outputs are folded.
            decimator.process (inL, inR, outL, outR, n);
            for (int i = 0; i < n; ++i)
            {
                d.fold32 (outL[i]);
                d.fold32 (outR[i]);
            }
            done += n;
        }
    }
    return d.h;
}

using cpu::Form;

class DecimatorDigest : public ::testing::TestWithParam<std::tuple<Form, size_t>>
{
protected:
    // The form is limited before each test. TearDown lifts the limit back to avx512, the highest
    // form the suite names, so later tests are not left running in a narrower form.
    void SetUp() override { cpu::limitForm (std::get<0> (GetParam())); }
    void TearDown() override { cpu::limitForm (Form::avx512); }
};

TEST_P (DecimatorDigest, RenderIsUnchanged)
{
    // If the processor cannot run the requested form, cpu::form() reports a different one and the
    // test is skipped instead of being compared. Since each scene has one digest, every form that
    // does run must give identical bits.
    if (cpu::form() != std::get<0> (GetParam()))
        GTEST_SKIP() << "this processor lacks the instruction set of this form";
    const DecimatorScene& scene = decimatorScenes()[std::get<1> (GetParam())];
    const uint64_t rendered = renderDecimator (scene);
    EXPECT_EQ (rendered, scene.digest) << scene.name << ": rendered " << hex (rendered);
}

// Combine makes one test for each pair: three forms times two scenes gives six.
INSTANTIATE_TEST_SUITE_P (Scenes, DecimatorDigest,
                          ::testing::Combine (::testing::Values (Form::plain, Form::avx2, Form::avx512),
                                              ::testing::Range (size_t (0), decimatorScenes().size())));
} // namespace
