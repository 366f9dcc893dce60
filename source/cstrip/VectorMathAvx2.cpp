// The vector kernels in four lanes, the one file compiled with -mavx2 -mfma.

#include "VectorKernels.h"

#include <immintrin.h>
#include <sleef.h>

namespace cstrip::vecmath
{

namespace
{
// Provides the Ops interface that VectorKernels.h expects, using 256-bit registers of four
// doubles. kernelTable<Avx2> builds every kernel on it.
struct Avx2
{
    using V = __m256d;
    static constexpr int lanes = 4;

    static V load(const double* p) noexcept { return _mm256_loadu_pd(p); }
    static void store(double* p, V v) noexcept { _mm256_storeu_pd(p, v); }
    static V broadcast(double x) noexcept { return _mm256_set1_pd(x); }
    // Since -0.0 has only its sign bit set, andnot clears each lane's sign, which gives |v|.
    static V abs(V v) noexcept { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), v); }
    static V add(V a, V b) noexcept { return _mm256_add_pd(a, b); }
    static V sub(V a, V b) noexcept { return _mm256_sub_pd(a, b); }
    static V mul(V a, V b) noexcept { return _mm256_mul_pd(a, b); }
    // The ordered quiet compare is false for NaN lanes, so lnCoshOfAbs sends a NaN down its near
    // branch.
    static V greater(V a, V b) noexcept { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
    // blendv takes ifTrue wherever the mask lane's sign bit is set, and a true compare sets every
    // bit of its lane.
    static V select(V mask, V ifTrue, V ifFalse) noexcept { return _mm256_blendv_pd(ifFalse, ifTrue, mask); }
    static V exp(V v) noexcept { return Sleef_expd4_u10avx2(v); }
    static V log1p(V v) noexcept { return Sleef_log1pd4_u10avx2(v); }
    static V log10(V v) noexcept { return Sleef_log10d4_u10avx2(v); }
};
} // namespace

extern const Kernels avx2Kernels;
const Kernels avx2Kernels = kernelTable<Avx2>;

} // namespace cstrip::vecmath
