// Written by tools/art/build.py from tools/art/scene.py and build.py: change the source there and run it.
#pragma once

// Every art name the editor and the kit draw, and the section parts' names,
// as the art scripts make them. Layout rects use the same names.
namespace tarnwick::art
{

// Knob layers, in strip order.
inline constexpr const char* knobNames[22] = {
    "knobInput", "knobDrive", "knobHpf", "knobLpf", "knobGateThresh", "knobGateRange",
    "knobGateAttack", "knobGateHold", "knobGateRelease", "knobEqLowGain", "knobEqLoMidGain",
    "knobEqHiMidGain", "knobEqHighGain", "knobEqLowFreq", "knobEqLoMidFreq", "knobEqHiMidFreq",
    "knobEqHighFreq", "knobCompThresh", "knobCompRatio", "knobCompAttack", "knobCompRelease",
    "knobCompMakeup",
};

// Every other baked layer (panel, plates, lit layers, effects, logos, badge).
inline constexpr const char* otherLayerNames[58] = {
    "panel", "plateDrive", "plateFilters", "plateGate", "plateEq", "plateComp", "driveInLit",
    "filtersInLit", "gateInLit", "eqInLit", "compInLit", "stage1Lit", "stage2Lit", "stage3Lit",
    "gateLedLit", "loBellOn", "hiBellOn", "autoLit", "loBellDown", "hiBellDown", "s3Scorch",
    "s3Lamp", "s3Smoke", "s3Sparks", "faderCap", "lcdFrame", "lcdFrameDim", "alienRest",
    "alienBlink1", "alienBlink2", "alienBlink3", "alienBlink4", "alienGlanceLeft",
    "alienGlanceRight", "feelerL", "feelerR", "logoBrazzleLid", "logoSieve", "logoTiltFigure",
    "logoViceBody", "logoViceHandle", "logoViceKnob", "logoViceHub", "logoTiltPoseB",
    "logoTiltPoseC", "logoTiltPoseD", "logoTiltPoseE", "logoTiltPoseF", "logoTollArm",
    "logoTollArmBase", "logoBrazzleLidUnder", "logoSieveUnder", "logoTiltFigureUnder",
    "logoViceBodyUnder", "logoViceHandleUnder", "logoViceKnobUnder", "glyphs", "logo",
};

// Plate art by section id (0 Drive, 1 Filters, 2 Gate, 3 EQ, 4 Comp).
inline constexpr const char* plateNames[5] = {
    "plateDrive", "plateFilters", "plateGate", "plateEq", "plateComp",
};

// Grip areas by section id.
inline constexpr const char* gripNames[5] = {
    "gripDrive", "gripFilters", "gripGate", "gripEq", "gripComp",
};

// Lit In switches by section id.
inline constexpr const char* inLitNames[5] = {
    "driveInLit", "filtersInLit", "gateInLit", "eqInLit", "compInLit",
};

// The alien's poses: rest, the blink frames, the two glances.
inline constexpr const char* alienPoseNames[7] = {
    "alienRest", "alienBlink1", "alienBlink2", "alienBlink3", "alienBlink4", "alienGlanceLeft",
    "alienGlanceRight",
};

} // namespace tarnwick::art
