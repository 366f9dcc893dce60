/*
 * Shared steps for the plug-in tests: tarnwick() opens the built module once and hands out its
 * descriptor, makeTarnwick creates instances with every control at its table default, and port
 * maps a parameter id to its control port. signal makes repeatable input, runSeparate feeds it
 * through an instance block by block, gainDb measures the level change, and savedBlob and
 * restoreBlob carry the plug-in's state as one chunk property.
 */
#include "Lv2TestSupport.h"

#include <gtest/gtest.h>
#include <lv2/atom/atom.h>

#include <cmath>
#include <memory>
#include <random>

#include "ParameterTable.h"

namespace lv2test
{
const LV2_Descriptor& tarnwick()
{
    // The function-local static opens the module on the first call only, so a failure is reported
    // once and later calls reuse the result.
    static const auto module = []
    {
        std::string error;
        auto m = lv2host::Lv2Module::open(modulePath, error);
        if (m == nullptr)
            ADD_FAILURE() << "cannot open " << modulePath << ": " << error;
        return m;
    }();
    const auto* d = module != nullptr ? module->find(pluginUri) : nullptr;
    // A reference must be returned, so a missing module or URI ends the program instead of going
    // on.
    if (d == nullptr)
        std::abort();
    return *d;
}

std::unique_ptr<lv2host::Lv2Plugin> makeTarnwick(lv2host::Lv2Plugin::Options options)
{
    auto plugin = std::make_unique<lv2host::Lv2Plugin>(tarnwick(), sampleRate, numPorts, options);
    EXPECT_TRUE(plugin->valid());
    // Control rows follow the audio ports in table order: row 0 is port firstControl, 4.
    for (int row = 0; row < tarnwick::numParameters; ++row)
        plugin->control(firstControl + static_cast<uint32_t>(row)) = tarnwick::parameterTable[row].defaultValue;
    return plugin;
}

uint32_t port(const std::string& parameterId)
{
    const int row = tarnwick::parameterIndex(parameterId);
    // An unknown id gives a negative row, which this expectation reports.
    EXPECT_GE(row, 0) << parameterId;
    return firstControl + static_cast<uint32_t>(row);
}

std::vector<float> signal(size_t frames, uint64_t seed)
{
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<float> noise(-0.05f, 0.05f);
    std::vector<float> out(frames);
    // The seed picks one of five tones, 440 to 840 Hz in steps of 100: seed 7 gives 640 Hz; with
    // noise of ±0.05 the peaks stay within ±0.3.
    const double freq = 440.0 + 100.0 * static_cast<double>(seed % 5);
    for (size_t i = 0; i < frames; ++i)
        out[i] = 0.25f * static_cast<float>(std::sin(2.0 * M_PI * freq * static_cast<double>(i) / sampleRate)) + noise(rng);
    return out;
}

void runSeparate(lv2host::Lv2Plugin& plugin, const std::vector<float>& inL, const std::vector<float>& inR,
                 std::vector<float>& outL, std::vector<float>& outR, const std::vector<uint32_t>& blocks)
{
    outL.assign(inL.size(), 0.0f);
    outR.assign(inR.size(), 0.0f);
    size_t k = 0;
    for (size_t pos = 0; pos < inL.size(); ++k)
    {
        // Block lengths cycle and the last is cut to what remains: 1000 frames with blocks {256}
        // run as 256, 256, 256 and 232. blocks must not be empty, and the right input must be as
        // long as the left.
        const auto n = static_cast<uint32_t>(std::min<size_t>(blocks[k % blocks.size()], inL.size() - pos));
        // Ports are reconnected at each block's offset, since an LV2 instance processes whatever
        // buffers it was last connected to.
        plugin.connectAudio(inL.data() + pos, inR.data() + pos, outL.data() + pos, outR.data() + pos);
        plugin.run(n);
        pos += n;
    }
}

double gainDb(const std::vector<float>& in, const std::vector<float>& out, size_t from, size_t to)
{
    double si = 0.0, so = 0.0;
    for (size_t i = from; i < to; ++i)
    {
        si += static_cast<double>(in[i]) * in[i];
        so += static_cast<double>(out[i]) * out[i];
    }
    // Summed squares over the same range stand in for mean squares, so a doubled output gives
    // 10·log10(4), about 6.02 dB.
    return 10.0 * std::log10(so / si);
}

std::vector<uint8_t> savedBlob(lv2host::Lv2Plugin& plugin)
{
    std::vector<lv2host::Lv2Plugin::Property> properties;
    // A failed save, or any count other than one property, gives an empty blob.
    if (plugin.save(properties) != LV2_STATE_SUCCESS || properties.size() != 1)
        return {};
    EXPECT_EQ(properties[0].type, plugin.urids().map(LV2_ATOM__Chunk));
    EXPECT_EQ(properties[0].key, plugin.urids().map((std::string(pluginUri) + "#state").c_str()));
    return properties[0].value;
}

int restoreBlob(lv2host::Lv2Plugin& plugin, const std::vector<uint8_t>& blob)
{
    auto& urids = plugin.urids();
    // Key and type match what savedBlob checks, so a blob it returned restores as the same
    // property.
    const std::vector<lv2host::Lv2Plugin::Property> properties {
        { urids.map((std::string(pluginUri) + "#state").c_str()), urids.map(LV2_ATOM__Chunk),
          LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, blob }
    };
    return plugin.restore(properties);
}
} // namespace lv2test
