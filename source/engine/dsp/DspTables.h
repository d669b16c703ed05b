#pragma once
// Shared static lookup tables of the engine, built once per process on first use and only read
// afterwards (exponential, tanh family, sine, band-limited step and ramp residuals). Their functions are the
// project's own (PortableMath), not the C library's, so every platform builds the same entries.

#include <cstdint>

struct DspTables
{
    static constexpr int kTanhSize = 4097;
    static constexpr int kExpSize = 4097;
    static constexpr int kSineSize = 1025;
    static constexpr int kResidualSize = 1025;

    uint32_t expTable[kExpSize]; // round(2^(j/4096) × 2^30); the last entry is 2^31
    // The tanh family carries one more entry, a copy of the last, so that an entry and its successor can
    // always be read as one pair.
    int32_t tanhTable[kTanhSize + 1];     // round(tanh(u) × 2^24), u = (j − 2048)/256
    int32_t tanhAsymTable[kTanhSize + 1]; // round((tanh(u + 0.04) − tanh(0.04)) × 2^24)
    int32_t tanhSoftTable[kTanhSize + 1]; // round((tanh(0.85 u + 0.02) − tanh(0.02)) / 0.85 × 2^24)
    int32_t sineTable[kSineSize];         // round(sin(2πk/1024) × 2^24)
    int32_t blepTable[4][kResidualSize];  // band-limited step residual, x = l + k/1024 − 2
    int32_t blampTable[4][kResidualSize]; // band-limited ramp residual, same x

    // The tables, built by the first caller (thread-safe one-time initialisation).
    static const DspTables& get();

    // The residual functions the two residual tables sample.
    static double stepResidual (double x);
    static double rampResidual (double x);

private:
    DspTables();
};

// The shared tables, for the render code inlined from headers: bound during static initialisation, so a
// read is a plain load and needs no initialisation guard on the audio thread.
inline const DspTables& dspTables = DspTables::get();

// Interpolated lookup of a tanh-family table at a Q24 input, clipped to ±8.0.
inline int32_t tableLookup (const int32_t* table, int32_t x) noexcept
{
    if (x < -0x7ffffff)
        return table[0];
    if (x > 0x7ffffff)
        return table[4096];
    const int32_t i = (x + 0x8000000) >> 16;
    return (int32_t) (table[i] + ((((int64_t) table[i + 1] - table[i]) * (int64_t) (x & 0xffff)) >> 16));
}
