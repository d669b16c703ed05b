/*
 * Renders the synth in chunks: each chunk glides the raw parameter values toward their targets,
 * rebuilds the block parameters only when their inputs changed, fills the global LFO, renders the
 * active voices in groups into oversampled mix buffers, decimates them to the host rate, scales
 * them for headroom and runs chorus, delay, reverb and the output stage before converting to
 * float. Keys reach the voices through the arpeggiator, while MPE zones and note expression add
 * each note's own bend, pressure and timbre when its voice starts a chunk. `prepare` must run
 * before the first `render`, and again whenever the rate or oversampling factor changes, because
 * the increments and coefficient tables depend on both. The `raw`, `smoothed`, `blockParams` and
 * `effectSettings` state is shared across these steps and is rebuilt in that order on every chunk.
 */
#include "SynthEngine.h"

#include "ParamCurves.h"
#include "ParamTable.h"
#include "dsp/FixedPoint.h"
#include "dsp/Warmth.h"
#include "voice/Drift.h"
#include "voice/Portamento.h"
#include "voice/VoiceControl.h"
#include "voice/VoiceRender.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
// Applied to every decimated sample, so the full voice sum at 1.0 leaves the decimators at 0.6.
constexpr int32_t kBaseScale = 10066330; // 0.6 in Q24: headroom of the voice sum
// Tap counts and design values of the two decimator stages: the short 4→2 stage and the longer 2→1
// stage that reaches the host rate.
constexpr int kTaps4to2 = 31;
constexpr double kBeta4to2 = 8.0;
constexpr int kTaps2to1 = 127;
constexpr double kBeta2to1 = 10.0;
} // namespace

SynthEngine::SynthEngine()
{
    // Raw and smoothed start equal at the defaults, so the first chunk does not glide from zero.
    for (int i = 0; i < kNumParameters; ++i)
        raw[i] = smoothed[i] = kParams[i].def;

    for (int slot = 0; slot < kNumVoices; ++slot)
    {
        Voice& v = voices[slot];
        v.slot = slot;
        // Each voice takes its tolerances, starting phases, noise states and SAW curvature from
        // seeds chosen by its slot number, so voices differ from one another; the LFO phase starts
        // at the voice's random seed.
        const VoiceSeeds s = voiceSeeds (slot);
        v.tolCutoff = s.tolCutoff;
        v.tolPitch = s.tolPitch;
        v.tolEnv = s.tolEnv;
        v.tolPw = s.tolPw;
        v.dco1.phase = s.dco1Phase;
        v.dco2.phase = s.dco2Phase;
        v.dco1.noiseState = s.dco1Noise;
        v.dco2.noiseState = s.dco2Noise;
        v.dco1.sawCurvature = s.dco1Curvature;
        v.dco2.sawCurvature = s.dco2Curvature;
        v.random = s.random;
        v.lfoPhase = s.random;
    }
}

void SynthEngine::prepare (double rate)
{
    sampleRate = rate;
    // Coerces any stored factor to 2 or 4: anything up to 3 becomes 2.
    factor = factor > 3 ? 4 : 2;

    decimate4to2.design (kTaps4to2, kBeta4to2);
    decimate2to1.design (kTaps2to1, kBeta2to1);
    for (int i = 0; i < kMixSize; ++i)
        mixL[i] = mixR[i] = midL[i] = midR[i] = 0;
    for (int i = 0; i < kMaxChunk; ++i)
        baseL[i] = baseR[i] = 0;
    // 440 Hz in cycles per oversampled sample, scaled by 2^40; e.g. rate 48000 with factor 2 gives
    // 440 / 96000 × 2^40 ≈ 5.04e9.
    baseIncrement = fx::roundHalfAway (440.0 / (factor * rate) * 1099511627776.0);
    rates::fillEnvCoefTable (envCoefTable, rate);
    // The cutoff coefficients are for the oversampled rate, since the filters run there; the
    // envelope coefficients are for the host rate.
    rates::fillCutoffCoefTable (cutoffCoefTable, factor * rate);

    chorus.prepare (rate);
    delay.prepare (rate);
    reverb.prepare (rate);

    output.prepare (rate);

    // Voices stop at once and the held notes are forgotten; the keys down stay counted, and the
    // ladder filter states are cleared too.
    notes.silenceVoices();
    for (Voice& v : voices)
        v.ladder.clear();
    arpeggiator.reset();

    globalLfo.phase = 0;

    // After a prepare the parameters jump to their targets, and both caches are invalidated so the
    // next chunk smooths and rebuilds from scratch.
    for (int i = 0; i < kNumParameters; ++i)
        smoothed[i] = raw[i];
    smoothingRests = false;
    blockParamsBuilt = false;
}

void SynthEngine::setOversampling (int setting)
{
    // Any setting below 4 means factor 2; a change reruns prepare at the current rate.
    if (setting == factor)
        return;
    factor = setting < 4 ? 2 : 4;
    prepare (sampleRate);
}

void SynthEngine::setParameters (const float* values90) noexcept
{
    for (int i = 0; i < kNumParameters; ++i)
        raw[i] = values90[i];
    // New targets may differ from the values the last pass rested at, so the next smoothing pass
    // must run.
    smoothingRests = false;
}

void SynthEngine::setTransport (double newTempo, double newSongPosition, bool playing) noexcept
{
    tempo = newTempo;
    songPosition = newSongPosition;
    transportPlaying = playing;
}

void SynthEngine::playKey (int key, float velocity, int channel) noexcept
{
    // Without MPE every channel folds onto channel 0, so a note id is just its key.
    const int c = mpe ? channel : 0;
    expression.keyPressed (c, mpe && zones.isMember (c));
    arpeggiator.keyOn (NoteHandler::noteId (key, c), velocity);
}

void SynthEngine::releaseKey (int key, int channel) noexcept
{
    const int c = mpe ? channel : 0;
    arpeggiator.keyOff (NoteHandler::noteId (key, c));
    expression.keyReleased (c);
}

void SynthEngine::setMpe (bool on) noexcept
{
    if (on == mpe)
        return;
    mpe = on;
    zones.reset();
    expression.reset();
}

bool SynthEngine::channelBend (int channel, int value) noexcept
{
    // False means the message was not taken here; bend is accepted on any channel inside a zone,
    // pressure and timbre only on member channels.
    if (! mpe || zones.zoneOf (channel) == MpeZones::none)
        return false;
    expression.bend (channel, value);
    return true;
}

bool SynthEngine::channelPressure (int channel, int value) noexcept
{
    if (! mpe || ! zones.isMember (channel))
        return false;
    expression.pressure (channel, value);
    return true;
}

bool SynthEngine::channelController (int channel, int number, int value) noexcept
{
    if (! mpe)
        return false;
    // Zone configuration messages are taken first; of the rest only controller 74 (timbre) on a
    // member channel is handled.
    if (zones.controller (channel, number, value))
        return true;
    if (number == 74 && zones.isMember (channel))
    {
        expression.timbre (channel, value);
        return true;
    }
    return false;
}

void SynthEngine::keyPressure (int channel, int key, int value) noexcept
{
    expression.keyPressure (mpe ? channel : 0, key, value);
}

void SynthEngine::allSoundOff() noexcept
{
    notes.allSoundOff();
    expression.releaseKeys();
}

void SynthEngine::allNotesOff() noexcept
{
    expression.releaseKeys();
    notes.allNotesOff();
    arpeggiator.clearKeys();
}

void SynthEngine::setIdleSkip (bool on) noexcept
{
    IdleSkip::setIdleSkip (on);
    chorus.setIdleSkip (on);
    delay.setIdleSkip (on);
    reverb.setIdleSkip (on);
    output.setIdleSkip (on);
}

bool SynthEngine::anyVoiceActive() const noexcept
{
    for (const Voice& v : voices)
        if (v.active)
            return true;
    return false;
}

bool SynthEngine::decimatorsHoldSilence() const noexcept
{
    // The 4→2 stage only counts at factor 4, since it is bypassed at factor 2.
    return decimate2to1.holdsSilence() && (factor != 4 || decimate4to2.holdsSilence());
}

int SynthEngine::countActiveVoices() const noexcept
{
    int n = 0;
    for (const Voice& v : voices)
        n += v.active ? 1 : 0;
    return n;
}

void SynthEngine::render (float* left, float* right, int count) noexcept
{
    // The buffers hold one chunk of 32 samples; longer requests are rendered as successive chunks.
    while (count > 0)
    {
        const int n = count < kMaxChunk ? count : kMaxChunk;
        renderChunk (left, right, n);
        left += n;
        right += n;
        count -= n;
    }
}

void SynthEngine::smoothParameters (int count) noexcept
{
    // The step is recomputed only when the chunk length or rate changes. It is a one-pole glide
    // with an 8 ms time constant: for 32 samples at 48000 Hz, W = exp(−32/384) ≈ 0.920 and the
    // step ≈ 0.080 of the remaining distance per chunk.
    if (count != smoothingCount || sampleRate != smoothingRate)
    {
        const float W = expf (-(float) count / ((float) sampleRate * 0.008f));
        smoothingStep = 1.0 - (double) W;
        smoothingCount = count;
        smoothingRate = sampleRate;
    }
    const double step = smoothingStep;
    // A pass that changed nothing changes nothing again from the same values with the same step.
    if (smoothingRests && std::memcmp (&step, &restingStep, sizeof step) == 0)
        return;

    uint32_t changed = 0;
    for (int i = 0; i < kNumParameters; ++i)
    {
        const float before = smoothed[i];
        // Float parameters glide; every other kind jumps to its target, since intermediate values
        // of a choice or step have no meaning.
        if (kParams[i].kind == ParamKind::Float)
            smoothed[i] = (float) ((double) smoothed[i] + ((double) raw[i] - (double) smoothed[i]) * step);
        else
            smoothed[i] = raw[i];
        uint32_t a, b;
        std::memcpy (&a, &before, sizeof a);
        std::memcpy (&b, &smoothed[i], sizeof b);
        // Bit patterns are compared, so any change at all, even a sign of zero, keeps the
        // smoothing awake.
        changed |= a ^ b;
    }
    smoothingRests = changed == 0;
    restingStep = step;
}

bool SynthEngine::blockInputsUnchanged() const noexcept
{
    auto same = [] (const auto& a, const auto& b) { return std::memcmp (&a, &b, sizeof a) == 0; };
    // Bitwise comparison of every input the block parameters depend on, so equal bits mean the
    // built values would come out identical.
    return blockParamsBuilt && same (smoothed, builtFrom.smoothed) && same (pitchBend, builtFrom.pitchBend)
        && same (modWheel, builtFrom.modWheel) && same (tempo, builtFrom.tempo)
        && same (sampleRate, builtFrom.sampleRate) && factor == builtFrom.factor;
}

void SynthEngine::buildBlockParams() noexcept
{
    // The block parameters and the effect levels are a function of these inputs alone: while their bits stay,
    // so do they.
    if (blockInputsUnchanged())
        return;
    // The inputs are recorded before building, so the next chunk can compare against them.
    std::memcpy (builtFrom.smoothed, smoothed, sizeof smoothed);
    builtFrom.pitchBend = pitchBend;
    builtFrom.modWheel = modWheel;
    builtFrom.tempo = tempo;
    builtFrom.sampleRate = sampleRate;
    builtFrom.factor = factor;
    blockParamsBuilt = true;

    BlockParams& bp = blockParams;
    const float* s = smoothed;

    bp.factor = factor;
    bp.rate = (int) sampleRate;
    bp.baseIncrement = baseIncrement;
    bp.envCoefTable = envCoefTable;
    bp.envCoefSize = rates::kEnvCoefSize;
    bp.cutoffCoefTable = cutoffCoefTable;
    bp.cutoffCoefSize = rates::kCutoffCoefSize;

    const double bend = pitchBend;
    const double wheel = modWheel;
    // The bend range is rounded to whole semitones before scaling; e.g. range 2 at half bend gives
    // 65536, one semitone in Q16.
    bp.bend = fx::round32 ((double) fx::roundHalfAway ((double) s[P::bend_range]) * bend * 65536.0);
    bp.bendToVcf = fx::round32 (bend * (double) s[P::bend_vcf] * 24.0 * 65536.0);
    // At full wheel and full depth the vibrato reaches 0.9 semitone; the filter routings reach 24
    // semitones.
    bp.vibratoDepth = fx::round32 ((double) s[P::mod_vib] * wheel * 0.9 * 65536.0);
    bp.wheelToVcf = fx::round32 (wheel * (double) s[P::mod_vcf] * 24.0 * 65536.0);
    bp.driftAmount = fx::round32 ((double) s[P::drift] * 16777216.0);
    bp.toleranceAmount = fx::round32 ((double) s[P::variance] * 16777216.0);

    bp.glideCoef = portamento::glideCoefficient (s[P::porta], sampleRate);
    bp.glideRate = portamento::glideRate (s[P::porta], (int) s[P::porta_type] == 1, sampleRate);

    bp.e1a = s[P::e1_a];
    bp.e1d = s[P::e1_d];
    bp.e1s = s[P::e1_s];
    bp.e1r = s[P::e1_r];
    bp.e1key = s[P::e1_key];
    bp.e2a = s[P::e2_a];
    bp.e2d = s[P::e2_d];
    bp.e2s = s[P::e2_s];
    bp.e2r = s[P::e2_r];
    bp.e2key = s[P::e2_key];
    bp.e1Times = envelopeTimes (bp.e1a, bp.e1d, bp.e1s, bp.e1r);
    bp.e2Times = envelopeTimes (bp.e2a, bp.e2d, bp.e2s, bp.e2r);

    bp.lfoWave = (int) s[P::lfo_wave];
    bp.lfoMode = (int) s[P::lfo_mode];
    bp.lfoIncrement = lfo::increment (s[P::lfo_sync] >= 0.5f, s[P::lfo_rate], (int) s[P::lfo_div], tempo, sampleRate);
    const double delay = s[P::lfo_delay];
    // The delay time converted to samples at the host rate.
    bp.lfoDelay = (int32_t) (curve::lfoDelaySeconds (delay) * sampleRate);
    bp.globalLfo = globalLfo.buffer;

    bp.ampFollowsGate = (int) s[P::vca_mode] == 1;

    fillOscFilterParams (bp, smoothed, factor, sampleRate);

    Chorus::Settings& chorusSettings = effectSettings.chorus;
    chorusSettings.mode = (int) s[P::chorus];
    chorusSettings.depth = fx::round32 ((double) s[P::chorus_depth] * 16777216.0);

    TempoDelay::Settings& delaySettings = effectSettings.delay;
    delaySettings.on = s[P::dly_on] >= 0.5f;
    delaySettings.noteValue = (int) s[P::dly_time];
    delaySettings.feedback = s[P::dly_fb];
    delaySettings.mix = s[P::dly_mix];
    delaySettings.tone = s[P::dly_tone];
    delaySettings.pingPong = s[P::dly_ping] >= 0.5f;
    delaySettings.tempo = tempo;

    Reverb::Settings& reverbSettings = effectSettings.reverb;
    reverbSettings.on = s[P::rev_on] >= 0.5f;
    reverbSettings.mix = fx::round32 ((double) s[P::rev_mix] * 16777216.0);
    reverbSettings.size = s[P::rev_size];
    reverbSettings.damping = s[P::rev_damp];

    effectSettings.output.warmth = fx::warmthAmount (s[P::warmth]);
    effectSettings.output.master = OutputStage::masterGain (s[P::master]);
}

void SynthEngine::renderChunk (float* left, float* right, int count) noexcept
{
    smoothParameters (count);
    buildBlockParams();

    // The global LFO follows the song position only while transport plays and LFO sync is on;
    // otherwise it runs freely at its own increment.
    if (blockParams.lfoMode == lfo::global && transportPlaying && smoothed[P::lfo_sync] >= 0.5f)
        globalLfo.syncTo (songPosition, lfo::beatsPerCycle ((int) smoothed[P::lfo_div]));
    globalLfo.fill (blockParams.lfoWave, blockParams.lfoIncrement, count);

    if (takesIdleWay ([this] { return decimatorsHoldSilence() && ! anyVoiceActive(); }))
    {
        // No voice adds to the mix and the decimators hold only zeros: they would give zeros and stay so.
        for (int i = 0; i < count; ++i)
            baseL[i] = baseR[i] = 0;
    }
    else
    {
        // The voices add into the mix buffers, which hold factor × count samples and must start at
        // zero.
        const int osCount = factor * count;
        for (int i = 0; i < osCount; ++i)
            mixL[i] = mixR[i] = 0;

        renderVoices (count);

        if (factor == 4)
        {
            // At factor 4 the mix is first halved to 2 × count samples, then halved again to the
            // host rate.
            decimate4to2.process (mixL, mixR, midL, midR, 2 * count);
            decimate2to1.process (midL, midR, baseL, baseR, count);
        }
        else
        {
            decimate2to1.process (mixL, mixR, baseL, baseR, count);
        }

        for (int i = 0; i < count; ++i)
        {
            baseL[i] = (int32_t) fx::mulQ24 (baseL[i], kBaseScale);
            baseR[i] = (int32_t) fx::mulQ24 (baseR[i], kBaseScale);
        }
    }

    // The effects and the output stage, each in place on the chunk with its settings.
    effectSettings.chorus.hiss = chorusNoise.load (std::memory_order_relaxed);
    // The effects run on every chunk, even silent ones, so their tails and glides go on.
    chorus.process (baseL, baseR, count, effectSettings.chorus);
    delay.process (baseL, baseR, count, effectSettings.delay);
    reverb.process (baseL, baseR, count, effectSettings.reverb);
    output.process (baseL, baseR, count, effectSettings.output);

    OutputStage::toFloat (baseL, left, count);
    OutputStage::toFloat (baseR, right, count);
}

void SynthEngine::startVoiceChunk (Voice& v) noexcept
{
    const BlockParams& bp = blockParams;
    applyTolerance (v, bp.toleranceAmount);
    // Tolerance is applied first, because the envelope coefficients read the voice's envelope
    // tolerance.
    setEnvelopeCoefficients (v.env1, bp.envCoefTable, bp.envCoefSize, bp.e1Times, bp.e1key, v.pitch, v.envTolerance);
    setEnvelopeCoefficients (v.env2, bp.envCoefTable, bp.envCoefSize, bp.e2Times, bp.e2key, v.pitch, v.envTolerance);
    setGateEnvelopeCoefficients (v.gateEnv, bp.envCoefTable, bp.envCoefSize);
    voiceChunkStart (v, bp);
    // The note's own expression: its channel's bend, pressure and timbre (MPE), its key's pressure.
    if (mpe || expression.getAmounts().polyPressureDepth != 0)
    {
        // The offsets are added on top of what the chunk start set, and the gain scales the
        // velocity gain.
        const NoteExpression::Offsets o = expression.offsetsFor (v.note, v.channel, mpe, zones);
        v.pitchOffset += o.pitch;
        v.cutoffOffset += o.cutoff;
        v.velocityGain = (int32_t) fx::mulQ24 (v.velocityGain, o.gain);
    }
}

void SynthEngine::endVoiceChunk (Voice& v) noexcept
{
    // The envelope that shapes the amplitude decides when the voice ends: the gate envelope when
    // the amp follows the gate, else envelope 2.
    const Envelope& amp = blockParams.ampFollowsGate ? v.gateEnv : v.env2;
    // A voice is freed only once its gate is closed and that envelope has gone idle; zeroing the
    // gain keeps a freed slot silent.
    if (! v.gate && amp.stage == Envelope::idle)
    {
        v.active = 0;
        v.ampGain = 0;
    }
}

void SynthEngine::renderVoices (int count) noexcept
{
    // The active voices in groups: each group's output pass runs its voices side by side.
    Voice* group[kVoiceGroup];
    int n = 0;
    auto flush = [&]
    {
        // Every voice in the group gets its chunk parameters before the shared pass, and its end
        // check after it.
        for (int j = 0; j < n; ++j)
            startVoiceChunk (*group[j]);
        renderVoiceGroup (group, n, voiceScratch, blockParams, mixL, mixR, count);
        for (int j = 0; j < n; ++j)
            endVoiceChunk (*group[j]);
        n = 0;
    };
    for (Voice& v : voices)
    {
        if (! v.active)
            continue;
        group[n++] = &v;
        if (n == kVoiceGroup)
            flush();
    }
    // The last group may be partial; it is flushed with its own count.
    if (n > 0)
        flush();
}
