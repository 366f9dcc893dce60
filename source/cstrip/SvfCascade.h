#pragma once

#include "Lanes.h"
#include "Svf.h"

namespace cstrip
{

// Filters running one after the other on the same signal (the equaliser's
// bands, the high-pass then the low-pass). Each sample passes every stage
// before the next sample starts, so the stages' recursions overlap in the
// processor instead of each stage waiting out its own over a whole run. The
// arithmetic per stage is that of Svf::step, so the output is the same as
// running the stages one after the other.
struct SvfCascade
{
    static constexpr int maxStages = 4;

    const Svf* stages[maxStages] {};
    double* states[maxStages] {}; // per stage: left ic1, ic2, right ic1, ic2
    int count = 0;

    void add(const Svf& svf, double* state) noexcept
    {
        stages[count] = &svf;
        states[count] = state;
        ++count;
    }

    // In place over one channel (right null) or two.
    void run(double* left, double* right, int n) const noexcept
    {
        switch (count)
        {
            case 1: runStages<1>(left, right, n); break;
            case 2: runStages<2>(left, right, n); break;
            case 3: runStages<3>(left, right, n); break;
            case 4: runStages<4>(left, right, n); break;
            default: break;
        }
    }

private:
    template <int N>
    void runStages(double* left, double* right, int n) const noexcept
    {
        Svf svf[N];
        double s[N][4];
        for (int k = 0; k < N; ++k)
        {
            svf[k] = *stages[k];
            for (int j = 0; j < 4; ++j)
                s[k][j] = states[k][j];
        }

        if (right == nullptr)
        {
            for (int i = 0; i < n; ++i)
            {
                double x = left[i];
                for (int k = 0; k < N; ++k)
                    x = svf[k].step(x, s[k][0], s[k][1]);
                left[i] = x;
            }
        }
        else
        {
            // Both channels in one register pair: the same operations in the
            // same order as Svf::step, done on two lanes at once.
            Pair ic1[N], ic2[N];
            for (int k = 0; k < N; ++k)
            {
                ic1[k] = Pair { s[k][0], s[k][2] };
                ic2[k] = Pair { s[k][1], s[k][3] };
            }
            // Skewed by a sample per stage: one pass of the loop runs stage
            // k on sample i - k, so the stages' recursions are independent
            // within a pass and overlap, where a sample going through all
            // stages in turn would wait on each.
            Pair carry[N] {}; // stage k's output, the input of stage k + 1 next pass
            const auto stage = [&](int k, Pair x) noexcept
            {
                const Svf& f = svf[k];
                const Pair t3 = x - ic2[k];
                const Pair t1 = f.a1 * ic1[k] + f.a2 * t3;
                const Pair t2 = ic2[k] + f.a2 * ic1[k] + f.a3 * t3;
                ic1[k] = 2.0 * t1 - ic1[k];
                ic2[k] = 2.0 * t2 - ic2[k];
                return f.m0 * x + f.m1 * t1 + f.m2 * t2;
            };
            // Last stage first, so that each takes the carry of the pass before.
            const auto pass = [&](int i, bool edge) noexcept
            {
                for (int k = N - 1; k >= 0; --k)
                {
                    const int j = i - k;
                    if (edge && (j < 0 || j >= n))
                        continue;
                    const Pair y = stage(k, k == 0 ? Pair { left[j], right[j] } : carry[k - 1]);
                    if (k == N - 1)
                    {
                        left[j] = y[0];
                        right[j] = y[1];
                    }
                    else
                        carry[k] = y;
                }
            };
            if constexpr (N < 3)
            {
                // Too few stages to gain from the skew.
                for (int i = 0; i < n; ++i)
                {
                    Pair x = { left[i], right[i] };
                    for (int k = 0; k < N; ++k)
                        x = stage(k, x);
                    left[i] = x[0];
                    right[i] = x[1];
                }
            }
            else
            {
                const int full = n > N - 1 ? n : N - 1;
                for (int i = 0; i < N - 1; ++i)
                    pass(i, true);
                for (int i = N - 1; i < full; ++i)
                    pass(i, false);
                for (int i = full; i < n + N - 1; ++i)
                    pass(i, true);
            }
            for (int k = 0; k < N; ++k)
            {
                s[k][0] = ic1[k][0];
                s[k][1] = ic2[k][0];
                s[k][2] = ic1[k][1];
                s[k][3] = ic2[k][1];
            }
        }

        for (int k = 0; k < N; ++k)
            for (int j = 0; j < 4; ++j)
                states[k][j] = s[k][j];
    }
};

} // namespace cstrip
