// Any bytes through the CLAP state extension's load, read through an istream
// in chunks of varying size, then a process call: no crash, no hang, nothing
// non-finite in the audio, and the state saved afterwards loads back and
// saves the same bytes.

#include "FuzzCheck.h"
#include "host/Instance.h"
#include "host/PluginModule.h"
#include "host/TestHost.h"
#include "plugin/Entry.h"

#include <cmath>
#include <cstdint>
#include <vector>

using fuzzsupport::check;

namespace
{
constexpr uint32_t frames = 256;

// One host and one instance for the whole run, activated and processing.
// Both live until the process ends, like the framework they bring up.
claphost::Instance& instance()
{
    static auto* module = claphost::PluginModule::fromEntry(clapwrap::pluginEntry(), "in-process").release();
    static auto* host = new claphost::TestHost();
    static auto* inst = []
    {
        auto* i = new claphost::Instance(*module, *host, clapwrap::descriptor.id);
        check(i->init() && i->activate(48000.0, 1, frames) && i->startProcessing(), "start");
        return i;
    }();
    return *inst;
}

void processAndCheck(claphost::Instance& inst)
{
    static std::vector<float> left(frames), right(frames);
    static uint32_t seed = 1;
    for (uint32_t i = 0; i < frames; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        left[i] = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
        right[i] = -left[i];
    }
    float* channels[2] = { left.data(), right.data() };
    check(inst.process(channels, channels, 2, frames) == CLAP_PROCESS_CONTINUE, "process");
    for (uint32_t i = 0; i < frames; ++i)
        check(std::isfinite(left[i]) && std::isfinite(right[i]), "finite output");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& inst = instance();
    const std::vector<uint8_t> bytes(data, data + size);
    // Hosts hand the state over in pieces of any size; the size of the input
    // picks one, from single bytes up to whole blobs.
    const size_t chunk = size % 3 == 0 ? 1 : (size % 3 == 1 ? 61 : SIZE_MAX);
    inst.loadState(bytes, chunk);

    for (const auto& p : inst.params())
    {
        const auto v = inst.paramValue(p.id);
        check(v && std::isfinite(*v) && *v >= p.min && *v <= p.max, "parameter in range");
    }

    processAndCheck(inst);

    std::vector<uint8_t> saved, again;
    check(inst.saveState(saved), "save");
    check(inst.loadState(saved, 7), "saved state loads");
    check(inst.saveState(again), "save again");
    check(again == saved, "same bytes saved again");
    return 0;
}
