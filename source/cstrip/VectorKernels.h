#pragma once

// The vector kernels over any register width, for the files that build them
// for one instruction set each (VectorMathAvx2.cpp, VectorMathAvx512.cpp).
// Include nowhere else: everything here sits in an anonymous namespace, so
// that no copy compiled for a wider instruction set can be picked by the
// linker for callers that run anywhere.
//
// Ops supplies the register type V, its width, and load, store, constants,
// abs, select, exp, log1p and log10 (SLEEF's functions of that width).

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

template <typename Ops>
void lnCoshKernel(const double* y, double* out, int n) noexcept
{
    // |y| + log1p(exp(-2 |y|)) - ln 2; beyond |y| = 20 the log1p term is
    // below half an ulp and left out, as in the scalar form.
    using V = typename Ops::V;
    const V minusTwo = Ops::broadcast(-2.0);
    const V ln2 = Ops::broadcast(0.6931471805599453);
    const V far = Ops::broadcast(20.0);
    eachBlock<Ops>(y, out, n, [&](V v) {
        const V a = Ops::abs(v);
        const auto farAway = Ops::greater(a, far);
        const V asymptote = Ops::sub(a, ln2);
        // A register of values far out (stage 3's narrow dip sees mostly
        // these) skips the library calls, as the scalar form does.
        if (Ops::all(farAway))
            return asymptote;
        const V tail = Ops::log1p(Ops::exp(Ops::mul(minusTwo, a)));
        return Ops::select(farAway, asymptote, Ops::sub(Ops::add(a, tail), ln2));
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
constexpr Kernels kernelTable { lnCoshKernel<Ops>, log10Kernel<Ops>, expKernel<Ops> };

} // namespace
} // namespace cstrip::vecmath
