#pragma once

#include "DriveCurves.h"
#include "Glide.h"
#include "InputsKey.h"
#include "Section.h"

namespace cstrip
{

// The drive: three anti-aliased saturation stages, chosen by the stage
// parameter and crossfaded over 20 ms when the choice changes, driven harder
// as the amount rises while the output gain keeps small signals at a fixed
// lift. No oversampling and no latency.
struct DriveSection : SectionFade
{
    // One channel of one stage. All zero is the clean state.
    struct Channel
    {
        double emphasisState = 0.0;
        double deemphasisState = 0.0;
        double lastInput = 0.0; // previous curve input
        // Antiderivatives at lastInput, kept so that each sample evaluates
        // them once. Stage 2 keeps its first and second. Stages 1 and 3 keep
        // one value in lastF1 (stage 1 its curve's, stage 3 its dip term's)
        // and mark it valid in lastF2 with a non-zero value (stage 3: the dip
        // width it was taken at), so a zeroed channel holds nothing stale.
        double lastF1 = 0.0;
        double lastF2 = 0.0;
        double carry = 0.0; // second half of the previous output (stage 2)
        double tiltState = 0.0;
        double dcIn = 0.0;
        double dcOut = 0.0;
    };

    struct StageState
    {
        Channel left;
        Channel right;
        double envelope = 0.0; // stage 3 only
    };

    static constexpr int numStages = 3;

    double sampleRate = 48000.0;
    int glideTicks = 1;
    Glide amount { 0.0, 0.0, 0.0, 0 };
    int stage = 0;
    int previousStage = 0;
    double stageMix = 1.0;
    double stageMixStep = 0.001;
    StageState stages[numStages];
    double inGain[numStages] = { 1.0, 1.0, 1.0 };
    double outGain[numStages] = { 1.0, 1.0, 1.0 };
    double dipWidth = 0.0;
    double dipInverse = 0.0; // 1 / dipWidth, or 0 without a dip
    double emphasisCoef = 0.0;
    double emphasisBoost = 1.0;
    double deemphasisCoef = 0.0;
    double dcCoef = 0.999;
    double envAttack = 0.0;
    double envRelease = 0.0;
    InputsKey<1> gainsKey; // the amount the stage gains were computed for

    void prepare(double newSampleRate);
    void setTargets(const Params& p, bool snap);
    // On, fully faded in, the amount at rest, no stage crossfade and no stage
    // request waiting: setTargets(p, false) again with the record it last took
    // would change nothing.
    bool holdsTargets(const Params& p) const noexcept;
    void process(double* left, double* right, int numSamples, int phase);
    void snapToTargets();
    void clear();

    // One sample of one channel through one stage (0..2). The thresholds
    // (positive) shape stage 3 only.
    double runStage(int stageIndex, Channel& ch, double x, double posThreshold, double negThreshold) const noexcept;

    // Stage gains and dip width from the amount's current value.
    void updateStageGains() noexcept;

private:
    // On and fully faded in, the amount not gliding and no stage crossfade
    // under way: nothing in a block mixes with the dry input or moves a gain.
    bool atRest() const noexcept { return isSteady() && stageMix >= 1.0 && ! amount.moving(); }

    // The curve part of stage 2, before output gain and DC blocker.
    double runSoftClipStage(Channel& ch, double x) const noexcept;
    // Output gain and DC blocker, common to stages 2 and 3.
    double finishStage(int stageIndex, Channel& ch, double y) const noexcept;

    // Stage 1 over any number of samples at the present gains, output gain
    // and DC blocker included; the right channel runs only in stereo. x and
    // y may be the same buffers.
    template <bool stereo>
    void runTanhRun(Channel& cl, Channel& cr, const double* xl, const double* xr, double* yl, double* yr,
                    int n) const noexcept;

    template <bool stereo>
    void processBlock(double* left, double* right, int numSamples, int phase) noexcept;

    // One run between control ticks (at most tickLength samples), in place.
    template <bool stereo>
    void processRun(double* left, double* right, int n) noexcept;

    // One stage over a run from x into y (which may be x), moving stage 3's
    // envelope.
    template <bool stereo>
    void runStageRun(int stageIndex, const double* xl, const double* xr, double* yl, double* yr, int n) noexcept;

    void zeroStage(int stageIndex) noexcept { stages[stageIndex] = StageState {}; }
};

using StageState = DriveSection::StageState;

} // namespace cstrip
