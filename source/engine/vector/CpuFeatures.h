#pragma once
// Instruction-set dispatch of the hot loops. Each loop has a plain form, the readable reference that runs
// everywhere, and vector forms for AVX2 and AVX-512 (F, BW, DQ, VL); the best form the processor has runs.
// Every form computes the same integer arithmetic, so their results are identical bit for bit.

#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
#define VELMOR_HAS_AVX2_DISPATCH 1

// The helpers of a vector form, always inlined into the loop that calls them.
#define VELMOR_LANE_INLINE __attribute__ ((always_inline))

// Everything between a BEGIN and its END is compiled for that instruction set: the vector forms are
// written once over a lane type (Lanes.h) and compiled under each of these in a file of their own
// (VectorFormAvx2.cpp, VectorFormAvx512.cpp). What they call from the plain code must be included before
// the BEGIN, so that it stays compiled for every processor.
#define VELMOR_ISA_AVX2 "avx2"
#define VELMOR_ISA_AVX512 "avx2,avx512f,avx512bw,avx512dq,avx512vl"
#define VELMOR_PRAGMA(text) _Pragma (#text)
#if defined(__clang__)
#define VELMOR_TARGET_BEGIN(isa)                                                                                       \
    VELMOR_PRAGMA (clang attribute push (__attribute__ ((target (isa))), apply_to = function))
#define VELMOR_TARGET_END VELMOR_PRAGMA (clang attribute pop)
#else
#define VELMOR_TARGET_BEGIN(isa) VELMOR_PRAGMA (GCC push_options) VELMOR_PRAGMA (GCC target (isa))
#define VELMOR_TARGET_END VELMOR_PRAGMA (GCC pop_options)
#endif

#else
#define VELMOR_HAS_AVX2_DISPATCH 0
#define VELMOR_LANE_INLINE
#endif

namespace cpu
{
// The compiled forms, from the plain one up.
enum class Form
{
    plain = 0,
    avx2 = 1,
    avx512 = 2
};

// The best form the processor has and that is allowed.
Form form() noexcept;

// Allows forms up to highest only (the processor's own limit still holds); for tests that compare the
// forms, and for measuring them.
void limitForm (Form highest) noexcept;
} // namespace cpu
