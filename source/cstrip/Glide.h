#pragma once

namespace cstrip
{

// A linear ramp towards a target in a fixed number of steps. The chain steps
// it once per 32-sample control tick; the processor's input and fader gains
// step it once per sample.
struct Glide
{
    double current = 1.0;
    double target = 1.0;
    double step = 0.0;
    int stepsLeft = 0;

    // Aims at v over n steps. Retargeting to the value already targeted
    // changes nothing, so a ramp under way is not restarted. A NaN never
    // compares equal and so always retargets.
    void retarget(double v, int n) noexcept
    {
        if (v == target)
            return;

        target = v;
        if (n < 1)
        {
            current = v;
            stepsLeft = 0;
        }
        else
        {
            stepsLeft = n;
            step = (v - current) / n;
        }
    }

    // One step; lands exactly on the target with the last one.
    void advance() noexcept
    {
        if (stepsLeft > 0)
        {
            current += step;
            if (--stepsLeft == 0)
                current = target;
        }
    }

    void finish() noexcept
    {
        stepsLeft = 0;
        current = target;
    }

    bool moving() const noexcept { return stepsLeft > 0; }
};

} // namespace cstrip
