/*
 * Checks once, at static initialisation, whether the processor supports AVX2; useAvx2 also needs
 * tests not to have switched the forms off.
 */
#include "CpuFeatures.h"

namespace
{
bool detectAvx2() noexcept
{
#if VELMOR_HAS_AVX2_DISPATCH
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") != 0;
#else
    return false;
#endif
}

const bool processorHasAvx2 = detectAvx2();
bool avx2Allowed = true;
} // namespace

bool cpu::useAvx2() noexcept
{
    return processorHasAvx2 && avx2Allowed;
}

void cpu::allowAvx2 (bool allowed) noexcept
{
    avx2Allowed = allowed;
}
