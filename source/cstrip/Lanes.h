#pragma once

#include <emmintrin.h>
#include <type_traits>

namespace cstrip
{

// Left and right in one register: the same operations in the same order as
// the scalar code, on two lanes at once, so each lane rounds exactly as the
// scalar code would. Mono runs leave the right lane at zero and discard it.
typedef double Pair __attribute__((vector_size(16)));

// a > b ? ifTrue : ifFalse, always without a branch (the compiler may make
// the plain form one): where the choice is random, as between attack and
// release on noise, a branch would mispredict every other sample.
inline double selectGreater(double a, double b, double ifTrue, double ifFalse) noexcept
{
    const __m128d mask = _mm_cmpgt_sd(_mm_set_sd(a), _mm_set_sd(b));
    return _mm_cvtsd_f64(_mm_or_pd(_mm_and_pd(mask, _mm_set_sd(ifTrue)), _mm_andnot_pd(mask, _mm_set_sd(ifFalse))));
}

// Calls fn with std::true_type when there is a right channel, else with
// std::false_type, so a section can compile its sample loop once per layout.
template <typename Fn>
inline void withLayout(const double* right, Fn&& fn)
{
    if (right != nullptr)
        fn(std::true_type {});
    else
        fn(std::false_type {});
}

} // namespace cstrip
