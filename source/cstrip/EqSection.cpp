#include "EqSection.h"

namespace cstrip
{

void EqSection::prepare(double newSampleRate)
{
    sampleRate = newSampleRate;
    fadeStep = fadeIncrement(sampleRate, 0.01);
    clear();
}

void EqSection::setTargets(const Params& p, bool)
{
    on = p.eqIn;
}

void EqSection::process(double*, double*, int numSamples, int)
{
    runFadeOnly(*this, numSamples);
    if (isIdle())
        clear();
}

void EqSection::snapToTargets()
{
    snapFade();
}

void EqSection::clear()
{

}

} // namespace cstrip
