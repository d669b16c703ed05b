#pragma once
// How alike two factory presets are: the distance between their sound parameters, and the level of
// the difference between their renders of one phrase. The audit fails a preset that has a twin.

#include "AuditMeasures.h"
#include "ParamTable.h"

#include <array>
#include <vector>

using SoundValues = std::array<float, kNumParams>;

// At this soundDistance or closer, two presets are twins.
constexpr double kTwinDistance = 1.0;
// A difference signal more than this many dB below the quieter of two renders makes them twins.
constexpr double kTwinDifferenceDb = -10.0;

// Sum over every parameter but the master volume of the absolute difference of the two values,
// each scaled to its parameter's range (max - min): 0 for the same sound, 1 for one switch flipped.
double soundDistance (const SoundValues& a, const SoundValues& b);

// For each preset of `of` (indices into `sets`), the indices of the `count` others nearest to it by
// soundDistance, nearest first (equal distances by index).
std::vector<std::vector<int>> nearestNeighbours (const std::vector<SoundValues>& sets, const std::vector<int>& of,
                                                 int count);

// The level of the difference a - b against the quieter of a and b, in dB, each level being the
// K-weighted mean square of both channels over the whole signal (weightedLevelDb). Below 0 the
// difference is quieter than either sound. 0 when both are silent; the shorter length counts.
double differenceDb (const StereoSignal& a, const StereoSignal& b);
