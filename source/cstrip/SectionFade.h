#pragma once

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

} // namespace cstrip
