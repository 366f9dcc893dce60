#include "DriveSection.h"

namespace cstrip
{

void DriveSection::prepare(double newSampleRate)
{
    sampleRate = newSampleRate;
    fadeStep = fadeIncrement(sampleRate, 0.01);
    clear();
}

void DriveSection::setTargets(const Params& p, bool)
{
    on = p.driveIn && p.drive > 0.0;
}

void DriveSection::process(double*, double*, int numSamples, int)
{
    runFadeOnly(*this, numSamples);
    if (isIdle())
        clear();
}

void DriveSection::snapToTargets()
{
    snapFade();
}

void DriveSection::clear()
{

}

} // namespace cstrip
