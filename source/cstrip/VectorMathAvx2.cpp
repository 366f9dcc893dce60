// The vector kernels, in the one file compiled with -mavx2 -mfma. Nothing
// here may be an inline function shared with other files (the linker could
// keep this file's AVX2 copy for callers on any processor), so everything
// but the kernel table sits in an anonymous namespace and uses intrinsics
// and SLEEF's own AVX2 entry points only.

#include "VectorMath.h"

#include <immintrin.h>
#include <sleef.h>

namespace cstrip::vecmath
{

namespace
{
constexpr int lanes = 4;

// Runs op over n values four at a time; a short tail goes through a padded
// block, so every value takes the same arithmetic wherever it sits.
template <typename Op>
inline __attribute__((always_inline)) void eachBlock(const double* x, double* out, int n, Op op) noexcept
{
    int i = 0;
    for (; i + lanes <= n; i += lanes)
        _mm256_storeu_pd(out + i, op(_mm256_loadu_pd(x + i)));
    const int rest = n - i;
    if (rest > 0)
    {
        alignas(32) double in[lanes] = { 0.0, 0.0, 0.0, 0.0 };
        alignas(32) double res[lanes];
        for (int k = 0; k < rest; ++k)
            in[k] = x[i + k];
        _mm256_store_pd(res, op(_mm256_load_pd(in)));
        for (int k = 0; k < rest; ++k)
            out[i + k] = res[k];
    }
}

void lnCoshAvx2(const double* y, double* out, int n) noexcept
{
    // |y| + log1p(exp(-2 |y|)) - ln 2; beyond |y| = 20 the log1p term is
    // below half an ulp and left out, as in the scalar form.
    const __m256d sign = _mm256_set1_pd(-0.0);
    const __m256d minusTwo = _mm256_set1_pd(-2.0);
    const __m256d ln2 = _mm256_set1_pd(0.6931471805599453);
    const __m256d far = _mm256_set1_pd(20.0);
    eachBlock(y, out, n, [&](__m256d v) {
        const __m256d a = _mm256_andnot_pd(sign, v);
        const __m256d farAway = _mm256_cmp_pd(a, far, _CMP_GT_OQ);
        const __m256d asymptote = _mm256_sub_pd(a, ln2);
        // Four values far out (stage 3's narrow dip sees mostly these) skip
        // the library calls, as the scalar form does.
        if (_mm256_movemask_pd(farAway) == 0xf)
            return asymptote;
        const __m256d tail = Sleef_log1pd4_u10avx2(Sleef_expd4_u10avx2(_mm256_mul_pd(minusTwo, a)));
        const __m256d near = _mm256_sub_pd(_mm256_add_pd(a, tail), ln2);
        return _mm256_blendv_pd(near, asymptote, farAway);
    });
}

void log10Avx2(const double* x, double* out, int n) noexcept
{
    eachBlock(x, out, n, [](__m256d v) { return Sleef_log10d4_u10avx2(v); });
}

void expAvx2(const double* x, double* out, int n) noexcept
{
    eachBlock(x, out, n, [](__m256d v) { return Sleef_expd4_u10avx2(v); });
}
} // namespace

extern const Kernels avx2Kernels;
const Kernels avx2Kernels = { lnCoshAvx2, log10Avx2, expAvx2 };

} // namespace cstrip::vecmath
