// Written by tools/art/build.py from tools/art/scene.py, layout.py and build.py: change the source there and run it.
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

// Each layer by name, for code that draws or places one of them.
namespace layers
{
// Each string here is spelled exactly like its identifier and repeats an entry of knobNames or
// otherLayerNames, so code that draws by constant and code that loops over the arrays name the
// same layer. The 22 knob entries keep knobNames' order.
inline constexpr const char* knobInput = "knobInput";
inline constexpr const char* knobDrive = "knobDrive";
inline constexpr const char* knobHpf = "knobHpf";
inline constexpr const char* knobLpf = "knobLpf";
inline constexpr const char* knobGateThresh = "knobGateThresh";
inline constexpr const char* knobGateRange = "knobGateRange";
inline constexpr const char* knobGateAttack = "knobGateAttack";
inline constexpr const char* knobGateHold = "knobGateHold";
inline constexpr const char* knobGateRelease = "knobGateRelease";
inline constexpr const char* knobEqLowGain = "knobEqLowGain";
inline constexpr const char* knobEqLoMidGain = "knobEqLoMidGain";
inline constexpr const char* knobEqHiMidGain = "knobEqHiMidGain";
inline constexpr const char* knobEqHighGain = "knobEqHighGain";
inline constexpr const char* knobEqLowFreq = "knobEqLowFreq";
inline constexpr const char* knobEqLoMidFreq = "knobEqLoMidFreq";
inline constexpr const char* knobEqHiMidFreq = "knobEqHiMidFreq";
inline constexpr const char* knobEqHighFreq = "knobEqHighFreq";
inline constexpr const char* knobCompThresh = "knobCompThresh";
inline constexpr const char* knobCompRatio = "knobCompRatio";
inline constexpr const char* knobCompAttack = "knobCompAttack";
inline constexpr const char* knobCompRelease = "knobCompRelease";
inline constexpr const char* knobCompMakeup = "knobCompMakeup";
// panel is the first of the 58 entries in otherLayerNames, and the rest follow in that array's
// order.
inline constexpr const char* panel = "panel";
// The five plates follow section ids 0 to 4, the same order as plateNames, so a section id picks
// the same plate in either form.
inline constexpr const char* plateDrive = "plateDrive";
inline constexpr const char* plateFilters = "plateFilters";
inline constexpr const char* plateGate = "plateGate";
inline constexpr const char* plateEq = "plateEq";
inline constexpr const char* plateComp = "plateComp";
// The In lights also follow section ids 0 to 4, as inLitNames does.
inline constexpr const char* driveInLit = "driveInLit";
inline constexpr const char* filtersInLit = "filtersInLit";
inline constexpr const char* gateInLit = "gateInLit";
inline constexpr const char* eqInLit = "eqInLit";
inline constexpr const char* compInLit = "compInLit";
// These three are numbered from 1, whereas section ids start at 0.
inline constexpr const char* stage1Lit = "stage1Lit";
inline constexpr const char* stage2Lit = "stage2Lit";
inline constexpr const char* stage3Lit = "stage3Lit";
inline constexpr const char* gateLedLit = "gateLedLit";
// The lo and hi prefixes pair these layers with loBellDown and hiBellDown below and with the
// loBellHit and hiBellHit rects.
inline constexpr const char* loBellOn = "loBellOn";
inline constexpr const char* hiBellOn = "hiBellOn";
inline constexpr const char* autoLit = "autoLit";
inline constexpr const char* loBellDown = "loBellDown";
inline constexpr const char* hiBellDown = "hiBellDown";
// Of the four s3 layers, s3Smoke and s3Sparks each have a rect named from their own stem in rects:
// s3SmokeRoot and s3SparksCentre.
inline constexpr const char* s3Scorch = "s3Scorch";
inline constexpr const char* s3Lamp = "s3Lamp";
inline constexpr const char* s3Smoke = "s3Smoke";
inline constexpr const char* s3Sparks = "s3Sparks";
// faderCap is the only fader layer. The fader's travel, rest height, slot and hit area are rects.
inline constexpr const char* faderCap = "faderCap";
// lcdFrame and lcdFrameDim are two layers for the same frame. The lcd and lcdText rects are listed
// separately.
inline constexpr const char* lcdFrame = "lcdFrame";
inline constexpr const char* lcdFrameDim = "lcdFrameDim";
// AlienFigure makes this pose 0 and uses its rect as the face area for clipping, repainting and
// every pose it draws.
inline constexpr const char* alienRest = "alienRest";
// AlienFigure finds blink frames by building alienBlink followed by 1, 2 and so on until a name
// has no layer. Any added frame must therefore take the next number, and a gap hides every frame
// after it.
inline constexpr const char* alienBlink1 = "alienBlink1";
inline constexpr const char* alienBlink2 = "alienBlink2";
inline constexpr const char* alienBlink3 = "alienBlink3";
inline constexpr const char* alienBlink4 = "alienBlink4";
// Both glances come after the blink frames in AlienFigure's pose list, left first. Any pose change
// into or out of either one cross-fades.
inline constexpr const char* alienGlanceLeft = "alienGlanceLeft";
inline constexpr const char* alienGlanceRight = "alienGlanceRight";
// Each feeler's rect, grown by 9 on every side, is what AlienFigure repaints and clip-tests, and
// the layer is drawn rotated about the rect named feelerL or feelerR plus Pivot.
inline constexpr const char* feelerL = "feelerL";
inline constexpr const char* feelerR = "feelerR";
// Six of these logo layers each have a partner of the same name plus Under, listed after the
// poses. logoViceHub, logoTollArm and logoTollArmBase have none.
inline constexpr const char* logoBrazzleLid = "logoBrazzleLid";
inline constexpr const char* logoSieve = "logoSieve";
inline constexpr const char* logoTiltFigure = "logoTiltFigure";
inline constexpr const char* logoViceBody = "logoViceBody";
inline constexpr const char* logoViceHandle = "logoViceHandle";
inline constexpr const char* logoViceKnob = "logoViceKnob";
inline constexpr const char* logoViceHub = "logoViceHub";
// The poses run from B to F with no A, and each has a rect of the same name plus Anchor in rects.
inline constexpr const char* logoTiltPoseB = "logoTiltPoseB";
inline constexpr const char* logoTiltPoseC = "logoTiltPoseC";
inline constexpr const char* logoTiltPoseD = "logoTiltPoseD";
inline constexpr const char* logoTiltPoseE = "logoTiltPoseE";
inline constexpr const char* logoTiltPoseF = "logoTiltPoseF";
inline constexpr const char* logoTollArm = "logoTollArm";
inline constexpr const char* logoTollArmBase = "logoTollArmBase";
inline constexpr const char* logoBrazzleLidUnder = "logoBrazzleLidUnder";
inline constexpr const char* logoSieveUnder = "logoSieveUnder";
inline constexpr const char* logoTiltFigureUnder = "logoTiltFigureUnder";
inline constexpr const char* logoViceBodyUnder = "logoViceBodyUnder";
inline constexpr const char* logoViceHandleUnder = "logoViceHandleUnder";
inline constexpr const char* logoViceKnobUnder = "logoViceKnobUnder";
// glyphs and logo end otherLayerNames in the same order.
inline constexpr const char* glyphs = "glyphs";
inline constexpr const char* logo = "logo";
} // namespace layers

// Every other layout entry by name: hit areas, pivots, windows, travels, angles.
namespace rects
{
// These are layout entries that are not layers. Lookups such as space.rect take these strings, so
// a spelling here must match the layout's.
inline constexpr const char* content = "content";
// The gr and vu entries form two matching sets with the same suffixes: Window, NeedlePivot,
// NeedleAngles, NeedleLength and NeedleHub.
inline constexpr const char* grWindow = "grWindow";
inline constexpr const char* grNeedlePivot = "grNeedlePivot";
inline constexpr const char* grNeedleAngles = "grNeedleAngles";
inline constexpr const char* grNeedleLength = "grNeedleLength";
inline constexpr const char* grNeedleHub = "grNeedleHub";
inline constexpr const char* vuWindow = "vuWindow";
inline constexpr const char* vuNeedlePivot = "vuNeedlePivot";
inline constexpr const char* vuNeedleAngles = "vuNeedleAngles";
inline constexpr const char* vuNeedleLength = "vuNeedleLength";
inline constexpr const char* vuNeedleHub = "vuNeedleHub";
// AlienFigure does not use these constants. It builds these strings by appending Pivot to the
// feeler layer names, so renaming a feeler layer also requires renaming its pivot.
inline constexpr const char* feelerLPivot = "feelerLPivot";
inline constexpr const char* feelerRPivot = "feelerRPivot";
// logoTiltZone is the only Zone entry, and logoTollArmRest is the only Rest entry.
inline constexpr const char* logoTiltFigurePivot = "logoTiltFigurePivot";
inline constexpr const char* logoTiltPoseBAnchor = "logoTiltPoseBAnchor";
inline constexpr const char* logoTiltPoseCAnchor = "logoTiltPoseCAnchor";
inline constexpr const char* logoTiltPoseDAnchor = "logoTiltPoseDAnchor";
inline constexpr const char* logoTiltPoseEAnchor = "logoTiltPoseEAnchor";
inline constexpr const char* logoTiltPoseFAnchor = "logoTiltPoseFAnchor";
inline constexpr const char* logoTiltHit = "logoTiltHit";
inline constexpr const char* logoTiltZone = "logoTiltZone";
// Each logo pivot repeats its layer's name plus Pivot, and each hit area takes the part's stem
// plus Hit.
inline constexpr const char* logoBrazzleLidPivot = "logoBrazzleLidPivot";
inline constexpr const char* logoTollArmPivot = "logoTollArmPivot";
inline constexpr const char* logoTollArmRest = "logoTollArmRest";
inline constexpr const char* logoSievePivot = "logoSievePivot";
inline constexpr const char* logoViceBodyPivot = "logoViceBodyPivot";
inline constexpr const char* logoViceHandlePivot = "logoViceHandlePivot";
inline constexpr const char* logoViceKnobPivot = "logoViceKnobPivot";
inline constexpr const char* logoViceHubPivot = "logoViceHubPivot";
inline constexpr const char* logoBrazzleHit = "logoBrazzleHit";
inline constexpr const char* logoTollHit = "logoTollHit";
inline constexpr const char* logoSieveHit = "logoSieveHit";
inline constexpr const char* logoViceHit = "logoViceHit";
// Each knob layer has a pivot named by appending Pivot, the same form AlienFigure builds for the
// feelers. knobInputPivot comes last here, although knobInput leads knobNames.
inline constexpr const char* knobDrivePivot = "knobDrivePivot";
inline constexpr const char* knobHpfPivot = "knobHpfPivot";
inline constexpr const char* knobLpfPivot = "knobLpfPivot";
inline constexpr const char* knobGateThreshPivot = "knobGateThreshPivot";
inline constexpr const char* knobGateRangePivot = "knobGateRangePivot";
inline constexpr const char* knobGateAttackPivot = "knobGateAttackPivot";
inline constexpr const char* knobGateHoldPivot = "knobGateHoldPivot";
inline constexpr const char* knobGateReleasePivot = "knobGateReleasePivot";
inline constexpr const char* knobEqLowGainPivot = "knobEqLowGainPivot";
inline constexpr const char* knobEqLoMidGainPivot = "knobEqLoMidGainPivot";
inline constexpr const char* knobEqHiMidGainPivot = "knobEqHiMidGainPivot";
inline constexpr const char* knobEqHighGainPivot = "knobEqHighGainPivot";
inline constexpr const char* knobEqLowFreqPivot = "knobEqLowFreqPivot";
inline constexpr const char* knobEqLoMidFreqPivot = "knobEqLoMidFreqPivot";
inline constexpr const char* knobEqHiMidFreqPivot = "knobEqHiMidFreqPivot";
inline constexpr const char* knobEqHighFreqPivot = "knobEqHighFreqPivot";
inline constexpr const char* knobCompThreshPivot = "knobCompThreshPivot";
inline constexpr const char* knobCompRatioPivot = "knobCompRatioPivot";
inline constexpr const char* knobCompAttackPivot = "knobCompAttackPivot";
inline constexpr const char* knobCompReleasePivot = "knobCompReleasePivot";
inline constexpr const char* knobCompMakeupPivot = "knobCompMakeupPivot";
inline constexpr const char* knobInputPivot = "knobInputPivot";
// faderTravel, faderRestY, faderSlot and faderHit are the fader's rects. Its only layer is
// faderCap.
inline constexpr const char* faderTravel = "faderTravel";
inline constexpr const char* faderRestY = "faderRestY";
inline constexpr const char* faderSlot = "faderSlot";
inline constexpr const char* faderHit = "faderHit";
// These two rects take the stems of the s3Smoke and s3Sparks layers.
inline constexpr const char* s3SmokeRoot = "s3SmokeRoot";
inline constexpr const char* s3SparksCentre = "s3SparksCentre";
// The grips follow section ids 0 to 4, the same strings and order as gripNames.
inline constexpr const char* gripDrive = "gripDrive";
inline constexpr const char* gripFilters = "gripFilters";
inline constexpr const char* gripGate = "gripGate";
inline constexpr const char* gripEq = "gripEq";
inline constexpr const char* gripComp = "gripComp";
// These hit areas match the loBell and hiBell layers by prefix.
inline constexpr const char* loBellHit = "loBellHit";
inline constexpr const char* hiBellHit = "hiBellHit";
// lcd and lcdText are rects, while the frame around them is one of the two lcdFrame layers.
inline constexpr const char* lcd = "lcd";
inline constexpr const char* lcdText = "lcdText";
} // namespace rects

} // namespace tarnwick::art
