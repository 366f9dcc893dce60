#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <thread>

#include "../abi/Clap.h"

namespace claphost
{
// Which host extensions the test host offers a plug-in.
struct HostOptions
{
    bool timerSupport = true;
    bool fdSupport = true;
    bool threadCheck = true;
    bool trackInfo = false;
    std::string trackName;
    // How long the host takes to answer request_callback; below 0 it never
    // does (real hosts answer late or not at all).
    int callbackDelayMs = 0;
};

// The host side for one plug-in instance: the clap_host record, its
// extensions, and the main-thread loop that fires the plug-in's timers and
// descriptor callbacks. The thread that builds it is its main thread.
class TestHost
{
public:
    explicit TestHost(HostOptions options = {});

    const clap_host_t* raw() const { return &host; }
    const HostOptions& options() const { return opts; }

    // Set by the instance once the plug-in exists; the loop calls into it.
    void attach(const clap_plugin_t* p) { plugin = p; }

    // Runs the main-thread loop for about ms milliseconds (at least one round):
    // due timers, readable descriptors and requested main-thread callbacks.
    void pump(int ms = 0);

    // What the plug-in asked for.
    struct Counters
    {
        std::atomic<int> requestFlush { 0 };
        std::atomic<int> requestCallback { 0 };
        std::atomic<int> requestProcess { 0 };
        std::atomic<int> requestRestart { 0 };
        std::atomic<int> paramRescan { 0 };
        std::atomic<uint32_t> paramRescanFlags { 0 };
        std::atomic<int> markDirty { 0 };
        std::atomic<int> latencyChanged { 0 };
        std::atomic<int> tailChanged { 0 };
        std::atomic<int> portsRescan { 0 };
        std::atomic<int> resizeRequests { 0 };
        std::atomic<uint32_t> requestedWidth { 0 };
        std::atomic<uint32_t> requestedHeight { 0 };
        std::atomic<int> timerFires { 0 };
        std::atomic<int> fdFires { 0 };
    };
    Counters counters;

    struct Timer
    {
        uint32_t periodMs;
        int64_t nextDueMs;
    };
    const std::map<clap_id, Timer>& timers() const { return timerList; }
    const std::map<int, clap_posix_fd_flags_t>& fds() const { return fdList; }

    bool isMainThread() const { return std::this_thread::get_id() == mainThread; }

private:
    static TestHost& self(const clap_host_t* h) { return *static_cast<TestHost*>(h->host_data); }
    static const void* extension(const clap_host_t* h, const char* id);

    HostOptions opts;
    clap_host_t host {};
    const clap_plugin_t* plugin = nullptr;
    std::thread::id mainThread;
    // When the pending request_callback was made, or -1 for none.
    std::atomic<int64_t> callbackRequestedAt { -1 };
    std::map<clap_id, Timer> timerList;
    std::map<int, clap_posix_fd_flags_t> fdList;
    clap_id nextTimerId = 1;
};
} // namespace claphost
