#include "FilterSection.h"

namespace cstrip
{

void FilterSection::prepare(double newSampleRate)
{
    sampleRate = newSampleRate;
    fadeStep = fadeIncrement(sampleRate, 0.01);
    clear();
}

void FilterSection::setTargets(const Params& p, bool)
{
    on = p.filtIn && (p.hpf >= 25.0 || p.lpf <= 20000.0);
}

void FilterSection::process(double*, double*, int numSamples, int)
{
    runFadeOnly(*this, numSamples);
    if (isIdle())
        clear();
}

void FilterSection::snapToTargets()
{
    snapFade();
}

void FilterSection::clear()
{

}

} // namespace cstrip
