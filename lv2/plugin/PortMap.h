#pragma once

#include "ParameterTable.h"

#include <cstdint>

// The plug-in's ports by index, as the generated description lists them: the
// audio inputs and outputs, then one control input per parameter in the
// parameter table's order. The plug-in, its description and its editor all
// read this one map.
namespace lv2wrap::ports
{
struct AudioPort
{
    const char* symbol;
    const char* name;
    bool isInput;
};

inline constexpr AudioPort audio[] = {
    { "in_l", "Input L", true },
    { "in_r", "Input R", true },
    { "out_l", "Output L", false },
    { "out_r", "Output R", false },
};
inline constexpr uint32_t numAudio = sizeof(audio) / sizeof(audio[0]);
inline constexpr uint32_t inputL = 0, inputR = 1, outputL = 2, outputR = 3;

inline constexpr uint32_t firstParameter = numAudio;
inline constexpr uint32_t count = firstParameter + static_cast<uint32_t>(tarnwick::numParameters);

// The control port of a parameter-table row, and back (-1 for an audio port).
constexpr uint32_t forParameter(int row) { return firstParameter + static_cast<uint32_t>(row); }
constexpr int parameterRow(uint32_t port)
{
    return port >= firstParameter && port < count ? static_cast<int>(port - firstParameter) : -1;
}
} // namespace lv2wrap::ports
