#pragma once

#include <type_traits>

namespace cstrip
{

// Left and right in one register: the same operations in the same order as
// the scalar code, on two lanes at once, so each lane rounds exactly as the
// scalar code would. Mono runs leave the right lane at zero and discard it.
typedef double Pair __attribute__((vector_size(16)));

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
