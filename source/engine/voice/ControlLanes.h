#pragma once
// The control pass of the chunk render written over a lane type (Lanes.h): the control step of N voices
// at once (envelopes, LFO, portamento, drift, then the pitch increments, pulse width, DCO-2 level, cutoff
// coefficient and amplifier gains), followed by the noise draws of the step's sub-samples. Each lane forms
// exactly the values voiceStep, controlStep and drawNoise form for its voice, in the same order of random
// draws; what happens rarely (new drift targets, the LFO delay's ramp) runs lane by lane in the plain code.
// It runs where the control scope holds (VectorScope.h): there the one-poles' differences and the factors of
// the pitch, cutoff and gain products fit 32 bits, so each product is one multiply of the lanes' low halves.
// Included only by the files of the vector forms, between the target pragmas of their instruction set.

#include "dsp/DspTables.h"
#include "dsp/Lfo.h"
#include "vector/Lanes.h"
#include "voice/BlockParams.h"
#include "voice/Drift.h"
#include "voice/Envelope.h"
#include "voice/Oscillator.h"
#include "voice/Voice.h"
#include "voice/VoiceControl.h"
#include "voice/VoiceRender.h"

#include <cstdint>

namespace controllanes
{
namespace
{
constexpr int64_t kLow32 = 0xffffffffll;

// The helpers of the plain code, over lanes.
template <class L>
struct Ops : L
{
    using V = typename L::V;
    using M = typename L::M;
    using L::add;
    using L::andv;
    using L::gt;
    using L::lt;
    using L::mul;
    using L::select;
    using L::sext32;
    using L::splat;
    using L::sub;

    // (a × b) >> 24 of lanes holding 32-bit values; mulLow24 leaves only its low 32 bits (the high halves are
    // scratch), for products that are taken to 32 bits or feed a multiply.
    static V mulQ24 (V a, V b) { return L::template sra<24> (mul (a, b)); }
    static V mulLow24 (V a, V b) { return L::template srl<24> (mul (a, b)); }
    static V clamp (V v, int64_t low, int64_t high) { return L::minv (L::maxv (v, splat (low)), splat (high)); }

    // fx::onePole: s += (x − s) × c >> 30, kept to 32 bits. Within the control scope (VectorScope.h) x − s fits
    // 32 bits, and of the shifted product only the low 32 bits count.
    static V onePole (V s, V x, V c) { return sext32 (add (s, L::template srl<30> (mul (sub (x, s), c)))); }

    // fx::xorshift32 of states held as unsigned 32-bit values (the high halves stay zero); returns the new
    // state.
    static V xorshift (V& x)
    {
        x = L::xorv (x, L::template shl32<13> (x));
        x = L::xorv (x, L::template srl32<17> (x));
        x = L::xorv (x, L::template shl32<5> (x));
        return x;
    }
    // The draw read as a signed 32-bit value, shifted arithmetically by s.
    template <int s>
    static V drawShifted (V r)
    {
        return L::template sextShift<s> (r);
    }
};

// One envelope of N voices.
template <class L>
struct EnvelopeLanes
{
    using V = typename L::V;
    V stage, level, attack, decay, release, sustain;

    static EnvelopeLanes from (Voice* const* voices, int count, Envelope Voice::*which) noexcept
    {
        auto field = [&] (int32_t Envelope::*f)
        { return lanes::fromRecords<L> (voices, count, [&] (const Voice& v) { return (v.*which).*f; }); };
        return { field (&Envelope::stage),     field (&Envelope::level),       field (&Envelope::attackCoef),
                 field (&Envelope::decayCoef), field (&Envelope::releaseCoef), field (&Envelope::sustain) };
    }

    void to (Voice* const* voices, int count, Envelope Voice::*which) const noexcept
    {
        const lanes::Unpacked<L> s (stage), l (level);
        for (int j = 0; j < count; ++j)
        {
            (voices[j]->*which).stage = (int32_t) s[j];
            (voices[j]->*which).level = (int32_t) l[j];
        }
    }

    // Envelope::step: returns the output (Q24).
    V step() noexcept
    {
        using O = Ops<L>;
        const auto isAttack = L::eq (stage, O::splat (Envelope::attack));
        const auto isDecay = L::eq (stage, O::splat (Envelope::decaySustain));
        const auto isRelease = L::eq (stage, O::splat (Envelope::releasing));
        const V target =
            O::select (isAttack, O::splat (Envelope::kAttackTarget), O::select (isDecay, sustain, L::zero()));
        // An idle envelope moves by a zero coefficient: not at all.
        const V coef =
            O::select (isAttack, attack, O::select (isDecay, decay, O::select (isRelease, release, L::zero())));
        level = O::onePole (level, target, coef);
        const auto attacked = L::andm (isAttack, O::gt (level, O::splat (0x3fffffff)));
        stage = O::select (attacked, O::splat (Envelope::decaySustain), stage);
        level = O::select (attacked, O::splat (fx::kOneQ30), level);
        const auto released = L::andm (isRelease, O::lt (level, O::splat (Envelope::kReleaseFloor)));
        stage = O::select (released, O::splat (Envelope::idle), stage);
        level = O::select (released, L::zero(), level);
        return L::template sra<6> (level);
    }
};

// Everything of N voices the control steps of a chunk read and move.
template <class L>
struct ControlLanes
{
    using O = Ops<L>;
    using V = typename L::V;
    using M = typename L::M;

    Voice* const* voices;
    int count; // voices in the lanes (1 … N)
    M active;

    EnvelopeLanes<L> env1, env2, gate;
    V sinceTrigger, lfoPhase, lfoHeld, random, pitch, targetPitch;
    V driftSlow[3], driftTarget[3], jitter, driftCountdown;
    V unisonDetune, pitchOffset, cutoffOffset, pwTolerance;
    V pitchEnvVelocity, mixEnvVelocity, filterEnvVelocity, velocityGain, unisonGain, levelTrim, ampGain;

    // The values of the present step.
    V env1Out, env2Out, gateOut, lfoRaw, lfoDelayed, commonDrift, dco1Drift, dco2Drift;
    V inc1, inc2, pwThreshold, dco2Level, cutoffCoef, ampTarget;

    template <class Get>
    V field (Get get, int64_t fill = 0) const noexcept
    {
        return lanes::fromRecords<L> (voices, count, get, fill);
    }

    ControlLanes (Voice* const* v, int n) noexcept : voices (v), count (n), active (L::firstLanes (n))
    {
        env1 = EnvelopeLanes<L>::from (voices, count, &Voice::env1);
        env2 = EnvelopeLanes<L>::from (voices, count, &Voice::env2);
        gate = EnvelopeLanes<L>::from (voices, count, &Voice::gateEnv);
        sinceTrigger = field ([] (const Voice& x) { return x.samplesSinceTrigger; });
        lfoPhase = field ([] (const Voice& x) { return x.lfoPhase; });
        lfoHeld = field ([] (const Voice& x) { return x.lfoHeld; });
        random = field ([] (const Voice& x) { return x.random; });
        pitch = field ([] (const Voice& x) { return x.pitch; });
        targetPitch = field ([] (const Voice& x) { return x.targetPitch; });
        for (int i = 0; i < 3; ++i)
        {
            driftSlow[i] = field ([i] (const Voice& x) { return x.driftSlow[i]; });
            driftTarget[i] = field ([i] (const Voice& x) { return x.driftTarget[i]; });
        }
        jitter = field ([] (const Voice& x) { return x.jitter; });
        // Lanes without a voice never come to new drift targets.
        driftCountdown = field ([] (const Voice& x) { return x.driftCountdown; }, INT32_MAX);
        unisonDetune = field ([] (const Voice& x) { return x.unisonDetune; });
        pitchOffset = field ([] (const Voice& x) { return x.pitchOffset; });
        cutoffOffset = field ([] (const Voice& x) { return x.cutoffOffset; });
        pwTolerance = field ([] (const Voice& x) { return x.pwTolerance; });
        pitchEnvVelocity = field ([] (const Voice& x) { return x.pitchEnvVelocity; });
        mixEnvVelocity = field ([] (const Voice& x) { return x.mixEnvVelocity; });
        filterEnvVelocity = field ([] (const Voice& x) { return x.filterEnvVelocity; });
        velocityGain = field ([] (const Voice& x) { return x.velocityGain; });
        unisonGain = field ([] (const Voice& x) { return x.unisonGain; });
        levelTrim = field ([] (const Voice& x) { return x.levelTrim; });
        ampGain = field ([] (const Voice& x) { return x.ampGain; });
        env1Out = field ([] (const Voice& x) { return x.env1Out; });
        env2Out = field ([] (const Voice& x) { return x.env2Out; });
        gateOut = field ([] (const Voice& x) { return x.gateOut; });
        lfoRaw = field ([] (const Voice& x) { return x.lfoRaw; });
        lfoDelayed = field ([] (const Voice& x) { return x.lfoDelayed; });
        commonDrift = field ([] (const Voice& x) { return x.commonDrift; });
        dco1Drift = field ([] (const Voice& x) { return x.dco1Drift; });
        dco2Drift = field ([] (const Voice& x) { return x.dco2Drift; });
        inc1 = field ([] (const Voice& x) { return x.inc1; });
        inc2 = field ([] (const Voice& x) { return x.inc2; });
        pwThreshold = field ([] (const Voice& x) { return x.pwThreshold; });
        dco2Level = field ([] (const Voice& x) { return x.dco2Level; });
        cutoffCoef = field ([] (const Voice& x) { return x.cutoffCoef; });
        ampTarget = field ([] (const Voice& x) { return x.ampTarget; });
    }

    // The voices' records take back what the steps moved and the values of the last step.
    void store() const noexcept
    {
        env1.to (voices, count, &Voice::env1);
        env2.to (voices, count, &Voice::env2);
        gate.to (voices, count, &Voice::gateEnv);
        using U = lanes::Unpacked<L>;
        const U since (sinceTrigger), phase (lfoPhase), held (lfoHeld), rnd (random), p (pitch);
        const U s0 (driftSlow[0]), s1 (driftSlow[1]), s2 (driftSlow[2]), j (jitter), countdown (driftCountdown);
        const U t0 (driftTarget[0]), t1 (driftTarget[1]), t2 (driftTarget[2]);
        const U e1 (env1Out), e2 (env2Out), g (gateOut), raw (lfoRaw), del (lfoDelayed);
        const U cd (commonDrift), d1 (dco1Drift), d2 (dco2Drift), i1 (inc1), i2 (inc2), pw (pwThreshold);
        const U lvl (dco2Level), cut (cutoffCoef), amp (ampTarget), gain (ampGain);
        for (int b = 0; b < count; ++b)
        {
            Voice& v = *voices[b];
            v.samplesSinceTrigger = (int32_t) since[b];
            v.lfoPhase = (uint32_t) phase[b];
            v.lfoHeld = (int32_t) held[b];
            v.random = (uint32_t) rnd[b];
            v.pitch = (int32_t) p[b];
            v.driftSlow[0] = (int32_t) s0[b];
            v.driftSlow[1] = (int32_t) s1[b];
            v.driftSlow[2] = (int32_t) s2[b];
            v.jitter = (int32_t) j[b];
            v.driftCountdown = (int32_t) countdown[b];
            v.driftTarget[0] = (int32_t) t0[b];
            v.driftTarget[1] = (int32_t) t1[b];
            v.driftTarget[2] = (int32_t) t2[b];
            v.env1Out = (int32_t) e1[b];
            v.env2Out = (int32_t) e2[b];
            v.gateOut = (int32_t) g[b];
            v.lfoRaw = (int32_t) raw[b];
            v.lfoDelayed = (int32_t) del[b];
            v.commonDrift = (int32_t) cd[b];
            v.dco1Drift = (int32_t) d1[b];
            v.dco2Drift = (int32_t) d2[b];
            v.inc1 = (uint32_t) i1[b];
            v.inc2 = (uint32_t) i2[b];
            v.pwThreshold = (uint32_t) pw[b];
            v.dco2Level = (int32_t) lvl[b];
            v.cutoffCoef = (int32_t) cut[b];
            v.ampTarget = (int32_t) amp[b];
            v.ampGain = (int32_t) gain[b];
        }
    }

    V pick (int source) const noexcept { return source == 1 ? env2Out : env1Out; }

    // lfo::value of the voices' own LFOs.
    V lfoValue (int wave) const noexcept
    {
        const V half = O::splat (0x80000000ll);
        switch (wave)
        {
            case lfo::tri:
            {
                const V p = L::template srl<6> (lfoPhase);
                return O::select (O::lt (lfoPhase, half), O::sub (p, O::splat (1 << 24)),
                                  O::sub (O::splat (3 << 24), p));
            }
            case lfo::sine:
            {
                const int32_t* t = dspTables.sineTable;
                const V k = L::template srl<22> (lfoPhase);
                const V pair = L::gatherPairs (t, k);
                const V t0 = O::sext32 (pair), t1 = L::template sra<32> (pair);
                const V fraction = O::andv (L::template srl<6> (lfoPhase), O::splat (0xffff));
                return O::sext32 (O::add (t0, L::template sra<16> (O::mul (fraction, O::sub (t1, t0)))));
            }
            case lfo::square: return O::select (O::lt (lfoPhase, half), O::splat (1 << 24), O::splat (-(1 << 24)));
            case lfo::sawUp: return O::sub (L::template srl<7> (lfoPhase), O::splat (1 << 24));
            case lfo::sawDown: return O::sub (O::splat (1 << 24), L::template srl<7> (lfoPhase));
            case lfo::random: return lfoHeld;
            default: return L::zero();
        }
    }

    // lfo::delayed; the lanes on the delay's ramp divide lane by lane.
    V lfoDelay (V value, int32_t delaySamples) const noexcept
    {
        if (delaySamples < 1)
            return value;
        const int64_t h = delaySamples >> 1;
        const V delayedValue = O::select (O::gt (sinceTrigger, O::splat (h)), value, L::zero());
        if (! L::any (L::andm (active, O::lt (sinceTrigger, O::splat (2 * h)))))
            return delayedValue;
        const lanes::Unpacked<L> values (value), since (sinceTrigger);
        alignas (64) int64_t out[L::N];
        for (int j = 0; j < L::N; ++j)
            out[j] = lfo::delayed ((int32_t) values[j], (int32_t) since[j], delaySamples);
        return L::load64 (out);
    }

    // The drift's new targets, for the lanes whose countdown ran out, in the plain code.
    void newDriftTargets (M due, const BlockParams& bp) noexcept
    {
        const lanes::Unpacked<L> rnd (random), countdown (driftCountdown);
        const lanes::Unpacked<L> t0 (driftTarget[0]), t1 (driftTarget[1]), t2 (driftTarget[2]);
        alignas (64) int64_t r[L::N], c[L::N], t[3][L::N];
        for (int j = 0; j < L::N; ++j)
        {
            uint32_t state = (uint32_t) rnd[j];
            int32_t next = (int32_t) countdown[j];
            int32_t targets[3] = { (int32_t) t0[j], (int32_t) t1[j], (int32_t) t2[j] };
            if (L::lane (due, j))
            {
                const uint32_t r1 = fx::xorshift32 (state);
                next = (int32_t) ((bp.rate >> 2) + ((((int64_t) (r1 >> 16)) * bp.rate) >> 16));
                for (int i = 0; i < 3; ++i)
                    targets[i] = fx::drawToQ24 (fx::xorshift32 (state));
            }
            r[j] = state;
            c[j] = next;
            for (int i = 0; i < 3; ++i)
                t[i][j] = targets[i];
        }
        random = L::load64 (r);
        driftCountdown = L::load64 (c);
        for (int i = 0; i < 3; ++i)
            driftTarget[i] = L::load64 (t[i]);
    }

    // driftStep.
    void drift (const BlockParams& bp, int32_t slowCoef, int32_t jitterCoef) noexcept
    {
        driftCountdown = O::sext32 (O::sub (driftCountdown, O::splat (1)));
        const M due = L::andm (active, O::lt (driftCountdown, O::splat (1)));
        if (L::any (due))
            newDriftTargets (due, bp);
        for (int i = 0; i < 3; ++i)
            driftSlow[i] = O::onePole (driftSlow[i], driftTarget[i], O::splat (slowCoef));
        const V r5 = O::xorshift (random);
        jitter = O::onePole (jitter, O::template drawShifted<7> (r5), O::splat (jitterCoef));

        // Within the control scope the wander and the slow values' shares fit 32 bits (only the low halves of
        // their products count), and (D × w >> 24) >> 8 is D × w >> 32, which fits them too.
        const V D = O::splat (bp.driftAmount);
        const V wander =
            O::add (O::mulLow24 (driftSlow[0], O::splat (1006633)), O::mulLow24 (jitter, O::splat (335544)));
        commonDrift = L::template sra<32> (O::mul (D, wander));
        dco1Drift = L::template sra<32> (O::mul (D, O::mulLow24 (driftSlow[1], O::splat (1174405))));
        dco2Drift = L::template sra<32> (O::mul (D, O::mulLow24 (driftSlow[2], O::splat (1174405))));
    }

    // pitchToIncrement of the pitch sums (as 32-bit values); the base increment must lie below 2^40.
    static V increment (V pitchSum, int64_t baseIncrement) noexcept
    {
        // b = (pitch − 69 × 65536) / 12, truncated toward zero: |x| / 4 / 3 with the sign put back, the
        // division by 3 as the exact multiply-and-shift of 32-bit values.
        const V x = O::sub (O::sext32 (pitchSum), O::splat (69 * 65536));
        const auto negative = O::lt (x, L::zero());
        const V magnitude = O::select (negative, O::sub (L::zero(), x), x);
        const V third = L::template srl<33> (L::mulU (L::template srl<2> (magnitude), O::splat (0xaaaaaaabll)));
        const V b = O::select (negative, O::sub (L::zero(), third), third);
        const V o = L::template sra<16> (b);
        const V f = O::andv (b, O::splat (0xffff));
        const V i = L::template srl<4> (f);
        const uint32_t* table = dspTables.expTable;
        const V pair = L::gatherPairs ((const int32_t*) table, i);
        const V e0 = O::andv (pair, O::splat (kLow32)), e1 = L::template srl<32> (pair);
        const V step =
            O::andv (L::template sra<4> (O::mul (O::sub (e1, e0), O::andv (f, O::splat (15)))), O::splat (kLow32));
        const V m = O::andv (O::add (e0, step), O::splat (kLow32));
        V r = L::mulU (m, O::splat (baseIncrement >> 8));
        const V up = O::select (O::gt (o, O::splat (5)), O::splat (5), L::maxv (o, L::zero()));
        const V down = L::maxv (O::sub (L::zero(), o), L::zero());
        r = L::sllv (L::srlv (r, down), up);
        r = L::template srl<30> (r);
        r = O::clamp (r, kMinIncrement, kMaxIncrement);
        return O::select (O::lt (o, O::splat (-40)), O::splat (kMinIncrement), r);
    }

    // cutoffCoefficient.
    static V cutoffCoefficient (V c, const int32_t* table, int size) noexcept
    {
        const V k = O::clamp (L::template sra<8> (c), 0, 38400);
        const V j = L::template srl<4> (k);
        // Entries j and j + 1 as one pair; at the table's end the pair before it, whose second entry is the last.
        const V last = O::splat (size - 1);
        const V pair = L::gatherPairs (table, L::minv (j, O::splat (size - 2)));
        const V t0 = O::sext32 (pair), t1 = L::template sra<32> (pair);
        const V between = O::add (t0, L::template sra<4> (O::mul (O::andv (k, O::splat (15)), O::sub (t1, t0))));
        return O::sext32 (O::select (O::lt (j, last), between, t1));
    }

    // voiceStep of step k, without the gains, and the noise of its sub-samples into the rows from noiseRows
    // (noiseStride apart).
    void step (const BlockParams& bp, const VoiceStepContext& x, int k, int32_t* noiseRows, int noiseStride) noexcept
    {
        env1Out = env1.step();
        env2Out = env2.step();
        gateOut = gate.step();
        sinceTrigger =
            O::select (O::lt (sinceTrigger, O::splat (INT32_MAX)), O::add (sinceTrigger, O::splat (1)), sinceTrigger);

        V value;
        if (x.ownLfo)
        {
            // lfo::advance: a new held value on each wrap.
            const V increment = O::splat (bp.lfoIncrement);
            lfoPhase = O::andv (O::add (lfoPhase, increment), O::splat (kLow32));
            const auto wrapped = O::lt (lfoPhase, increment);
            V drawn = random;
            O::xorshift (drawn);
            random = O::select (wrapped, drawn, random);
            lfoHeld = O::select (wrapped, O::template drawShifted<7> (drawn), lfoHeld);
            value = lfoValue (bp.lfoWave);
        }
        else
        {
            value = O::splat (bp.globalLfo[k]);
        }
        lfoRaw = value;
        lfoDelayed = lfoDelay (value, bp.lfoDelay);

        // portamento::step
        if (bp.glideRate == 0)
        {
            pitch = O::onePole (pitch, targetPitch, O::splat (bp.glideCoef));
        }
        else
        {
            const V rate = O::splat (bp.glideRate);
            const V d = O::sext32 (O::sub (targetPitch, pitch));
            const V toward = O::select (
                O::gt (d, rate), O::add (pitch, rate),
                O::select (O::lt (d, O::splat (-(int64_t) bp.glideRate)), O::sub (pitch, rate), targetPitch));
            pitch = O::sext32 (toward);
        }
        drift (bp, x.slowCoef, x.jitterCoef);
        // The noise of the step's sub-samples draws from the random state right after the drift, as drawNoise
        // does after voiceStep; drawn before the control values, its chain of draws overlaps them.
        noise (bp.levelNoise, bp.factor, noiseRows, noiseStride);
        controlValues (bp);
    }

    // voiceControlStep.
    void controlValues (const BlockParams& bp) noexcept
    {
        const V env = O::mulQ24 (pick (bp.pitchEnvSource), pitchEnvVelocity);
        const V base = O::add (O::add (O::add (pitch, O::splat (bp.bend)), O::add (unisonDetune, pitchOffset)),
                               O::add (commonDrift, O::mulQ24 (lfoRaw, O::splat (bp.vibratoDepth))));
        const V pitch1 = O::add (
            O::add (O::add (base, O::splat (bp.dco1Offset)), O::mulQ24 (lfoDelayed, O::splat (bp.dco1LfoDepth))),
            O::add (O::mulQ24 (env, O::splat (bp.dco1EnvDepth)), dco1Drift));
        const V pitch2 = O::add (
            O::add (O::add (base, O::splat (bp.dco2Offset)), O::mulQ24 (lfoDelayed, O::splat (bp.dco2LfoDepth))),
            O::add (O::mulQ24 (env, O::splat (bp.dco2EnvDepth)), dco2Drift));
        inc1 = increment (pitch1, bp.baseIncrement);
        inc2 = increment (pitch2, bp.baseIncrement);

        // Pulse width: the source, then pulseThreshold.
        V source;
        switch (bp.pwmSource)
        {
            case 0: source = O::add (L::template sra<1> (lfoDelayed), O::splat (0x800000)); break;
            case 1: source = O::splat (fx::kOneQ24); break;
            case 2: source = env1Out; break;
            default: source = env2Out; break;
        }
        const V width = O::clamp (
            O::add (O::add (O::mulQ24 (source, O::splat (bp.pwmDepth)), O::splat (bp.pulseWidth)), pwTolerance), 0,
            fx::kOneQ24);
        pwThreshold = O::andv (L::template shl<8> (O::sub (O::splat (0x800000), O::mulQ24 (width, O::splat (7801405)))),
                               O::splat (kLow32));

        // DCO-2 level.
        V m = O::add (O::mulQ24 (O::splat (bp.mixEnvAmount), pick (bp.mixEnvSource)), O::splat (bp.levelD2));
        m = O::clamp (m, 0, fx::kOneQ24);
        dco2Level = O::sext32 (O::mulQ24 (m, mixEnvVelocity));

        // Cutoff.
        const V filterEnv = O::mulQ24 (pick (bp.vcfEnvSource), filterEnvVelocity);
        V c = O::add (O::splat (bp.cutoff), O::mulQ24 (O::splat (bp.vcfEnvDepth), filterEnv));
        c = O::add (c, O::mulQ24 (lfoDelayed, O::splat (bp.vcfLfoDepth)));
        c = O::add (c, O::mulQ24 (O::splat (bp.keyFollow), O::sub (pitch, O::splat (36 * 65536))));
        c = O::add (c, O::add (O::splat (bp.bendToVcf), O::mulQ24 (lfoRaw, O::splat (bp.wheelToVcf))));
        c = O::add (c, O::add (cutoffOffset, L::template shl<2> (commonDrift)));
        cutoffCoef = cutoffCoefficient (c, bp.cutoffCoefTable, bp.cutoffCoefSize);

        // amplifierTarget.
        V a = O::mulQ24 (O::splat (bp.vcaLevel), bp.ampFollowsGate ? gateOut : env2Out);
        a = O::mulQ24 (a, velocityGain);
        a = O::mulQ24 (a, unisonGain);
        ampTarget = O::sext32 (O::mulQ24 (a, levelTrim));
    }

    // interpolatedGain of sub-sample m (1 … factor) of the step, in the lanes' low halves (for the rows). The
    // last sub-sample's is the target itself.
    V gainAt (int m, int factor) const noexcept
    {
        if (m == factor)
            return ampTarget;
        const V d = O::sub (ampTarget, ampGain);
        V dm = d;
        if (m == 2)
            dm = L::template shl<1> (d);
        else if (m == 3)
            dm = O::add (L::template shl<1> (d), d);
        // The division truncates toward zero; of the quotient only the low 32 bits count.
        const V rounded = O::select (O::lt (dm, L::zero()), O::add (dm, O::splat (factor - 1)), dm);
        const V q = factor == 4 ? L::template srl<2> (rounded) : L::template srl<1> (rounded);
        return O::add (ampGain, q);
    }

    // The noise of the step's sub-samples (noiseSources). Only the low 32 bits of each lane count here: the
    // draws, their difference (which fits them), the product's bits 24 to 55 and the sum are those of the
    // plain code's 32-bit values.
    void noise (int32_t levelNoise, int factor, int32_t* rows, int stride) noexcept
    {
        const V level = O::splat (levelNoise);
        for (int s = 0; s < factor; ++s)
        {
            V h = L::zero();
            if (levelNoise > 0)
            {
                const V r1 = O::xorshift (random);
                const V r2 = O::xorshift (random);
                const V d = L::sub32 (L::template sra32<7> (r1), L::template sra32<9> (r2));
                h = L::template srl<24> (O::mul (level, d));
            }
            const V r3 = O::xorshift (random);
            L::storeFirst (rows + s * stride, L::add32 (h, L::template sra32<21> (r3)), count);
        }
    }
};

// The control pass of up to N voices from voice j of the group (see controlPass in VoiceRender.cpp).
template <class L>
void controlBlock (Voice* const* voices, int count, const BlockParams& bp, GroupScratch& g, int j, int steps) noexcept
{
    const VoiceStepContext x (bp);
    const int factor = bp.factor;
    ControlLanes<L> c (voices, count);
    for (int k = 0; k < steps; ++k)
    {
        c.step (bp, x, k, g.noise (k * factor) + j, g.lanes);
        L::storeFirst ((int32_t*) g.inc1 (k) + j, c.inc1, count);
        L::storeFirst ((int32_t*) g.inc2 (k) + j, c.inc2, count);
        L::storeFirst ((int32_t*) g.pwThreshold (k) + j, c.pwThreshold, count);
        L::storeFirst (g.dco2Level (k) + j, c.dco2Level, count);
        L::storeFirst (g.cutoff (k) + j, c.cutoffCoef, count);
        for (int m = 1; m <= factor; ++m)
            L::storeFirst (g.gain (k * factor + m - 1) + j, c.gainAt (m, factor), count);
        c.ampGain = c.ampTarget;
    }
    c.store();
}

// The control pass of m voices, N at a time, where the control scope holds (VectorScope.h).
template <class L>
void controlPass (Voice* const* voices, int m, const BlockParams& bp, GroupScratch& g, int j, int steps) noexcept
{
    for (int b = 0; b < m; b += L::N)
        controlBlock<L> (voices + b, m - b < L::N ? m - b : L::N, bp, g, j + b, steps);
}
} // namespace
} // namespace controllanes
