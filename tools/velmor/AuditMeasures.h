#pragma once
// Measures the factory audit takes of a rendered phrase: peak, DC offset, loudness, the share of
// energy in the low band and a short-time level curve from which attack, sustain and decay are read.

#include <cstddef>
#include <vector>

struct StereoSignal
{
    std::vector<float> left, right;
    double rate = 48000.0;

    size_t size() const { return left.size(); }
};

// Level below which a measure in dB reads as silence.
constexpr double kSilentDb = -200.0;

// Largest absolute sample of either channel, in dBFS.
double peakDb (const StereoSignal& s);

// The larger of the two channels' mean values (absolute), in dBFS.
double dcOffsetDb (const StereoSignal& s);

// Integrated loudness in LUFS after ITU-R BS.1770: K-weighting (high shelf and RLB high-pass),
// mean square of both channels over 400 ms blocks with 75 % overlap, absolute gate at -70 LUFS and
// relative gate 10 LU below the mean of the blocks above it. The K-weighting coefficients are
// designed for the signal's rate. kSilentDb when no block passes the absolute gate.
double integratedLoudness (const StereoSignal& s);

// K-weighted level in dB of the whole signal: the mean square of both channels after the
// K-weighting of integratedLoudness, without gating. kSilentDb for silence.
double weightedLevelDb (const StereoSignal& s);

// Share (0 … 1) of the signal's energy (mid channel) below cutoffHz, measured with a fourth-order
// Butterworth low-pass; 0 for a silent signal.
double lowBandShare (const StereoSignal& s, double cutoffHz);

// Level in dB of consecutive frames of frameSeconds: mean square of both channels.
std::vector<double> frameLevels (const StereoSignal& s, double frameSeconds);
