// The LV2 plug-in called by a host on the threads LV2 allows: instances made
// on two threads at once, and state saved and restored on the host's thread
// while the plug-in's own message thread runs the framework's timers. The
// thread sanitizer build runs these; a race there fails them.

#include <gtest/gtest.h>

#include "Descriptor.h"
#include "ParameterTable.h"
#include "PortMap.h"
#include "host/Lv2Plugin.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr uint32_t blockSize = 64;

uint32_t portOf(const char* id)
{
    return lv2wrap::ports::forParameter(tarnwick::parameterIndex(id));
}

std::unique_ptr<lv2host::Lv2Plugin> makePlugin()
{
    auto plugin = std::make_unique<lv2host::Lv2Plugin>(lv2wrap::pluginDescriptor(), 48000.0, lv2wrap::ports::count);
    if (!plugin->valid())
        return nullptr;
    for (int row = 0; row < tarnwick::numParameters; ++row)
        plugin->control(lv2wrap::ports::forParameter(row)) = tarnwick::parameterTable[row].defaultValue;
    return plugin;
}

// Threads of this process by their name.
int threadsNamed(const std::string& name)
{
    int n = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    {
        std::string comm;
        std::getline(std::ifstream(task.path() / "comm"), comm);
        n += comm == name ? 1 : 0;
    }
    return n;
}

// A parameter's value in a saved blob.
float savedValue(const std::vector<lv2host::Lv2Plugin::Property>& state, const char* id)
{
    if (state.size() != 1)
        return -1.0f;
    const auto xml = juce::AudioProcessor::getXmlFromBinary(state[0].value.data(), (int) state[0].value.size());
    auto* param = xml != nullptr ? xml->getChildByAttribute("id", id) : nullptr;
    return param != nullptr ? (float) param->getDoubleAttribute("value") : -1.0f;
}
} // namespace

// Two hosts' threads make the process's first two instances at the same
// moment (a scan on workers): one message thread of the plug-in's own starts,
// decided under one lock, and the other instance's processor is built while
// that thread is held, so its parameter tree's timer does not run there
// half-built (the thread sanitizer build sees either race).
TEST(Lv2HostThreads, TwoFirstInstancesOnTwoThreadsStartOneMessageThread)
{
    for (int round = 0; round < 4; ++round)
    {
        std::unique_ptr<lv2host::Lv2Plugin> plugins[2];
        std::atomic<int> ready { 0 };
        std::thread makers[2];
        for (int i = 0; i < 2; ++i)
            makers[i] = std::thread([&, i]
            {
                ++ready;
                while (ready.load() < 2)
                {
                }
                plugins[i] = makePlugin();
            });
        for (auto& t : makers)
            t.join();
        ASSERT_NE(plugins[0], nullptr);
        ASSERT_NE(plugins[1], nullptr);
        // A thread that the message thread starts carries its name until it
        // names itself.
        const auto deadline = juce::Time::getMillisecondCounter() + 2000;
        while (threadsNamed("Tarnwick loop") != 1 && juce::Time::getMillisecondCounter() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(threadsNamed("Tarnwick loop"), 1) << round;
    }
}

// The host's thread runs blocks, moves ports, restores and saves again and
// again while the plug-in's own message thread runs the parameter tree's
// timer: every save holds the value that plays, and only the message thread
// writes the tree outside its lock.
TEST(Lv2HostThreads, SaveAndRestoreOnTheHostsThreadAlongsideTheOwnMessageThread)
{
    auto plugin = makePlugin();
    ASSERT_NE(plugin, nullptr);
    std::vector<float> in(blockSize, 0.1f), out[2] { std::vector<float>(blockSize), std::vector<float>(blockSize) };
    plugin->connectAudio(in.data(), in.data(), out[0].data(), out[1].data());
    plugin->activate();
    const uint32_t drive = portOf("drive"), input = portOf("input");

    plugin->control(drive) = 55.0f;
    plugin->run(blockSize);
    std::vector<lv2host::Lv2Plugin::Property> restored;
    ASSERT_EQ(plugin->save(restored), LV2_STATE_SUCCESS);

    const auto deadline = juce::Time::getMillisecondCounter() + 1000;
    for (int round = 0; juce::Time::getMillisecondCounter() < deadline || round < 50; ++round)
    {
        // The host moves a port, which the next block takes.
        plugin->control(input) = (float) (round % 13) - 6.0f;
        plugin->run(blockSize);
        std::vector<lv2host::Lv2Plugin::Property> saved;
        ASSERT_EQ(plugin->save(saved), LV2_STATE_SUCCESS);
        ASSERT_EQ(savedValue(saved, "input"), (float) (round % 13) - 6.0f) << round;

        // A restore: the ports stay where they are, the state holds.
        ASSERT_EQ(plugin->restore(restored), LV2_STATE_SUCCESS);
        plugin->run(blockSize);
        ASSERT_EQ(plugin->save(saved), LV2_STATE_SUCCESS);
        ASSERT_EQ(savedValue(saved, "drive"), 55.0f) << round;
        std::this_thread::sleep_for(std::chrono::milliseconds(round % 3));
    }
}
