#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/Lv2Module.h"
#include "host/Lv2Plugin.h"

namespace lv2test
{
inline const char* const bundlePath = TARNWICK_LV2_BUNDLE;
inline const char* const modulePath = TARNWICK_LV2_MODULE;
inline const char* const pluginUri = TARNWICK_LV2_URI;
inline constexpr uint32_t numPorts = 4 + 33;
inline constexpr uint32_t firstControl = 4;
inline constexpr double sampleRate = 48000.0;

// The built module, opened once for the whole test program.
const LV2_Descriptor& tarnwick();

// An instance whose control values start at the parameters' defaults, as a
// host sets them from the description.
std::unique_ptr<lv2host::Lv2Plugin> makeTarnwick(lv2host::Lv2Plugin::Options options = {});

// The control port of a parameter id (as the state names it).
uint32_t port(const std::string& parameterId);

// A seeded stereo signal: a tone with noise, per channel.
std::vector<float> signal(size_t frames, uint64_t seed);

// Runs a plug-in over whole inputs in blocks of the given lengths (cycled),
// with separate input and output buffers.
void runSeparate(lv2host::Lv2Plugin& plugin, const std::vector<float>& inL, const std::vector<float>& inR,
                 std::vector<float>& outL, std::vector<float>& outR, const std::vector<uint32_t>& blocks);

// Gain of out over in in dB, by RMS over [from, to).
double gainDb(const std::vector<float>& in, const std::vector<float>& out, size_t from, size_t to);

// The state blob a plug-in saved under its one key (empty if none).
std::vector<uint8_t> savedBlob(lv2host::Lv2Plugin& plugin);
// Restores a blob as the plug-in's one property, typed as an atom chunk.
int restoreBlob(lv2host::Lv2Plugin& plugin, const std::vector<uint8_t>& blob);
} // namespace lv2test
