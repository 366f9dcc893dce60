#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/Instance.h"
#include "host/PluginModule.h"
#include "host/TestHost.h"

namespace claptest
{
inline const char* const pluginPath = TARNWICK_CLAP_PATH;
inline const char* const pluginId = TARNWICK_CLAP_ID;

// The host id of a parameter id: 32-bit FNV-1a of its UTF-8 bytes.
uint32_t paramId(const std::string& parameterId);

// The built tarnwick.clap, opened once for the whole test program.
const claphost::PluginModule& tarnwickModule();

// A host and an instance of one plug-in, created and initialised.
struct Rig
{
    explicit Rig(const claphost::PluginModule& module = tarnwickModule(), const std::string& id = pluginId,
                 claphost::HostOptions options = {});

    // Activates and starts processing.
    void start(double sampleRate, uint32_t maxFrames);

    claphost::TestHost host;
    claphost::Instance instance;
};

// Two channels of a test signal and the output they are processed into.
struct StereoBlock
{
    explicit StereoBlock(size_t frames);
    float* in[2];
    float* out[2];
    std::vector<float> left, right, outLeft, outRight;
};

// A seeded signal: a tone with noise, then near-silence, per channel.
void fillSignal(std::vector<float>& samples, double sampleRate, uint64_t seed, size_t start);

// Events that put every section in, with settings that make each one work.
void allSectionsIn(claphost::EventList& events);

// Index of the first sample that is NaN, infinite or subnormal, or -1.
long firstBadSample(const float* samples, size_t count);
} // namespace claptest
