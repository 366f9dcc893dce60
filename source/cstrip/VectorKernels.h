#pragma once

// The vector kernels over any register width, for the files that build them
// for one instruction set each (VectorMathAvx2.cpp, VectorMathAvx512.cpp).
// Include nowhere else: everything here sits in an anonymous namespace, so
// that no copy compiled for a wider instruction set can be picked by the
// linker for callers that run anywhere.
//
// Ops supplies the register type V, its width, load, store, broadcast, abs,
// add, sub, mul, greater (a mask), select by mask, and exp, log1p and log10
// (SLEEF's functions of that width).

#include "DriveCurves.h"
#include "VectorMath.h"

namespace cstrip::vecmath
{
namespace
{

// Runs op over n values a register at a time; a short tail goes through a
// padded block, so every value takes the same arithmetic wherever it sits.
template <typename Ops, typename Op>
inline __attribute__((always_inline)) void eachBlock(const double* x, double* out, int n, Op op) noexcept
{
    constexpr int lanes = Ops::lanes;
    int i = 0;
    for (; i + lanes <= n; i += lanes)
        Ops::store(out + i, op(Ops::load(x + i)));
    const int rest = n - i;
    if (rest > 0)
    {
        double in[lanes] = {};
        double res[lanes];
        for (int k = 0; k < rest; ++k)
            in[k] = x[i + k];
        Ops::store(res, op(Ops::load(in)));
        for (int k = 0; k < rest; ++k)
            out[i + k] = res[k];
    }
}

// ln cosh of a = |y|: a + log1p(exp(-2 a)) - ln 2; beyond a = 20 the log1p
// term is below half an ulp and left out, as in the scalar form.
template <typename Ops>
inline __attribute__((always_inline)) typename Ops::V lnCoshNear(typename Ops::V a) noexcept
{
    return Ops::sub(Ops::add(a, Ops::log1p(Ops::exp(Ops::mul(Ops::broadcast(-2.0), a)))),
                    Ops::broadcast(0.6931471805599453));
}

constexpr double lnCoshFar = 20.0;

template <typename Ops>
inline __attribute__((always_inline)) typename Ops::V lnCoshOfAbs(typename Ops::V a) noexcept
{
    return Ops::select(Ops::greater(a, Ops::broadcast(lnCoshFar)), Ops::sub(a, Ops::broadcast(0.6931471805599453)),
                       lnCoshNear<Ops>(a));
}

template <typename Ops>
void lnCoshKernel(const double* y, double* out, int n) noexcept
{
    using V = typename Ops::V;
    const auto near = [](V a) { return lnCoshNear<Ops>(a); };
    constexpr double far = lnCoshFar;

    int farCount = 0;
    for (int i = 0; i < n; ++i)
        farCount += __builtin_fabs(y[i]) > far;
    if (4 * farCount < n)
    {
        // Mostly within reach (stage 1): straight through, the far ones
        // picked afterwards.
        eachBlock<Ops>(y, out, n, [](V v) { return lnCoshOfAbs<Ops>(Ops::abs(v)); });
        return;
    }

    // Mostly far out (stage 3's narrow dip): only the values within reach go
    // through the library, gathered into registers of their own.
    constexpr int chunk = 64;
    double within[chunk];
    int where[chunk];
    for (int start = 0; start < n; start += chunk)
    {
        const int count = n - start < chunk ? n - start : chunk;
        int m = 0;
        for (int i = start; i < start + count; ++i)
        {
            const double a = __builtin_fabs(y[i]);
            out[i] = a - 0.6931471805599453;
            within[m] = a;
            where[m] = i;
            m += ! (a > far); // NaN too, which stays NaN either way
        }
        eachBlock<Ops>(within, within, m, near);
        for (int k = 0; k < m; ++k)
            out[where[k]] = within[k];
    }
}

template <typename Ops>
void tanhAntiKernel(const double* z, double* out, int n) noexcept
{
    // ln cosh (z + 0.2) - tanh(0.2) z, in the scalar form's order.
    using V = typename Ops::V;
    eachBlock<Ops>(z, out, n, [](V v) {
        const V shifted = Ops::add(v, Ops::broadcast(0.2));
        return Ops::sub(lnCoshOfAbs<Ops>(Ops::abs(shifted)), Ops::mul(Ops::broadcast(curves::tanhBias), v));
    });
}

template <typename Ops>
void log10Kernel(const double* x, double* out, int n) noexcept
{
    eachBlock<Ops>(x, out, n, [](typename Ops::V v) { return Ops::log10(v); });
}

template <typename Ops>
void expKernel(const double* x, double* out, int n) noexcept
{
    eachBlock<Ops>(x, out, n, [](typename Ops::V v) { return Ops::exp(v); });
}

template <typename Ops>
constexpr Kernels kernelTable { lnCoshKernel<Ops>, log10Kernel<Ops>, expKernel<Ops>, tanhAntiKernel<Ops> };

} // namespace
} // namespace cstrip::vecmath
