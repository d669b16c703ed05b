// The sounds of the workloads and the session that renders straight through the engine.
#include "Workloads.h"

#include "ParamTable.h"
#include "SynthEngine.h"

namespace bench
{
namespace
{
// Workload 6 shares workload 1's sound and chord and differs only in letting the note die away
// before timing.
constexpr int kIdleWorkload = 6;
} // namespace

const std::vector<WorkloadInfo>& workloads()
{
    // Built once on first use; each row gives number, name, nominal voices, oversampling factor
    // and whether it goes through the processor callback.
    static const std::vector<WorkloadInfo> table = {
        { 1, "1 voice, default sound, HIGH (4x)", 1, 4, false },
        { 2, "16 voices, full voice, HIGH (4x), effects off", 16, 4, false },
        { 3, "64 voices (16 notes x unison 4), HIGH (4x), chorus, delay, reverb", 64, 4, false },
        { 4, "64 voices (16 notes x unison 4), ECO (2x), chorus, delay, reverb", 64, 2, false },
        { 5, "processor callback: workload 3 with a MIDI event every 100 samples", 64, 4, true },
        { 6, "idle instance: the default sound, its note's tail died away, HIGH (4x); per host sample", 1, 4, false },
    };
    return table;
}

std::vector<float> soundOf (int workload)
{
    // Every parameter starts at its default.
    std::vector<float> p ((size_t) kNumParams);
    for (int i = 0; i < kNumParams; ++i)
        p[(size_t) i] = kParams[i].def;
    // Workloads 1 and 6 use the defaults unchanged.
    if (workload == 1 || workload == kIdleWorkload)
        return p;

    // Both DCOs (DCO-2 a detuned pulse), sub, noise, PWM, resonance and drive up; sixteen-note polyphony.
    p[P::poly] = 16;
    p[P::mix_d2] = 0.7f;
    p[P::d2_wave] = 1;
    p[P::d2_fine] = 7;
    p[P::mix_sub] = 0.5f;
    p[P::mix_noise] = 0.2f;
    p[P::pw] = 0.3f;
    p[P::pwm] = 0.4f;
    p[P::vcf_res] = 0.7f;
    p[P::vcf_drive] = 0.8f;
    // Every number other than 1, 2 and 6, including 3, 4 and 5, goes on to unison and effects.
    // Workload 4 differs from 3 only in the oversampling that its table row gives.
    if (workload == 2)
    {
        p[P::chorus] = 0;
        p[P::dly_on] = 0;
        p[P::rev_on] = 0;
        p[P::warmth] = 0;
        return p;
    }

    // Four stacked voices per note, chorus I, delay and reverb on.
    p[P::unison] = 4;
    p[P::chorus] = 1;
    p[P::dly_on] = 1;
    p[P::rev_on] = 1;
    return p;
}

std::vector<int> chordOf (int workload)
{
    if (workload == 1 || workload == kIdleWorkload)
        return { 60 };
    std::vector<int> notes;
    // Sixteen notes, a minor third apart, from 36 up to 36 + 3 × 15 = 81.
    for (int k = 0; k < 16; ++k)
        notes.push_back (36 + 3 * k);
    return notes;
}

namespace
{
int oversamplingOf (int workload)
{
    // Numbers missing from the table get 4x oversampling.
    for (const auto& w : workloads())
        if (w.number == workload)
            return w.oversampling;
    return 4;
}

class EngineSession : public Session
{
public:
    // Parameters and oversampling are set before prepare, and the chord is started only after it.
    explicit EngineSession (int workload)
    {
        const std::vector<float> sound = soundOf (workload);
        engine->setParameters (sound.data());
        engine->setOversampling (oversamplingOf (workload));
        engine->prepare (kRate);
        engine->setTransport (120.0, 0.0, false);
        for (int note : chordOf (workload))
            engine->noteOn (note, kVelocity);
        if (workload == kIdleWorkload)
        {
            // A second of the note and six of its tail, untimed: the timed render then goes on in silence.
            renderUntimed (kRate);
            for (int note : chordOf (workload))
                engine->noteOff (note);
            renderUntimed (6 * kRate);
        }
    }

    void render (long long samples, uint64_t* digest) override
    {
        while (samples > 0)
        {
            // The last block may be shorter: 480000 samples are 937 full blocks and one of 256.
            const int n = samples < kBlock ? (int) samples : kBlock;
            engine->render (left, right, n);
            if (digest != nullptr)
                foldDigest (*digest, left, right, n);
            samples -= n;
        }
    }

    // The count the engine reports, used for the benchmark's end-of-run voice report.
    int activeVoices() const override { return engine->countActiveVoices(); }

private:
    std::unique_ptr<SynthEngine> engine = std::make_unique<SynthEngine>();
    // Buffers of one host block, reused for every render.
    float left[kBlock] {}, right[kBlock] {};

    void renderUntimed (int samples)
    {
        // Always renders whole blocks, rounding up: 48000 samples become 94 blocks, that is 48128
        // samples.
        for (int done = 0; done < samples; done += kBlock)
            engine->render (left, right, kBlock);
    }
};
} // namespace

std::unique_ptr<Session> makeEngineSession (int workload)
{
    return std::make_unique<EngineSession> (workload);
}
} // namespace bench
