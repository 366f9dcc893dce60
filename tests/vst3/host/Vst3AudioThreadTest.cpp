#include "AllocationGuard.h"
#include "HostedVst3.h"
#include "MessagePump.h"
#include "RawProcess.h"

#include <cstdlib>
#include <thread>
#include <vector>

// The VST3 module's process call as a host's audio thread makes it, with
// parameter changes in every block and the editor open: no heap allocation
// and no lock, as in the CLAP and LV2 plug-ins.

namespace
{
using namespace Steinberg;
using vst3test::loadVst3;
using vst3test::parameterNamed;
} // namespace

TEST(Vst3AudioThread, ProcessWithChangesEveryBlockAndTheEditorOpenAllocatesAndLocksNothing)
{
    constexpr int32 frames = 512;
    auto plugin = loadVst3(48000.0, frames);
    ASSERT_NE(plugin, nullptr);
    plugin->prepareToPlay(48000.0, frames);
    // The editor's controls listen to the parameters while it is open.
    std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
    ASSERT_NE(editor, nullptr);
    if (std::getenv("DISPLAY") != nullptr)
    {
        editor->addToDesktop(0);
        editor->setVisible(true);
    }
    vy::test::pumpMessages(300);

    auto* processor = vst3test::audioProcessorOf(*plugin);
    ASSERT_NE(processor, nullptr);
    vst3test::Changes<3> changes;
    const char* names[] = { "Input Gain", "Drive", "Fader" };
    for (size_t i = 0; i < changes.changes.size(); ++i)
    {
        auto* p = dynamic_cast<juce::HostedAudioProcessorParameter*>(parameterNamed(*plugin, names[i]));
        ASSERT_NE(p, nullptr) << names[i];
        changes.changes[i].id = static_cast<Vst::ParamID>(p->getParameterID().getLargeIntValue());
    }

    std::vector<float> left(frames, 0.1f), right(frames, -0.1f);
    vst3test::StereoProcess stereo(left.data(), right.data(), frames, &changes);

    // The host's audio thread, not its message thread.
    std::vector<allocguard::Counts> counts;
    std::thread audio([&] {
        for (int block = 0; block < 12; ++block)
        {
            for (auto& c : changes.changes)
                c.value = block % 2 == 0 ? 0.3 : 0.7;
            // The first blocks may settle what the module sets up once.
            allocguard::arm();
            const auto result = processor->process(stereo.data);
            const auto blockCounts = allocguard::disarm();
            if (result != kResultTrue)
                return;
            if (block >= 4)
                counts.push_back(blockCounts);
        }
    });
    audio.join();
    ASSERT_EQ(counts.size(), 8u);
    for (size_t b = 0; b < counts.size(); ++b)
    {
        EXPECT_EQ(counts[b].allocations, 0) << "block " << b + 4;
        EXPECT_EQ(counts[b].frees, 0) << "block " << b + 4;
        EXPECT_EQ(counts[b].locks, 0) << "block " << b + 4;
    }
    // The message thread then brings the state up to the host's last values
    // (0.7 of Input Gain's -20..+20 dB: +8 dB).
    vy::test::pumpMessages(200);
    Steinberg::MemoryStream stream;
    ASSERT_EQ(vst3test::componentOf(*plugin)->getState(&stream), kResultOk);
    std::unique_ptr<juce::XmlElement> state(juce::AudioProcessor::getXmlFromBinary(stream.getData(), static_cast<int>(stream.getSize())));
    ASSERT_NE(state, nullptr);
    auto* input = state->getChildByAttribute("id", "input");
    ASSERT_NE(input, nullptr);
    EXPECT_NEAR(input->getDoubleAttribute("value"), 8.0, 1e-4);
    processor->release();
    vy::test::pumpMessages(100);
    plugin->editorBeingDeleted(editor.get());
}
