#pragma once

#include <cmath>

namespace cstrip
{

// The inputs a group of derived values was last computed from. Parameters
// arrive every block but rarely change, so the costly maths (pow, exp, log)
// runs only when changed() sees new inputs. A NaN never compares equal: the
// first call, and any NaN input, always counts as a change.
template <int N>
struct InputsKey
{
    double last[N];

    InputsKey() noexcept
    {
        for (double& v : last)
            v = std::nan("");
    }

    // Records the inputs and says whether any differs from the last ones.
    bool changed(const double (&now)[N]) noexcept
    {
        bool differs = false;
        for (int i = 0; i < N; ++i)
        {
            differs = differs || ! (now[i] == last[i]);
            last[i] = now[i];
        }
        return differs;
    }
};

} // namespace cstrip
