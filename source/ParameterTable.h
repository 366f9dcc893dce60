#pragma once

#include <cstddef>
#include <string_view>

// Every parameter, declared once: the parameter layout, the processor's
// raw-value slots, the editor's LCD labels and the named id lists all read
// this table. Rows are in the order the parameters are added (the framework's
// parameter index); `slot` is the parameter's place in the processor's
// per-block read.
namespace tarnwick
{

enum class ParamKind
{
    decibels,   // linear in dB, steps of 0.1, dB text
    drive,      // 0..100, steps of 0.1, no unit
    stage,      // choice of "1", "2", "3"
    toggle,     // two-state switch, off by default
    highPass,   // logarithmic, "Off" at the bottom
    lowPass,    // logarithmic, "Off" at the top
    timeLog,    // logarithmic ms
    timeSquare, // square-law ms
    frequency,  // logarithmic Hz, EQ bands
    ratio,      // logarithmic, ratio text
    fader,      // the fader's dB law on 0..1
    order       // integer section order index
};

struct ParamSpec
{
    const char* id;
    const char* name;
    ParamKind kind;
    float min, max, defaultValue;
    int slot;
    const char* lcdLabel; // nullptr: not shown on the LCD
};

// clang-format off
inline constexpr ParamSpec parameterTable[] = {
    { "input",       "Input Gain",           ParamKind::decibels,   -20.0f,   20.0f,     0.0f,  0, "gain" },
    { "drive_in",    "Drive In",             ParamKind::toggle,       0.0f,    1.0f,     0.0f,  3, "drive in" },
    { "drive",       "Drive",                ParamKind::drive,        0.0f,  100.0f,     0.0f,  4, "drive" },
    { "drive_stage", "Drive Stage",          ParamKind::stage,        0.0f,    2.0f,     0.0f,  5, "stage" },
    { "filt_in",     "Filters In",           ParamKind::toggle,       0.0f,    1.0f,     0.0f,  6, "filters in" },
    { "hpf",         "High-pass",            ParamKind::highPass,    20.0f, 3150.0f,    20.0f,  7, "hpf" },
    { "lpf",         "Low-pass",             ParamKind::lowPass,    160.0f, 25000.0f, 25000.0f, 8, "lpf" },
    { "gate_in",     "Gate In",              ParamKind::toggle,       0.0f,    1.0f,     0.0f,  9, "gate in" },
    { "gate_thr",    "Gate Threshold",       ParamKind::decibels,   -80.0f,    0.0f,   -50.0f, 10, "gate thresh" },
    { "gate_range",  "Gate Range",           ParamKind::decibels,     0.0f,   80.0f,    30.0f, 11, "gate range" },
    { "gate_att",    "Gate Attack",          ParamKind::timeLog,      0.1f,   50.0f,     0.5f, 12, "gate attack" },
    { "gate_hold",   "Gate Hold",            ParamKind::timeSquare,   0.0f,  500.0f,    50.0f, 13, "gate hold" },
    { "gate_rel",    "Gate Release",         ParamKind::timeLog,      5.0f, 2000.0f,   150.0f, 14, "gate release" },
    { "eq_in",       "EQ In",                ParamKind::toggle,       0.0f,    1.0f,     0.0f, 15, "eq in" },
    { "eq_lf_freq",  "EQ Low Frequency",     ParamKind::frequency,   40.0f,  600.0f,   100.0f, 16, "low freq" },
    { "eq_lf_gain",  "EQ Low Gain",          ParamKind::decibels,   -15.0f,   15.0f,     0.0f, 20, "low gain" },
    { "eq_lmf_freq", "EQ Low-mid Frequency", ParamKind::frequency,  200.0f, 3000.0f,   500.0f, 17, "lo mid freq" },
    { "eq_lmf_gain", "EQ Low-mid Gain",      ParamKind::decibels,   -15.0f,   15.0f,     0.0f, 21, "lo mid gain" },
    { "eq_hmf_freq", "EQ High-mid Frequency", ParamKind::frequency, 400.0f, 6000.0f,  2500.0f, 18, "hi mid freq" },
    { "eq_hmf_gain", "EQ High-mid Gain",     ParamKind::decibels,   -15.0f,   15.0f,     0.0f, 22, "hi mid gain" },
    { "eq_hf_freq",  "EQ High Frequency",    ParamKind::frequency,  900.0f, 13000.0f, 8000.0f, 19, "high freq" },
    { "eq_hf_gain",  "EQ High Gain",         ParamKind::decibels,   -15.0f,   15.0f,     0.0f, 23, "high gain" },
    { "eq_lf_bell",  "EQ Low Bell",          ParamKind::toggle,       0.0f,    1.0f,     0.0f, 24, "low bell" },
    { "eq_hf_bell",  "EQ High Bell",         ParamKind::toggle,       0.0f,    1.0f,     0.0f, 25, "high bell" },
    { "comp_in",     "Comp In",              ParamKind::toggle,       0.0f,    1.0f,     0.0f, 26, "comp in" },
    { "comp_thr",    "Comp Threshold",       ParamKind::decibels,   -60.0f,    0.0f,   -20.0f, 27, "comp thresh" },
    { "comp_ratio",  "Comp Ratio",           ParamKind::ratio,        1.0f,   20.0f,     4.0f, 28, "ratio" },
    { "comp_att",    "Comp Attack",          ParamKind::timeLog,      0.1f,  100.0f,    10.0f, 29, "comp attack" },
    { "comp_rel",    "Comp Release",         ParamKind::timeLog,     10.0f, 2000.0f,   150.0f, 30, "comp release" },
    { "comp_makeup", "Comp Makeup",          ParamKind::decibels,   -12.0f,   24.0f,     0.0f, 31, "makeup" },
    { "comp_auto",   "Comp Auto Makeup",     ParamKind::toggle,       0.0f,    1.0f,     0.0f, 32, "auto makeup" },
    { "fader",       "Fader",                ParamKind::fader,        0.0f,    1.0f,     0.75f, 1, "fader" },
    { "order",       "Order",                ParamKind::order,        0.0f,  119.0f,     0.0f,  2, nullptr },
};
// clang-format on

inline constexpr int numParameters = (int) (sizeof(parameterTable) / sizeof(parameterTable[0]));
static_assert(numParameters == 33, "the strip has 33 parameters");

// The row of a parameter id, or -1.
constexpr int parameterIndex(std::string_view id)
{
    for (int i = 0; i < numParameters; ++i)
        if (id == parameterTable[i].id)
            return i;
    return -1;
}

constexpr const ParamSpec& parameter(std::string_view id)
{
    return parameterTable[parameterIndex(id)]; // an unknown id does not compile in a constant expression
}

// Each row by name, checked against the table when compiled: code that means
// one parameter names it here, not by a string of its own.
namespace params
{
inline constexpr const ParamSpec& input      = parameter("input");
inline constexpr const ParamSpec& driveIn    = parameter("drive_in");
inline constexpr const ParamSpec& drive      = parameter("drive");
inline constexpr const ParamSpec& driveStage = parameter("drive_stage");
inline constexpr const ParamSpec& filtIn     = parameter("filt_in");
inline constexpr const ParamSpec& hpf        = parameter("hpf");
inline constexpr const ParamSpec& lpf        = parameter("lpf");
inline constexpr const ParamSpec& gateIn     = parameter("gate_in");
inline constexpr const ParamSpec& gateThr    = parameter("gate_thr");
inline constexpr const ParamSpec& gateRange  = parameter("gate_range");
inline constexpr const ParamSpec& gateAtt    = parameter("gate_att");
inline constexpr const ParamSpec& gateHold   = parameter("gate_hold");
inline constexpr const ParamSpec& gateRel    = parameter("gate_rel");
inline constexpr const ParamSpec& eqIn       = parameter("eq_in");
inline constexpr const ParamSpec& eqLfFreq   = parameter("eq_lf_freq");
inline constexpr const ParamSpec& eqLfGain   = parameter("eq_lf_gain");
inline constexpr const ParamSpec& eqLmfFreq  = parameter("eq_lmf_freq");
inline constexpr const ParamSpec& eqLmfGain  = parameter("eq_lmf_gain");
inline constexpr const ParamSpec& eqHmfFreq  = parameter("eq_hmf_freq");
inline constexpr const ParamSpec& eqHmfGain  = parameter("eq_hmf_gain");
inline constexpr const ParamSpec& eqHfFreq   = parameter("eq_hf_freq");
inline constexpr const ParamSpec& eqHfGain   = parameter("eq_hf_gain");
inline constexpr const ParamSpec& eqLfBell   = parameter("eq_lf_bell");
inline constexpr const ParamSpec& eqHfBell   = parameter("eq_hf_bell");
inline constexpr const ParamSpec& compIn     = parameter("comp_in");
inline constexpr const ParamSpec& compThr    = parameter("comp_thr");
inline constexpr const ParamSpec& compRatio  = parameter("comp_ratio");
inline constexpr const ParamSpec& compAtt    = parameter("comp_att");
inline constexpr const ParamSpec& compRel    = parameter("comp_rel");
inline constexpr const ParamSpec& compMakeup = parameter("comp_makeup");
inline constexpr const ParamSpec& compAuto   = parameter("comp_auto");
inline constexpr const ParamSpec& fader      = parameter("fader");
inline constexpr const ParamSpec& order      = parameter("order");

// The sections' In switches by section id (0 Drive, 1 Filters, 2 Gate, 3 EQ, 4 Comp).
inline constexpr const ParamSpec* sectionIn[5] = { &driveIn, &filtIn, &gateIn, &eqIn, &compIn };
} // namespace params

// Every slot is taken by exactly one parameter.
constexpr bool slotsAreAPermutation()
{
    for (int s = 0; s < numParameters; ++s)
    {
        int owners = 0;
        for (const auto& p : parameterTable)
            owners += p.slot == s ? 1 : 0;
        if (owners != 1)
            return false;
    }
    return true;
}
static_assert(slotsAreAPermutation());

} // namespace tarnwick
