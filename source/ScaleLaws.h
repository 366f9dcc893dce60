// Written by tools/art/build.py from tools/art/laws.json: change the source there and run it.
#pragma once

// Scale laws that the art draws and the program applies: the fader's travel
// in dB and the two needles' turn. tools/art/laws.json says what each means.
namespace tarnwick::laws
{

// Fader: 0 dB at the unity position; linear in dB up to topDb at the top,
// 10^(dB / dbPerDecadeBelow) below, silent under floorDb.
inline constexpr double faderUnityPosition = 0.75;
inline constexpr double faderTopDb = 10.0;
inline constexpr double faderDbPerDecadeBelow = 60.0;
inline constexpr double faderFloorDb = -80.0;

// Level needle: linear in amplitude between its marks at these levels in dB.
inline constexpr float levelNeedleLowMarkDb = -20.0f;
inline constexpr float levelNeedleUnityMarkDb = 0.0f;
inline constexpr float levelNeedleEndMarkDb = 3.0f;

// Gain-reduction needle: square root of the reduction, full at this many dB.
inline constexpr float grNeedleFullScaleDb = 20.0f;

} // namespace tarnwick::laws
