#include "CompSection.h"

namespace cstrip
{

void CompSection::prepare(double newSampleRate)
{
    sampleRate = newSampleRate;
    fadeStep = fadeIncrement(sampleRate, 0.01);
    clear();
}

void CompSection::setTargets(const Params& p, bool)
{
    on = p.compIn;
}

void CompSection::process(double*, double*, int numSamples, int)
{
    runFadeOnly(*this, numSamples);
    if (isIdle())
        clear();
}

void CompSection::snapToTargets()
{
    snapFade();
}

void CompSection::clear()
{
    gainReductionDb = 0.0;
}

} // namespace cstrip
