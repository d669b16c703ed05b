/*
 * Compares presets in two ways. One is a range-scaled distance between their parameter values,
 * used to rank each preset's nearest neighbours. The other is the K-weighted level of the
 * sample-by-sample difference of two renders against the quieter render. The header's
 * kTwinDistance and kTwinDifferenceDb are the thresholds for these results.
 */
#include "AuditTwins.h"

#include <algorithm>
#include <cmath>
#include <numeric>

double soundDistance (const SoundValues& a, const SoundValues& b)
{
    double sum = 0;
    for (int i = 0; i < kNumParams; ++i)
    {
        // Parameters with an empty range are skipped, avoiding a division by zero. Example: a knob
        // over 0 to 127 moved by 12.7 adds 0.1.
        const double span = (double) kParams[i].max - (double) kParams[i].min;
        if (i == P::master || span <= 0.0)
            continue;
        sum += std::abs ((double) a[(size_t) i] - (double) b[(size_t) i]) / span;
    }
    return sum;
}

std::vector<std::vector<int>> nearestNeighbours (const std::vector<SoundValues>& sets, const std::vector<int>& of,
                                                 int count)
{
    std::vector<std::vector<int>> result;
    result.reserve (of.size());
    std::vector<std::pair<double, int>> order;
    for (const int i : of)
    {
        order.clear();
        for (int j = 0; j < (int) sets.size(); ++j)
            if (j != i)
                order.emplace_back (soundDistance (sets[(size_t) i], sets[(size_t) j]), j);
        // A negative count gives no neighbours; fewer others than count gives all of them.
        const auto n = std::min<size_t> ((size_t) std::max (0, count), order.size());
        // Pairs compare by distance, then by index, which orders ties.
        std::partial_sort (order.begin(), order.begin() + (long) n, order.end());
        std::vector<int> nearest;
        for (size_t k = 0; k < n; ++k)
            nearest.push_back (order[k].second);
        result.push_back (nearest);
    }
    return result;
}

double differenceDb (const StereoSignal& a, const StereoSignal& b)
{
    const size_t n = std::min (a.size(), b.size());
    StereoSignal first, second, difference;
    first.rate = second.rate = difference.rate = a.rate;
    first.left.assign (a.left.begin(), a.left.begin() + (long) n);
    first.right.assign (a.right.begin(), a.right.begin() + (long) n);
    second.left.assign (b.left.begin(), b.left.begin() + (long) n);
    second.right.assign (b.right.begin(), b.right.begin() + (long) n);
    difference.left.resize (n);
    difference.right.resize (n);
    for (size_t i = 0; i < n; ++i)
    {
        difference.left[i] = first.left[i] - second.left[i];
        difference.right[i] = first.right[i] - second.right[i];
    }
    const double quieter = std::min (weightedLevelDb (first), weightedLevelDb (second));
    const double rest = weightedLevelDb (difference);
    if (quieter <= kSilentDb)
        return rest <= kSilentDb ? 0.0 : rest - kSilentDb; // silence against silence, or against a sound
    // Example: quieter at -20 dB and difference at -35 dB give -15, below kTwinDifferenceDb.
    return rest - quieter;
}
