#pragma once

#include "Section.h"

namespace cstrip
{

struct GateSection : SectionFade
{
    double sampleRate = 48000.0;
    double gain = 1.0;  // current gain applied by the gate, linear
    double level = 0.0; // detector level, linear

    void prepare(double newSampleRate);
    void setTargets(const Params& p, bool snap);
    void process(double* left, double* right, int numSamples, int phase);
    void snapToTargets();
    void clear();
};

} // namespace cstrip
