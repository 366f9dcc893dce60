/*
 * Holds the art layer names as two fixed arrays of C strings, the knob layers and every other
 * layer, and joins them into one vector of strings with the knobs first. Callers that need the
 * full set, such as a check against the stored images, read them through allLayerNames.
 */
#pragma once

#include <iterator>
#include <string>
#include <vector>

namespace tarnwick::art
{
// Every art name the editor and the kit draw, by the part of the face it is.
inline const char* const knobNames[] = {
    "knobInput", "knobDrive", "knobHpf", "knobLpf",
    "knobGateThresh", "knobGateRange", "knobGateAttack", "knobGateHold", "knobGateRelease",
    "knobEqLowGain", "knobEqLoMidGain", "knobEqHiMidGain", "knobEqHighGain",
    "knobEqLowFreq", "knobEqLoMidFreq", "knobEqHiMidFreq", "knobEqHighFreq",
    "knobCompThresh", "knobCompRatio", "knobCompAttack", "knobCompRelease", "knobCompMakeup",
};

// These are the layers that are not knobs: the panel and its plates, lit and pressed states, the
// stage-three pieces, the fader cap and display frames, and the alien and logo pieces with their
// under layers.
inline const char* const otherLayerNames[] = {
    "panel", "glyphs", "logo",
    "plateDrive", "plateFilters", "plateGate", "plateEq", "plateComp",
    "driveInLit", "filtersInLit", "gateInLit", "eqInLit", "compInLit",
    "stage1Lit", "stage2Lit", "stage3Lit", "gateLedLit", "loBellOn", "hiBellOn", "autoLit",
    "loBellDown", "hiBellDown",
    "s3Scorch", "s3Lamp", "s3Smoke", "s3Sparks",
    "faderCap", "lcdFrame", "lcdFrameDim",
    "alienRest", "alienBlink1", "alienBlink2", "alienBlink3", "alienBlink4",
    "alienGlanceLeft", "alienGlanceRight", "feelerL", "feelerR",
    "logoBrazzleLid", "logoBrazzleLidUnder", "logoSieve", "logoSieveUnder",
    "logoTollArm", "logoTollArmBase",
    "logoTiltFigure", "logoTiltFigureUnder",
    "logoTiltPoseB", "logoTiltPoseC", "logoTiltPoseD", "logoTiltPoseE", "logoTiltPoseF",
    "logoViceBody", "logoViceBodyUnder", "logoViceHandle", "logoViceHandleUnder",
    "logoViceKnob", "logoViceKnobUnder", "logoViceHub",
};

// Order follows the arrays, so every index below the knob count names a knob. A name placed in
// both arrays would appear twice, because nothing merges duplicates.
inline std::vector<std::string> allLayerNames()
{
    std::vector<std::string> names (std::begin (knobNames), std::end (knobNames));
    names.insert (names.end(), std::begin (otherLayerNames), std::end (otherLayerNames));
    return names;
}

} // namespace tarnwick::art
