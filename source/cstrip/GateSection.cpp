#include "GateSection.h"

namespace cstrip
{

void GateSection::prepare(double newSampleRate)
{
    sampleRate = newSampleRate;
    fadeStep = fadeIncrement(sampleRate, 0.01);
    clear();
}

void GateSection::setTargets(const Params& p, bool)
{
    on = p.gateIn;
}

void GateSection::process(double*, double*, int numSamples, int)
{
    runFadeOnly(*this, numSamples);
    if (isIdle())
        clear();
}

void GateSection::snapToTargets()
{
    snapFade();
}

void GateSection::clear()
{
    gain = 1.0;
    level = 0.0;
}

} // namespace cstrip
