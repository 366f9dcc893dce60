// The vector kernels in eight lanes, the one file compiled with -mavx512f.

#include "VectorKernels.h"

#include <immintrin.h>
#include <sleef.h>

namespace cstrip::vecmath
{

namespace
{
// Provides the same Ops interface using 512-bit registers of eight doubles, for
// kernelTable<Avx512>.
struct Avx512
{
    using V = __m512d;
    static constexpr int lanes = 8;

    static V load(const double* p) noexcept { return _mm512_loadu_pd(p); }
    static void store(double* p, V v) noexcept { _mm512_storeu_pd(p, v); }
    static V broadcast(double x) noexcept { return _mm512_set1_pd(x); }
    static V abs(V v) noexcept { return _mm512_abs_pd(v); }
    static V add(V a, V b) noexcept { return _mm512_add_pd(a, b); }
    static V sub(V a, V b) noexcept { return _mm512_sub_pd(a, b); }
    static V mul(V a, V b) noexcept { return _mm512_mul_pd(a, b); }
    // Here the compare returns a mask register with one bit per lane, not a vector. The kernels
    // only hand greater's result to select, so either mask type works.
    static __mmask8 greater(V a, V b) noexcept { return _mm512_cmp_pd_mask(a, b, _CMP_GT_OQ); }
    // mask_blend takes its last operand, ifTrue, in lanes whose mask bit is set.
    static V select(__mmask8 mask, V ifTrue, V ifFalse) noexcept { return _mm512_mask_blend_pd(mask, ifFalse, ifTrue); }
    static V exp(V v) noexcept { return Sleef_expd8_u10avx512f(v); }
    static V log1p(V v) noexcept { return Sleef_log1pd8_u10avx512f(v); }
    static V log10(V v) noexcept { return Sleef_log10d8_u10avx512f(v); }
};
} // namespace

// The extern declaration gives this const external linkage, which VectorMath.cpp's reference to it
// requires.
extern const Kernels avx512Kernels;
const Kernels avx512Kernels = kernelTable<Avx512>;

} // namespace cstrip::vecmath
