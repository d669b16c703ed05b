#pragma once
// The checks of the fuzz targets: a broken expectation names itself and aborts, so libFuzzer keeps the input.

#include "ParamTable.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The entry points libFuzzer calls.
extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

[[noreturn]] inline void fuzzCheckFailed (const char* condition, const char* file, int line)
{
    std::fprintf (stderr, "%s:%d: fuzz check failed: %s\n", file, line, condition);
    std::abort();
}

#define FUZZ_CHECK(condition) ((condition) ? (void) 0 : fuzzCheckFailed (#condition, __FILE__, __LINE__))

// Every value finite and within its parameter's range.
inline void checkValuesInRange (const float* values)
{
    for (int i = 0; i < kNumParams; ++i)
    {
        FUZZ_CHECK (std::isfinite (values[i]));
        FUZZ_CHECK (values[i] >= kParams[i].min && values[i] <= kParams[i].max);
    }
}
