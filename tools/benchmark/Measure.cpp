/*
 * Reads the calling thread's CPU clock and the monotonic clock as seconds, and reduces a set of
 * run times to their minimum or median. Both statistics take the vector by value, so sorting never
 * touches the caller's data, and both return 0 for an empty vector.
 */
#include "Measure.h"

#include <algorithm>
#include <ctime>

namespace bench
{
double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    // Whole seconds plus nanoseconds scaled by 1e-9 give one double; the same conversion is used
    // for both clocks.
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

double wallSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_MONOTONIC, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

double minimumOf (std::vector<double> values)
{
    return values.empty() ? 0.0 : *std::min_element (values.begin(), values.end());
}

double medianOf (std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    // Only the local copy is sorted.
    std::sort (values.begin(), values.end());
    const size_t n = values.size();
    // An odd count takes the middle value; an even count averages the two middle ones, so {1, 2,
    // 3, 4} gives 2.5.
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

} // namespace bench
