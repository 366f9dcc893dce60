#pragma once

#include "Section.h"

namespace cstrip
{

struct FilterSection : SectionFade
{
    double sampleRate = 48000.0;

    void prepare(double newSampleRate);
    void setTargets(const Params& p, bool snap);
    void process(double* left, double* right, int numSamples, int phase);
    void snapToTargets();
    void clear();
};

} // namespace cstrip
