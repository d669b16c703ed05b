/*
 * Chooses the vector form once from what the processor reports, capped by a limit that can be
 * lowered at run time; form returns the lower of the two.
 */
#include "vector/CpuFeatures.h"

#include <atomic>

namespace
{
cpu::Form detectForm() noexcept
{
#if VELMOR_HAS_AVX2_DISPATCH
    __builtin_cpu_init();
    if (__builtin_cpu_supports ("avx2") == 0)
        return cpu::Form::plain;
    // The AVX-512 form needs all four subsets; with only some of them, AVX2 is used.
    if (__builtin_cpu_supports ("avx512f") != 0 && __builtin_cpu_supports ("avx512bw") != 0
        && __builtin_cpu_supports ("avx512dq") != 0 && __builtin_cpu_supports ("avx512vl") != 0)
        return cpu::Form::avx512;
    return cpu::Form::avx2;
#else
    return cpu::Form::plain;
#endif
}

const cpu::Form processorForm = detectForm();
// Starts at the highest form, so nothing is capped until limitForm lowers it.
std::atomic<int> allowedForm { (int) cpu::Form::avx512 };
} // namespace

cpu::Form cpu::form() noexcept
{
    const int allowed = allowedForm.load (std::memory_order_relaxed);
    // For example, an AVX-512 processor limited to avx2 gets avx2, and a plain processor gets
    // plain under any limit.
    return (int) processorForm < allowed ? processorForm : (cpu::Form) allowed;
}

void cpu::limitForm (Form highest) noexcept
{
    allowedForm.store ((int) highest, std::memory_order_relaxed);
}
