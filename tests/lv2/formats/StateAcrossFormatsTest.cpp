// One state blob for every format: what the LV2 plug-in saves loads in the
// CLAP plug-in and as the standalone program's state file, and back, with
// every value the same (each re-save gives the same bytes).

#include "ClapTestSupport.h"
#include "Lv2TestSupport.h"

#include "ParameterTable.h"
#include "PluginProcessor.h"
#include "StateFiles.h"

#include <gtest/gtest.h>

#include <fstream>

// Defined by the plug-in build; Standalone uses it to create the same processor the standalone
// program runs.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

using lv2test::port;

namespace
{
struct Setting
{
    const char* id;
    float value; // plain, as the LV2 port and the state hold it
};

// Values away from the defaults in every kind of parameter.
const Setting settings[] = {
    { "input", 6.0f },       { "drive_in", 1.0f },     { "drive", 37.5f },      { "drive_stage", 2.0f },
    { "hpf", 251.0f },       { "lpf", 12000.0f },      { "gate_hold", 125.0f }, { "gate_rel", 1500.0f },
    { "eq_lmf_gain", -4.5f }, { "eq_hf_bell", 1.0f },  { "comp_ratio", 2.5f },  { "fader", 0.6f },
    { "order", 87.0f },
};

// Copies the block's bytes into a vector, so saved states from every format can be compared with
// EXPECT_EQ.
std::vector<uint8_t> bytesOf(const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const uint8_t*>(block.getData());
    return { data, data + block.getSize() };
}

// The standalone program's processor and its state files.
struct Standalone
{
    std::unique_ptr<juce::AudioProcessor> processor { createPluginFilter() };
    // Declared after processor, so that in member order the processor already exists when
    // StateFiles is constructed with it.
    vy::standalone::StateFiles files { nullptr, processor };
    juce::TemporaryFile file { ".state" };

    // Saves through a real file and reads it back, so the bytes compared are exactly what the
    // standalone writes to disk.
    std::vector<uint8_t> save()
    {
        files.saveTo(file.getFile());
        juce::MemoryBlock block;
        file.getFile().loadFileAsData(block);
        return bytesOf(block);
    }
    void load(const std::vector<uint8_t>& blob)
    {
        // Overwrites the temporary file with the blob before loading, so each load reads only this
        // blob.
        file.getFile().replaceWithData(blob.data(), blob.size());
        files.loadFrom(file.getFile());
    }
    float raw(const char* id) const
    {
        // getRawParameterValue holds the plain value rather than the normalised one, so it
        // compares directly with Setting::value.
        return static_cast<TarnwickProcessor&>(*processor).apvts.getRawParameterValue(id)->load();
    }
};
} // namespace

TEST(StateAcrossFormats, Lv2ToClapToStandaloneAndBackKeepsEveryValueAndEveryByte)
{
    auto lv2 = lv2test::makeTarnwick();
    for (const auto& s : settings)
        lv2->control(port(s.id)) = s.value;
    lv2->activate();
    std::vector<float> in = lv2test::signal(960, 1), outL, outR;
    // Audio runs through the plug-in before saving, so the state compared is one taken from a
    // running instance rather than a fresh one.
    lv2test::runSeparate(*lv2, in, in, outL, outR, { 480 });
    const auto fromLv2 = lv2test::savedBlob(*lv2);
    ASSERT_FALSE(fromLv2.empty());

    claptest::Rig clap;
    ASSERT_TRUE(clap.instance.loadState(fromLv2));
    std::vector<uint8_t> fromClap;
    ASSERT_TRUE(clap.instance.saveState(fromClap));
    EXPECT_EQ(fromClap, fromLv2);

    Standalone standalone;
    standalone.load(fromClap);
    for (const auto& s : settings)
        EXPECT_NEAR(standalone.raw(s.id), s.value, std::abs(s.value) * 1e-6f) << s.id;
    const auto fromStandalone = standalone.save();
    // The standalone's file must hold the LV2 bytes unchanged, and a fresh LV2 instance restoring
    // them must save them again byte for byte.
    EXPECT_EQ(fromStandalone, fromLv2);

    auto again = lv2test::makeTarnwick();
    ASSERT_EQ(lv2test::restoreBlob(*again, fromStandalone), LV2_STATE_SUCCESS);
    EXPECT_EQ(lv2test::savedBlob(*again), fromLv2);
}

TEST(StateAcrossFormats, StandaloneAndClapStatesLoadInTheLv2PluginAndPlayTheSame)
{
    Standalone standalone;
    auto& tree = static_cast<TarnwickProcessor&>(*standalone.processor).apvts;
    for (const auto& s : settings)
    {
        auto* param = tree.getParameter(s.id);
        // setValueNotifyingHost takes a normalised value, so each plain setting is first converted
        // through the parameter's own range.
        param->setValueNotifyingHost(param->convertTo0to1(s.value));
    }
    const auto fromStandalone = standalone.save();

    claptest::Rig clap;
    ASSERT_TRUE(clap.instance.loadState(fromStandalone));
    std::vector<uint8_t> fromClap;
    ASSERT_TRUE(clap.instance.saveState(fromClap));

    // The cast makes both pointers const so the braced list has a single element type;
    // fromStandalone is const and fromClap is not.
    for (const std::vector<uint8_t>* blob : { &fromStandalone, static_cast<const std::vector<uint8_t>*>(&fromClap) })
    {
        auto lv2 = lv2test::makeTarnwick();
        lv2->activate();
        ASSERT_EQ(lv2test::restoreBlob(*lv2, *blob), LV2_STATE_SUCCESS);
        EXPECT_EQ(lv2test::savedBlob(*lv2), *blob);

        // Heard as the same ports moved by hand at the same moment.
        auto byPorts = lv2test::makeTarnwick();
        byPorts->activate();
        for (const auto& s : settings)
            byPorts->control(port(s.id)) = s.value;
        std::vector<float> in = lv2test::signal(9600, 2), a, b, c, d;
        lv2test::runSeparate(*lv2, in, in, a, b, { 512 });
        lv2test::runSeparate(*byPorts, in, in, c, d, { 512 });
        // Gains are measured over samples 4800 to 9600, the second half of the signal, and must
        // agree within a millionth of a decibel.
        EXPECT_NEAR(lv2test::gainDb(in, a, 4800, 9600), lv2test::gainDb(in, c, 4800, 9600), 1e-6);
    }
}
