/*
 * Draws a voice's fixed analog variation: voiceSeeds steps a xorshift generator seeded from the
 * slot number, and applyTolerance scales the stored tolerance draws by the amount V into the
 * voice's offsets.
 */
#include "voice/Drift.h"

#include "dsp/FixedPoint.h"
#include "voice/BlockParams.h"
#include "voice/Envelope.h"
#include "voice/Voice.h"

namespace
{
constexpr uint32_t kNoiseSeed = 0x1d872b41;
} // namespace

void applyTolerance (Voice& v, int32_t V) noexcept
{
    v.pitchOffset = (int32_t) ((fx::mulQ24 (V, v.tolPitch) * 2294) >> 24);
    v.cutoffOffset = (int32_t) (((int64_t) V * v.tolCutoff) >> 31);
    v.envTolerance = (int32_t) ((fx::mulQ24 (v.tolEnv, V) * 25) >> 23);
    v.pwTolerance = (int32_t) ((fx::mulQ24 (V, v.tolPw) * 503316) >> 24);
}

VoiceSeeds voiceSeeds (int slot) noexcept
{
    uint32_t h = (uint32_t) (677653 + 7919 * slot);
    uint32_t r[12];
    for (int i = 1; i <= 11; ++i)
        r[i] = fx::xorshift32 (h);

    VoiceSeeds s;
    s.tolCutoff = fx::drawToQ24 (r[1]);
    s.tolPitch = fx::drawToQ24 (r[2]);
    s.tolEnv = fx::drawToQ24 (r[3]);
    s.tolPw = fx::drawToQ24 (r[4]);
    s.dco1Phase = r[5];
    s.dco2Phase = r[6];
    // A zero xorshift state would stay zero forever, so a zero draw is replaced.
    s.dco1Noise = r[7] != 0 ? r[7] : kNoiseSeed;
    s.dco2Noise = r[8] != 0 ? r[8] : kNoiseSeed;
    // The arithmetic shift by 13 leaves ±262144, so the curvature spans 587203 ± 262144 in Q24.
    s.dco1Curvature = (((int32_t) r[9]) >> 13) + 587203;
    s.dco2Curvature = (((int32_t) r[10]) >> 13) + 587203;
    s.random = r[11];
    return s;
}
