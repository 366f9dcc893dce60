#pragma once

#include "Section.h"

namespace cstrip
{

struct CompSection : SectionFade
{
    double sampleRate = 48000.0;
    double gainReductionDb = 0.0; // 0 or below
    double matchDb = 0.0;         // learnt loudness-match offset in dB

    void resetMatch(double db) { matchDb = db; }

    void prepare(double newSampleRate);
    void setTargets(const Params& p, bool snap);
    void process(double* left, double* right, int numSamples, int phase);
    void snapToTargets();
    void clear();
};

} // namespace cstrip
