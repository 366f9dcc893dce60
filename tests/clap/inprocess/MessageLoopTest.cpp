/*
 * Checks that the framework's message loop is driven by the host's timer and file descriptors on
 * the host's main thread, and that either one is enough. Without either, the plug-in runs a
 * message thread of its own. `waitFor` polls an atomic flag every 2 ms until it is set or the time
 * runs out.
 */
#include "InProcessRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
bool waitFor(const std::atomic<bool>& flag, int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!flag && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return flag;
}
} // namespace

TEST(ClapMessageLoop, HostTimerAndDescriptorsDriveTheFrameworkOnTheMainThread)
{
    claptest::Rig rig(claptest::inProcessModule());
    // The plug-in registers exactly one timer, at 20 ms, and watches its descriptors for reading
    // only.
    ASSERT_EQ(rig.host.timers().size(), 1u);
    EXPECT_EQ(rig.host.timers().begin()->second.periodMs, 20u);
    ASSERT_FALSE(rig.host.fds().empty());
    for (const auto& [fd, flags] : rig.host.fds())
        EXPECT_EQ(flags, clap_posix_fd_flags_t(CLAP_POSIX_FD_READ)) << fd;
    EXPECT_TRUE(juce::MessageManager::getInstance()->isThisTheMessageThread());

    std::atomic<bool> ran { false };
    std::atomic<bool> onMain { false };
    juce::MessageManager::callAsync([&]
    {
        onMain = rig.host.isMainThread();
        ran = true;
    });
    // Waiting 50 ms without pumping leaves the callback unrun.
    EXPECT_FALSE(waitFor(ran, 50)); // nothing runs until the host's loop turns
    rig.host.pump(60);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(onMain);

    // Destroying the instance unregisters every timer and descriptor.
    rig.instance.destroy();
    EXPECT_TRUE(rig.host.timers().empty());
    EXPECT_TRUE(rig.host.fds().empty());
}

TEST(ClapMessageLoop, DescriptorsAloneAreEnough)
{
    claphost::HostOptions options;
    options.timerSupport = false;
    claptest::Rig rig(claptest::inProcessModule(), claptest::pluginId, options);
    std::atomic<bool> ran { false };
    juce::MessageManager::callAsync([&] { ran = true; });
    rig.host.pump(30);
    EXPECT_TRUE(ran);
    // With the timer off, the descriptors must have fired at least once.
    EXPECT_GT(rig.host.counters.fdFires.load(), 0);
}

TEST(ClapMessageLoop, TimerAloneIsEnough)
{
    claphost::HostOptions options;
    options.fdSupport = false;
    claptest::Rig rig(claptest::inProcessModule(), claptest::pluginId, options);
    std::atomic<bool> ran { false };
    juce::MessageManager::callAsync([&] { ran = true; });
    rig.host.pump(50);
    EXPECT_TRUE(ran);
    EXPECT_GT(rig.host.counters.timerFires.load(), 0);
}

TEST(ClapMessageLoop, WithoutHostSupportThePluginRunsItsOwnMessageThread)
{
    claphost::HostOptions options;
    options.fdSupport = false;
    options.timerSupport = false;
    claptest::Rig rig(claptest::inProcessModule(), claptest::pluginId, options);
    EXPECT_TRUE(rig.host.timers().empty());
    EXPECT_TRUE(rig.host.fds().empty());
    // In this case the test's thread is not the message thread.
    EXPECT_FALSE(juce::MessageManager::getInstance()->isThisTheMessageThread());

    std::atomic<bool> ran { false };
    std::atomic<bool> onMain { true };
    juce::MessageManager::callAsync([&]
    {
        onMain = rig.host.isMainThread();
        ran = true;
    });
    // Up to 2 s is allowed for the plug-in's own thread; the callback must not run on the host's
    // main thread.
    EXPECT_TRUE(waitFor(ran, 2000));
    EXPECT_FALSE(onMain);
}
