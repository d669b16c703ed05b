#pragma once
// The fundamental frequency of a rendered tone, by the cumulative mean normalised difference of the signal
// with itself (the first lag whose difference falls clearly below the mean, refined between samples).

#include <cmath>
#include <cstddef>
#include <vector>

// Hz, from the samples [start, start + window + longest period); 0 when no period between 30 Hz and 4 kHz shows.
inline double fundamentalFrequency (const std::vector<float>& x, double rate, size_t start, size_t window = 8192)
{
    const size_t shortest = (size_t) (rate / 4000.0), longest = (size_t) (rate / 30.0);
    if (x.size() < start + window + longest + 2)
        return 0.0;
    std::vector<double> d (longest + 2, 0.0);
    for (size_t lag = 1; lag <= longest + 1; ++lag)
    {
        double sum = 0.0;
        for (size_t i = start; i < start + window; ++i)
        {
            const double diff = (double) x[i] - (double) x[i + lag];
            sum += diff * diff;
        }
        d[lag] = sum;
    }
    // Cumulative mean normalised difference.
    std::vector<double> cmnd (longest + 2, 1.0);
    double running = 0.0;
    for (size_t lag = 1; lag <= longest + 1; ++lag)
    {
        running += d[lag];
        cmnd[lag] = running > 0.0 ? d[lag] * (double) lag / running : 1.0;
    }
    for (size_t lag = shortest > 2 ? shortest : 2; lag <= longest; ++lag)
    {
        if (cmnd[lag] >= 0.15)
            continue;
        while (lag + 1 <= longest && cmnd[lag + 1] < cmnd[lag])
            ++lag;
        // A parabola through the minimum and its neighbours.
        const double a = cmnd[lag - 1], b = cmnd[lag], c = cmnd[lag + 1];
        const double denominator = a - 2.0 * b + c;
        const double shift = denominator > 0.0 ? 0.5 * (a - c) / denominator : 0.0;
        return rate / ((double) lag + shift);
    }
    return 0.0;
}

// The interval between two frequencies, in cents.
inline double centsBetween (double from, double to)
{
    return 1200.0 * std::log2 (to / from);
}
