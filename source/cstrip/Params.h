#pragma once

namespace cstrip
{

// One block's parameter values, in the parameters' own units. A record that
// was never filled describes the default sound.
struct Params
{
    double inputDb = 0.0;
    double fader = 0.75; // raw fader position 0..1, not dB
    int order = 0;

    bool driveIn = false;
    double drive = 0.0;
    int driveStage = 0;

    bool filtIn = false;
    double hpf = 20.0;
    double lpf = 25000.0;

    bool gateIn = false;
    double gateThr = -50.0;
    double gateRange = 30.0;
    double gateAtt = 0.5;
    double gateHold = 50.0;
    double gateRel = 150.0;

    bool eqIn = false;
    double eqFreq[4] = { 100.0, 500.0, 2500.0, 8000.0 };
    double eqGain[4] = { 0.0, 0.0, 0.0, 0.0 };
    bool eqLfBell = false;
    bool eqHfBell = false;

    bool compIn = false;
    double compThr = -20.0;
    double compRatio = 4.0;
    double compAtt = 10.0;
    double compRel = 150.0;
    double compMakeup = 0.0;
    bool compAuto = false;
};

} // namespace cstrip
