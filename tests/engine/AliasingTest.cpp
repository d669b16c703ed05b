// A high saw rendered by the engine carries far less aliasing than a naive saw of the same pitch.
#include "ParamTable.h"
#include "SynthEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
constexpr double kPi = 3.14159265358979323846;

// Power below the fundamental (where a saw has no harmonics, only aliases) relative to the total power,
// in dB, from a Hann-windowed DFT on a 10 Hz grid.
double aliasRatioDb (const std::vector<double>& x, double fundamental)
{
    const size_t n = x.size();
    std::vector<double> w (n);
    double total = 0.0;
    for (size_t i = 0; i < n; ++i)
    {
        w[i] = x[i] * (0.5 - 0.5 * std::cos (2.0 * kPi * (double) i / (double) (n - 1)));
        total += w[i] * w[i];
    }
    double below = 0.0;
    for (double f = 100.0; f < fundamental - 200.0; f += 10.0)
    {
        double re = 0.0, im = 0.0;
        const double step = 2.0 * kPi * f / kRate;
        for (size_t i = 0; i < n; ++i)
        {
            re += w[i] * std::cos (step * (double) i);
            im += w[i] * std::sin (step * (double) i);
        }
        // 10 Hz grid spacing over a bin width of rate / n: scale the sum of bin powers to a power.
        below += (re * re + im * im) * 2.0 / (double) n * (10.0 / (kRate / (double) n));
    }
    return 10.0 * std::log10 (below / total);
}

std::vector<double> renderEngineSaw (int note, int oversampling)
{
    SynthEngine engine;
    float values[kNumParams];
    for (int i = 0; i < kNumParams; ++i)
        values[i] = kParams[i].def;
    values[P::vcf_freq] = 1.0f;
    values[P::vcf_env] = 0.0f;
    values[P::vcf_key] = 0.0f;
    values[P::vcf_drive] = 0.0f;
    values[P::drift] = 0.0f;
    values[P::variance] = 0.0f;
    values[P::chorus] = 0.0f;
    values[P::warmth] = 0.0f;
    values[P::e2_s] = 1.0f;
    values[P::master] = 0.5f;
    engine.setParameters (values);
    engine.setOversampling (oversampling);
    engine.prepare (kRate);
    engine.noteOn (note, 1.0f);

    const int skip = 4800, length = 8192;
    std::vector<float> l ((size_t) (skip + length)), r ((size_t) (skip + length));
    for (int pos = 0; pos < skip + length; pos += 32)
        engine.render (l.data() + pos, r.data() + pos, std::min (32, skip + length - pos));
    return std::vector<double> (l.begin() + skip, l.end());
}

std::vector<double> naiveSaw (double frequency, int length)
{
    std::vector<double> x ((size_t) length);
    double phase = 0.0;
    for (auto& s : x)
    {
        s = 2.0 * phase - 1.0;
        phase += frequency / kRate;
        phase -= std::floor (phase);
    }
    return x;
}
} // namespace

TEST (Aliasing, HighSawStaysFarBelowANaiveSaw)
{
    const int note = 103; // G7, about 3136 Hz: its aliases fall below the fundamental
    const double f = 440.0 * std::pow (2.0, (note - 69) / 12.0);
    const double naive = aliasRatioDb (naiveSaw (f, 8192), f);
    const double high = aliasRatioDb (renderEngineSaw (note, 4), f);
    const double eco = aliasRatioDb (renderEngineSaw (note, 2), f);
    EXPECT_GT (naive, -45.0); // the measure sees a naive saw's aliasing
    EXPECT_LT (high, naive - 20.0) << "HIGH " << high << " dB, naive " << naive << " dB";
    EXPECT_LT (eco, naive - 15.0) << "ECO " << eco << " dB, naive " << naive << " dB";
    std::printf ("alias power below the fundamental: naive %.1f dB, HIGH %.1f dB, ECO %.1f dB\n", naive, high, eco);
}
