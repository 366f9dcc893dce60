#pragma once

#include <cmath>

namespace cstrip
{

// The wet share of a section: ramps towards 1 while the section is on and
// towards 0 while it is off, by fadeStep per sample (10 ms).
struct SectionFade
{
    double fade = 0.0;
    double fadeStep = 0.01;
    bool on = false;

    // Off and fully faded out: the section is skipped and holds a clean state.
    bool isIdle() const noexcept { return ! on && fade == 0.0; }

    // On and fully faded in: the wet signal passes unchanged.
    bool isSteady() const noexcept { return on && fade >= 1.0; }

    // Per-sample update, before the sample is processed.
    void advanceFade() noexcept
    {
        if (on)
        {
            if (fade < 1.0)
                fade = fade + fadeStep < 1.0 ? fade + fadeStep : 1.0;
        }
        else if (fade > 0.0)
        {
            fade = fade - fadeStep > 0.0 ? fade - fadeStep : 0.0;
        }
    }

    void snapFade() noexcept { fade = on ? 1.0 : 0.0; }
};

// Per-sample increment of a linear fade of the given length in seconds; one
// sample when the fade would be shorter than that.
inline double fadeIncrement(double sampleRate, double seconds) noexcept
{
    const double samples = seconds * sampleRate;
    return samples > 1.0 ? 1.0 / samples : 1.0;
}

// dry + (wet - dry) x fade; at full fade the wet sample passes unchanged.
inline double mixFade(double dry, double wet, double fade) noexcept
{
    return fade < 1.0 ? dry + (wet - dry) * fade : wet;
}

constexpr int tickLength = 32;

// Control ticks of a glide: 40 ms of 32-sample ticks, rounded up, at least one.
inline int glideTickCount(double sampleRate) noexcept
{
    const double ticks = std::ceil(sampleRate * 0.04 * 0.03125);
    return ticks > 1.0 ? static_cast<int>(ticks) : 1;
}

// Cuts a block into runs at the 32-sample control tick grid. fn(start, length,
// tick) is called per run; tick is true when a control tick falls before the
// run's first sample. phase is the position of sample 0 within the grid.
template <typename Fn>
inline void forEachTickRun(int numSamples, int phase, Fn&& fn)
{
    int i = 0;
    while (i < numSamples)
    {
        const int pos = (phase + i) % tickLength;
        const int left = numSamples - i;
        const int length = tickLength - pos < left ? tickLength - pos : left;
        fn(i, length, pos == 0);
        i += length;
    }
}

// A run's dry input and its per-sample section fades, so that a section can
// process the run in place stage by stage and mix against its input after.
// A section that is on and fully faded in skips both copies.
struct RunFade
{
    double dryL[tickLength];
    double dryR[tickLength];
    double fades[tickLength];
    bool mixing = false;

    // Takes the dry samples and advances the fade over the run (at most
    // tickLength samples).
    void begin(SectionFade& section, const double* left, const double* right, int length) noexcept
    {
        mixing = ! section.isSteady();
        if (! mixing)
            return;
        for (int i = 0; i < length; ++i)
        {
            section.advanceFade();
            fades[i] = section.fade;
            dryL[i] = left[i];
            if (right != nullptr)
                dryR[i] = right[i];
        }
    }

    void end(double* left, double* right, int length) const noexcept
    {
        if (! mixing)
            return;
        for (int i = 0; i < length; ++i)
        {
            left[i] = mixFade(dryL[i], left[i], fades[i]);
            if (right != nullptr)
                right[i] = mixFade(dryR[i], right[i], fades[i]);
        }
    }
};

} // namespace cstrip
