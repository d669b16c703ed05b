#pragma once
// The lane types the vector forms are written over. A stage written once over a lane type L runs on
// L::N voices at a time; each lane holds one voice's value as a signed 64-bit integer, so that the stage
// reads like its plain reference, which forms the same values in 32 and 64 bits.
//
//   L::N, L::V, L::M       the lanes per vector, a vector, a mask of lanes
//   splat(x), zero()       x (0) in every lane
//   load(p), load64(p)     N int32 values widened, N int64 values
//   loadFirst(p, n), loadFirstU(p, n)   the first n int32 (uint32) values widened, the other lanes 0
//   store(p, v)            the low 32 bits of N lanes; storeFirst(p, v, n) of the first n lanes only
//   store64(p, v)          N int64 values
//   add, sub               64-bit sums
//   mul(a, b)              the exact product of lanes that hold 32-bit signed values
//   mulU(a, b)             the product of the low 32 bits read as unsigned values
//   mulWide(a, b)          the low 64 bits of the product of 64-bit lanes
//   sra<s>, srl<s>, shl<s> 64-bit shifts by a constant; srlv, sllv by each lane's own count
//   sra32, shl32, srl32, min32, max32, add32, sub32   on the low and the high 32 bits of each lane apart
//   sext32(v)              the low 32 bits as a signed value; sextShift<s>(v) that shifted by s
//   andv, xorv             bitwise
//   gt, lt, eq, negative32 masks of signed comparisons (negative32: the low 32 bits' sign)
//   andm, orm, notm, firstLanes(n), any(m), lane(m, j)   masks
//   select(m, a, b)        a where m, else b; minv, maxv signed
//   gatherPairs(t, i)      t[i] in the low and t[i + 1] in the high 32 bits of each lane
//   sum(v)                 the sum of the lanes; sum32Pair(a, b) the 32-bit sums of a's and b's low halves
//
// The forms (LanesAvx2.h: four lanes, LanesAvx512.h: eight) are compiled between VELMOR_TARGET_BEGIN and
// VELMOR_TARGET_END of their instruction set, in files of their own, and are chosen at run time
// (VectorForms.h, which also says how a stage is added).

#include <cstdint>

namespace lanes
{
// The values of one field of up to N records, read into a lane (lanes without a record hold fill).
template <class L, class Record, class Get>
inline typename L::V fromRecords (Record* const* records, int count, Get get, int64_t fill = 0) noexcept
{
    alignas (64) int64_t values[L::N];
    for (int j = 0; j < L::N; ++j)
        values[j] = j < count ? (int64_t) get (*records[j]) : fill;
    return L::load64 (values);
}

// Each lane's value as a 64-bit integer, for the records that take them back.
template <class L>
struct Unpacked
{
    alignas (64) int64_t values[L::N];

    explicit Unpacked (typename L::V v) noexcept { L::store64 (values, v); }
    int64_t operator[] (int j) const noexcept { return values[j]; }
};
} // namespace lanes
