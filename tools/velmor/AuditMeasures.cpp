/*
 * Computes the audit's signal measures from a stereo float signal: peak, DC offset, gated and
 * ungated K-weighted loudness, the low-band energy share and a frame-by-frame level curve.
 * Filtering runs through a small double-precision biquad whose coefficients come from kWeighting
 * or lowPass. Each measure builds fresh filters, so calls share no state. The dB measures report
 * silence as kSilentDb instead of taking a logarithm of zero, and lowBandShare reports it as 0.
 */
#include "AuditMeasures.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kPi = 3.14159265358979323846;

// A direct-form-I biquad in double precision.
struct Biquad
{
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    // The last two inputs and outputs. A filter copied before its first process call starts from
    // silence.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    double process (double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two K-weighting stages of BS.1770, designed for any rate from their analogue prototypes
// (at 48 kHz these give the coefficients the recommendation lists).
void kWeighting (double rate, Biquad& shelf, Biquad& highPass)
{
    {
        // Bilinear transform with k pre-warped by tan, so the shelf's corner lands on f0 at any
        // rate.
        const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
        const double k = std::tan (kPi * f0 / rate);
        const double vh = std::pow (10.0, gainDb / 20.0);
        const double vb = std::pow (vh, 0.4996667741545416);
        // Every coefficient is divided by a0, so process() can take the first denominator term as
        // 1.
        const double a0 = 1.0 + k / q + k * k;
        shelf.b0 = (vh + vb * k / q + k * k) / a0;
        shelf.b1 = 2.0 * (k * k - vh) / a0;
        shelf.b2 = (vh - vb * k / q + k * k) / a0;
        shelf.a1 = 2.0 * (k * k - 1.0) / a0;
        shelf.a2 = (1.0 - k / q + k * k) / a0;
    }
    {
        const double f0 = 38.13547087602444, q = 0.5003270373238773;
        const double k = std::tan (kPi * f0 / rate);
        const double a0 = 1.0 + k / q + k * k;
        // A double zero at DC; only the denominator depends on the rate.
        highPass.b0 = 1.0;
        highPass.b1 = -2.0;
        highPass.b2 = 1.0;
        highPass.a1 = 2.0 * (k * k - 1.0) / a0;
        highPass.a2 = (1.0 - k / q + k * k) / a0;
    }
}

// A second-order Butterworth-family low-pass section with quality q (bilinear transform).
Biquad lowPass (double rate, double f0, double q)
{
    // Example: at 48 kHz with f0 = 300 Hz, w is about 0.039 rad; alpha then sets the damping from
    // q.
    const double w = 2.0 * kPi * f0 / rate;
    const double alpha = std::sin (w) / (2.0 * q);
    const double c = std::cos (w);
    const double a0 = 1.0 + alpha;
    Biquad b;
    b.b0 = (1.0 - c) / 2.0 / a0;
    b.b1 = (1.0 - c) / a0;
    b.b2 = b.b0;
    b.a1 = -2.0 * c / a0;
    b.a2 = (1.0 - alpha) / a0;
    return b;
}

double toDb (double power)
{
    // Powers at or below 1e-20, which is -200 dB, read as silence, keeping log10 away from zero.
    return power > 1e-20 ? 10.0 * std::log10 (power) : kSilentDb;
}
} // namespace

double peakDb (const StereoSignal& s)
{
    // An empty or all-zero signal leaves the peak at 0 and returns kSilentDb. Example: a largest
    // sample of 0.5 gives about -6.02 dBFS.
    float peak = 0.0f;
    for (size_t i = 0; i < s.size(); ++i)
        peak = std::max (peak, std::max (std::abs (s.left[i]), std::abs (s.right[i])));
    return peak > 0.0f ? 20.0 * std::log10 ((double) peak) : kSilentDb;
}

double dcOffsetDb (const StereoSignal& s)
{
    if (s.size() == 0)
        return kSilentDb;
    double sumL = 0, sumR = 0;
    for (size_t i = 0; i < s.size(); ++i)
    {
        sumL += s.left[i];
        sumR += s.right[i];
    }
    // Example: channel sums of 48 and -96 over 48000 samples give a mean of 0.002, about -54 dBFS.
    const double mean = std::max (std::abs (sumL), std::abs (sumR)) / (double) s.size();
    return mean > 0.0 ? 20.0 * std::log10 (mean) : kSilentDb;
}

double integratedLoudness (const StereoSignal& s)
{
    Biquad shelfL, highL, shelfR, highR;
    kWeighting (s.rate, shelfL, highL);
    // Each channel needs its own filter state. The right-channel filters are copied before any
    // sample is processed, so they share the coefficients but start from zero.
    shelfR = shelfL;
    highR = highL;

    std::vector<double> power (s.size());
    for (size_t i = 0; i < s.size(); ++i)
    {
        const double l = highL.process (shelfL.process (s.left[i]));
        const double r = highR.process (shelfR.process (s.right[i]));
        power[i] = l * l + r * r;
    }

    // Example: at 48 kHz the block is 19200 samples and the step 4800. A 1 s signal yields windows
    // starting at 0, 4800, … 28800, which is 7 blocks. A signal shorter than one block gives none
    // and so reads as silent.
    const size_t block = (size_t) std::llround (0.4 * s.rate);
    const size_t step = block / 4;
    std::vector<double> blocks;
    if (block > 0 && s.size() >= block)
    {
        double sum = 0;
        for (size_t i = 0; i < block; ++i)
            sum += power[i];
        // A running sum: each step drops the samples leaving the window's front and adds those
        // entering at its back. A window that would run past the end is not taken.
        for (size_t start = 0;; start += step)
        {
            blocks.push_back (sum / (double) block);
            if (start + step + block > s.size())
                break;
            for (size_t i = start; i < start + step; ++i)
                sum -= power[i];
            for (size_t i = start + block; i < start + block + step; ++i)
                sum += power[i];
        }
    }

    const auto loudness = [] (double z) { return z > 0.0 ? -0.691 + 10.0 * std::log10 (z) : kSilentDb; };
    // Averages the mean squares of the blocks louder than gate, not their loudness values. Returns
    // how many passed; mean is 0 when none did.
    const auto gatedMean = [&] (double gate, double& mean)
    {
        double sum = 0;
        int n = 0;
        for (double z : blocks)
            if (loudness (z) > gate)
            {
                sum += z;
                ++n;
            }
        mean = n > 0 ? sum / n : 0.0;
        return n;
    };

    double mean = 0;
    if (gatedMean (-70.0, mean) == 0)
        return kSilentDb;
    // The relative gate is applied to all blocks. Example: a first-pass mean at -20 LUFS sets the
    // gate at -30 LUFS.
    gatedMean (loudness (mean) - 10.0, mean);
    return loudness (mean);
}

double weightedLevelDb (const StereoSignal& s)
{
    if (s.size() == 0)
        return kSilentDb;
    Biquad shelfL, highL, shelfR, highR;
    kWeighting (s.rate, shelfL, highL);
    shelfR = shelfL;
    highR = highL;
    double sum = 0;
    for (size_t i = 0; i < s.size(); ++i)
    {
        const double l = highL.process (shelfL.process (s.left[i]));
        const double r = highR.process (shelfR.process (s.right[i]));
        sum += l * l + r * r;
    }
    return toDb (sum / (2.0 * (double) s.size()));
}

double lowBandShare (const StereoSignal& s, double cutoffHz)
{
    // Two cascaded sections at cutoffHz with the qualities of a fourth-order Butterworth low-pass.
    Biquad first = lowPass (s.rate, cutoffHz, 0.5411961001461970);
    Biquad second = lowPass (s.rate, cutoffHz, 1.3065629648763766);
    double total = 0, low = 0;
    for (size_t i = 0; i < s.size(); ++i)
    {
        const double mid = 0.5 * ((double) s.left[i] + (double) s.right[i]);
        const double y = second.process (first.process (mid));
        total += mid * mid;
        low += y * y;
    }
    return total > 0.0 ? std::min (1.0, low / total) : 0.0;
}

std::vector<double> frameLevels (const StereoSignal& s, double frameSeconds)
{
    // Frames are at least one sample long, and samples after the last whole frame are not
    // measured. Example: 10 ms at 48 kHz is 480 samples, so 2.2 s gives 220 frames.
    const size_t frame = std::max<size_t> (1, (size_t) std::llround (frameSeconds * s.rate));
    std::vector<double> levels;
    for (size_t start = 0; start + frame <= s.size(); start += frame)
    {
        double sum = 0;
        for (size_t i = start; i < start + frame; ++i)
            sum += (double) s.left[i] * s.left[i] + (double) s.right[i] * s.right[i];
        levels.push_back (toDb (sum / (2.0 * (double) frame)));
    }
    return levels;
}
