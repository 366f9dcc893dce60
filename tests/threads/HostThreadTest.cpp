#include <gtest/gtest.h>

#include "InProcessRig.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace
{
// Counts calls by the thread they come on.
struct ThreadCount
{
    explicit ThreadCount(const claphost::TestHost& h) : host(h) {}

    void count() { ++(host.isMainThread() ? onMain : elsewhere); }

    const claphost::TestHost& host;
    std::atomic<int> onMain { 0 }, elsewhere { 0 };
};

struct ValueListener : juce::AudioProcessorParameter::Listener
{
    explicit ValueListener(ThreadCount& c) : calls(c) {}
    void parameterValueChanged(int, float) override { calls.count(); }
    void parameterGestureChanged(int, bool) override {}
    ThreadCount& calls;
};
} // namespace

// A host that calls the timer or the descriptor callback from a thread other
// than its main thread gets nothing done there: neither the framework's
// waiting messages nor the host's parameter changes run on that thread, also
// while the host's loop runs on its main thread (the thread sanitizer build
// sees no race); the host's loop runs both.
TEST(ClapHostThreads, TimerAndDescriptorCallsFromAnotherThreadDoNothing)
{
    for (const bool timerCall : { true, false })
    {
        SCOPED_TRACE(timerCall ? "on_timer" : "on_fd");
        claptest::Rig rig(claptest::inProcessModule());
        rig.start(48000.0, 64);
        const auto* timer = rig.instance.extension<clap_plugin_timer_support_t>(CLAP_EXT_TIMER_SUPPORT);
        const auto* fds = rig.instance.extension<clap_plugin_posix_fd_support_t>(CLAP_EXT_POSIX_FD_SUPPORT);
        ASSERT_NE(timer, nullptr);
        ASSERT_NE(fds, nullptr);
        ASSERT_EQ(rig.host.timers().size(), 1u);
        ASSERT_FALSE(rig.host.fds().empty());
        const auto* plugin = rig.instance.raw();
        const clap_id timerId = rig.host.timers().begin()->first;

        ThreadCount messages(rig.host), changes(rig.host);
        juce::MessageManager::callAsync([&] { messages.count(); });
        auto& input = claptest::parameterOf(rig.instance, "input");
        ValueListener listener(changes);
        input.addListener(&listener);

        // The host sets a value with a block on its audio thread.
        std::thread([&]
        {
            claptest::StereoBlock block(64);
            claphost::EventList events;
            events.addParamValue(claptest::paramId("input"), 0.25);
            EXPECT_EQ(rig.instance.process(block.in, block.out, 2, 64, &events), CLAP_PROCESS_CONTINUE);
        }).join();

        const auto descriptors = rig.host.fds();
        const auto callFromAnotherThread = [&]
        {
            if (timerCall)
                timer->on_timer(plugin, timerId);
            else
                for (const auto& [fd, flags] : descriptors)
                    fds->on_fd(plugin, fd, flags);
        };
        std::thread(callFromAnotherThread).join();
        EXPECT_EQ(messages.elsewhere.load() + messages.onMain.load(), 0);
        EXPECT_EQ(changes.elsewhere.load() + changes.onMain.load(), 0);

        // The same calls again and again while the host's loop runs on its
        // main thread.
        std::atomic<bool> stop { false };
        std::thread other([&]
        {
            while (! stop.load())
            {
                callFromAnotherThread();
                std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
        });
        rig.host.pump(100);
        juce::MessageManager::callAsync([&] { messages.count(); });
        rig.host.pump(100);
        stop = true;
        other.join();

        EXPECT_EQ(messages.onMain.load(), 2);
        EXPECT_GE(changes.onMain.load(), 1);
        EXPECT_EQ(messages.elsewhere.load() + changes.elsewhere.load(), 0);
        EXPECT_FLOAT_EQ(input.getValue(), 0.25f);
        input.removeListener(&listener);
    }
}

// A host without thread-check that makes the first instance on one thread (a
// scan on a worker thread) and runs its loop on another: the framework's
// messages and the host's parameter changes run on the loop's thread. Where
// the host has thread-check, its answer decides: loop calls on a thread it
// does not call its main one do nothing, and say so once on standard error.
TEST(ClapHostThreads, TheLoopRunsOnTheThreadTheHostRunsItOnUnlessThreadCheckSaysOtherwise)
{
    for (const bool threadCheck : { false, true })
    {
        SCOPED_TRACE(threadCheck ? "with thread-check" : "without thread-check");
        claphost::HostOptions options;
        options.threadCheck = threadCheck;
        std::unique_ptr<claptest::Rig> rig;
        // The host's main thread, for the host, is the one that builds it.
        std::thread([&]
        {
            rig = std::make_unique<claptest::Rig>(claptest::inProcessModule(), claptest::pluginId, options);
            rig->start(48000.0, 64);
        }).join();
        ASSERT_EQ(rig->host.timers().size(), 1u);

        std::atomic<int> ranHere { 0 }, ranElsewhere { 0 };
        const auto loopThread = std::this_thread::get_id();
        const auto countRun = [&] { ++(std::this_thread::get_id() == loopThread ? ranHere : ranElsewhere); };
        juce::MessageManager::callAsync(countRun);
        auto& input = claptest::parameterOf(rig->instance, "input");
        std::atomic<int> changesHere { 0 }, changesElsewhere { 0 };
        struct Listener : juce::AudioProcessorParameter::Listener
        {
            std::function<void()> changed;
            void parameterValueChanged(int, float) override { changed(); }
            void parameterGestureChanged(int, bool) override {}
        } listener;
        listener.changed = [&] { ++(std::this_thread::get_id() == loopThread ? changesHere : changesElsewhere); };
        input.addListener(&listener);
        std::thread([&]
        {
            claptest::StereoBlock block(64);
            claphost::EventList events;
            events.addParamValue(claptest::paramId("input"), 0.25);
            EXPECT_EQ(rig->instance.process(block.in, block.out, 2, 64, &events), CLAP_PROCESS_CONTINUE);
        }).join();

        ::testing::internal::CaptureStderr();
        rig->host.pump(500);
        const auto told = ::testing::internal::GetCapturedStderr();

        EXPECT_EQ(ranElsewhere.load() + changesElsewhere.load(), 0);
        if (threadCheck)
        {
            EXPECT_EQ(ranHere.load(), 0);
            EXPECT_EQ(changesHere.load(), 0);
            EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
            EXPECT_NE(told.find("another thread than its main thread"), std::string::npos) << told;
        }
        else
        {
            EXPECT_EQ(ranHere.load(), 1);
            EXPECT_EQ(changesHere.load(), 1);
            EXPECT_EQ(told, "");
        }
        input.removeListener(&listener);
        std::thread([&] { rig.reset(); }).join();
    }
}
