#pragma once

#include <cmath>

namespace cstrip
{

// ln x, recomputed only when x differs from the previous call's: the
// parameters arrive every block but rarely change.
struct CachedLog
{
    double input = std::nan("");
    double value = 0.0;

    double operator()(double x) noexcept
    {
        if (! (x == input))
        {
            input = x;
            value = std::log(x);
        }
        return value;
    }
};

} // namespace cstrip
