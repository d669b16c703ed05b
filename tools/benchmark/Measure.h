#pragma once
// Clocks and statistics of the benchmark.

#include <vector>

namespace bench
{
// CPU time of the calling thread, in seconds.
double threadCpuSeconds();
// Monotonic wall-clock time, in seconds.
double wallSeconds();

double minimumOf (std::vector<double> values);
double medianOf (std::vector<double> values);
} // namespace bench
