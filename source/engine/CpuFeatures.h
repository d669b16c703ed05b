#pragma once
// Instruction-set dispatch of the hot loops: the same source is compiled once for the baseline x86-64
// target and once for AVX2, and the AVX2 form runs when the processor has it. Both forms compute the same
// integer arithmetic, so their results are identical bit for bit.

#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
#define VELMOR_HAS_AVX2_DISPATCH 1
#define VELMOR_TARGET_AVX2 __attribute__ ((target ("avx2")))
#define VELMOR_ALWAYS_INLINE inline __attribute__ ((always_inline))
// A small helper of the AVX2 forms, always inlined into them.
#define VELMOR_AVX2_INLINE VELMOR_TARGET_AVX2 __attribute__ ((always_inline)) inline
#else
#define VELMOR_HAS_AVX2_DISPATCH 0
#define VELMOR_TARGET_AVX2
#define VELMOR_ALWAYS_INLINE inline
#define VELMOR_AVX2_INLINE inline
#endif

namespace cpu
{
// True when the AVX2 forms may run: the processor has AVX2 and they have not been switched off.
bool useAvx2() noexcept;

// Switches the AVX2 forms off (false) or back on where the processor has them; for tests that compare
// the two forms.
void allowAvx2 (bool allowed) noexcept;
} // namespace cpu
