/*
 * Maps the processor's form to its table, then follows the narrower links until a form's lanes fit
 * the rows.
 */
#include "vector/VectorForms.h"

const VectorForm* vectorforms::chosen() noexcept
{
#if VELMOR_HAS_AVX2_DISPATCH
    switch (cpu::form())
    {
        case cpu::Form::avx512: return &kVectorFormAvx512;
        case cpu::Form::avx2: return &kVectorFormAvx2;
        case cpu::Form::plain: break;
    }
#endif
    return nullptr;
}

const VectorForm* vectorforms::fitting (int lanes) noexcept
{
    const VectorForm* f = chosen();
    // Rows of 4 under AVX-512 step from 8 lanes to AVX2's 4; rows of 2 end at nullptr, so the
    // plain code runs.
    while (f != nullptr && f->lanes > lanes)
        f = f->narrower;
    return f;
}
