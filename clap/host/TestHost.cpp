/*
 * Plays the host side of CLAP for one plug-in. The constructor fills the clap_host record with
 * callbacks that only count requests in counters. extension hands out tables of further host
 * callbacks, some only when the options allow them. pump runs the main-thread loop: timers and
 * descriptors the plug-in registers land in timerList and fdList, and pump reads them to call
 * on_timer and on_fd. It also answers a request_callback once the configured delay has passed.
 * Calls into the plug-in need attach first.
 */
#include "TestHost.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace claphost
{
namespace
{
int64_t nowMs()
{
    using namespace std::chrono;
    // A steady clock is used so timer due times and the callback delay don't jump when the wall
    // clock changes.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

template <typename T>
const T* pluginExtension(const clap_plugin_t* p, const char* id)
{
    // Returns null for a null plug-in, so a pump before attach only counts timer firings.
    return p != nullptr ? static_cast<const T*>(p->get_extension(p, id)) : nullptr;
}

// is_main_thread compares the caller with the thread that built the host; is_audio_thread is true
// on any other thread.
const clap_host_thread_check_t threadCheck {
    [](const clap_host_t* h) { return static_cast<TestHost*>(h->host_data)->isMainThread(); },
    [](const clap_host_t* h) { return !static_cast<TestHost*>(h->host_data)->isMainThread(); },
};
} // namespace

// The constructing thread becomes the main thread that isMainThread and the thread check compare
// against.
TestHost::TestHost(HostOptions options) : opts(std::move(options)), mainThread(std::this_thread::get_id())
{
    host.clap_version = CLAP_VERSION_INIT;
    host.host_data = this;
    host.name = "Tarnwick test host";
    host.vendor = "Wendlebrook";
    host.url = "";
    host.version = "0.1.3";
    host.get_extension = extension;
    host.request_restart = [](const clap_host_t* h) { ++self(h).counters.requestRestart; };
    host.request_process = [](const clap_host_t* h) { ++self(h).counters.requestProcess; };
    host.request_callback = [](const clap_host_t* h)
    {
        ++self(h).counters.requestCallback;
        int64_t none = -1;
        // The time is stored only when no request is pending. Repeated requests before pump
        // answers keep the first time and lead to one on_main_thread call, while the counter still
        // counts each request.
        self(h).callbackRequestedAt.compare_exchange_strong(none, nowMs());
    };
}

const void* TestHost::extension(const clap_host_t* h, const char* id)
{
    auto& t = self(h);
    // The tables are function-local statics shared by every TestHost. Each callback finds its own
    // host through host_data with self, so one table serves all instances.
    static const clap_host_params_t params {
        [](const clap_host_t* hh, clap_param_rescan_flags flags)
        {
            ++self(hh).counters.paramRescan;
            self(hh).counters.paramRescanFlags |= flags;
        },
        [](const clap_host_t*, clap_id, clap_param_clear_flags) {},
        [](const clap_host_t* hh) { ++self(hh).counters.requestFlush; },
    };
    static const clap_host_state_t state { [](const clap_host_t* hh) { ++self(hh).counters.markDirty; } };
    static const clap_host_latency_t latency { [](const clap_host_t* hh) { ++self(hh).counters.latencyChanged; } };
    static const clap_host_tail_t tail { [](const clap_host_t* hh) { ++self(hh).counters.tailChanged; } };
    // The rescan-flag query always answers false; rescans are only counted.
    static const clap_host_audio_ports_t ports {
        [](const clap_host_t*, uint32_t) { return false; },
        [](const clap_host_t* hh, uint32_t) { ++self(hh).counters.portsRescan; },
    };
    // request_resize records the last size asked for and accepts it. Show and hide requests are
    // accepted, and the other callbacks do nothing.
    static const clap_host_gui_t gui {
        [](const clap_host_t*) {},
        [](const clap_host_t* hh, uint32_t width, uint32_t height)
        {
            auto& c = self(hh).counters;
            ++c.resizeRequests;
            c.requestedWidth = width;
            c.requestedHeight = height;
            return true;
        },
        [](const clap_host_t*) { return true; },
        [](const clap_host_t*) { return true; },
        [](const clap_host_t*, bool) {},
    };
    static const clap_host_timer_support_t timers {
        [](const clap_host_t* hh, uint32_t period, clap_id* id)
        {
            auto& host = self(hh);
            // Registration is refused off the main thread or without an id slot. Ids count up from
            // 1, and the first firing is due one period after registration.
            if (!host.isMainThread() || id == nullptr)
                return false;
            *id = host.nextTimerId++;
            host.timerList[*id] = { period, nowMs() + period };
            return true;
        },
        [](const clap_host_t* hh, clap_id id) { return self(hh).isMainThread() && self(hh).timerList.erase(id) == 1; },
    };
    static const clap_host_posix_fd_support_t fds {
        [](const clap_host_t* hh, int fd, clap_posix_fd_flags_t flags)
        {
            auto& host = self(hh);
            // emplace refuses a descriptor that is already registered, so registering the same fd
            // twice returns false the second time.
            return host.isMainThread() && host.fdList.emplace(fd, flags).second;
        },
        [](const clap_host_t* hh, int fd, clap_posix_fd_flags_t flags)
        {
            auto& host = self(hh);
            const auto it = host.fdList.find(fd);
            if (!host.isMainThread() || it == host.fdList.end())
                return false;
            it->second = flags;
            return true;
        },
        [](const clap_host_t* hh, int fd) { return self(hh).isMainThread() && self(hh).fdList.erase(fd) == 1; },
    };
    static const clap_host_track_info_t trackInfo {
        [](const clap_host_t* hh, clap_track_info_t* info)
        {
            const auto& name = self(hh).opts.trackName;
            // Zeroing first leaves every unset field and the tail of the name empty. Copying at
            // most size minus one bytes keeps the name terminated even when it is cut short.
            std::memset(info, 0, sizeof(*info));
            info->flags = CLAP_TRACK_INFO_HAS_TRACK_NAME | CLAP_TRACK_INFO_HAS_TRACK_COLOR;
            std::strncpy(info->name, name.c_str(), sizeof(info->name) - 1);
            info->color = { 255, 200, 40, 10 };
            return true;
        },
    };

    if (std::strcmp(id, CLAP_EXT_PARAMS) == 0) return &params;
    if (std::strcmp(id, CLAP_EXT_STATE) == 0) return &state;
    if (std::strcmp(id, CLAP_EXT_LATENCY) == 0) return &latency;
    if (std::strcmp(id, CLAP_EXT_TAIL) == 0) return &tail;
    if (std::strcmp(id, CLAP_EXT_AUDIO_PORTS) == 0) return &ports;
    if (std::strcmp(id, CLAP_EXT_GUI) == 0) return &gui;
    if (std::strcmp(id, CLAP_EXT_THREAD_CHECK) == 0) return t.opts.threadCheck ? &threadCheck : nullptr;
    if (std::strcmp(id, CLAP_EXT_TIMER_SUPPORT) == 0) return t.opts.timerSupport ? &timers : nullptr;
    if (std::strcmp(id, CLAP_EXT_POSIX_FD_SUPPORT) == 0) return t.opts.fdSupport ? &fds : nullptr;
    if (std::strcmp(id, CLAP_EXT_TRACK_INFO) == 0) return t.opts.trackInfo ? &trackInfo : nullptr;
    return nullptr;
}

void TestHost::pump(int ms)
{
    const int64_t end = nowMs() + ms;
    const auto* timerExt = pluginExtension<clap_plugin_timer_support_t>(plugin, CLAP_EXT_TIMER_SUPPORT);
    const auto* fdExt = pluginExtension<clap_plugin_posix_fd_support_t>(plugin, CLAP_EXT_POSIX_FD_SUPPORT);
    do
    {
        const int64_t now = nowMs();
        std::vector<clap_id> due;
        // Due ids are collected before firing, so the plug-in can register or unregister timers
        // inside on_timer without changing the map under this loop. Each due timer is rescheduled
        // from now, so a late round fires it once rather than catching up.
        for (auto& [id, t] : timerList)
            if (t.nextDueMs <= now)
            {
                due.push_back(id);
                t.nextDueMs = now + t.periodMs;
            }
        for (clap_id id : due)
        {
            ++counters.timerFires;
            if (timerExt != nullptr)
                timerExt->on_timer(plugin, id);
        }

        // The poll list is copied from fdList before any on_fd call, for the same reason as the
        // timers.
        std::vector<pollfd> polled;
        for (const auto& [fd, flags] : fdList)
            polled.push_back({ fd, static_cast<short>(((flags & CLAP_POSIX_FD_READ) ? POLLIN : 0) | ((flags & CLAP_POSIX_FD_WRITE) ? POLLOUT : 0)), 0 });
        // Each round waits at most 5 ms and never past end. With 12 ms left the wait is 5; once
        // end has passed it is 0.
        const int wait = static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(5, end - nowMs())));
        if (!polled.empty() ? poll(polled.data(), polled.size(), wait) > 0 : false)
        {
            for (const auto& p : polled)
                if (p.revents != 0 && fdExt != nullptr)
                {
                    ++counters.fdFires;
                    fdExt->on_fd(plugin, p.fd, (p.revents & POLLIN ? CLAP_POSIX_FD_READ : 0) | (p.revents & POLLOUT ? CLAP_POSIX_FD_WRITE : 0)
                                                   | (p.revents & (POLLERR | POLLHUP) ? CLAP_POSIX_FD_ERROR : 0));
                }
        }
        else if (polled.empty() && wait > 0)
        {
            // With no descriptors to poll, the round sleeps instead, so it still lasts the
            // computed wait.
            std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        }

        int64_t requested = callbackRequestedAt.load();
        // A delay below 0 never answers. For example, a request made at 1000 with a delay of 20 is
        // answered in the first round at or after 1020.
        const bool answer = requested >= 0 && opts.callbackDelayMs >= 0 && nowMs() >= requested + opts.callbackDelayMs;
        // The exchange clears the request before on_main_thread runs, so a request made inside
        // that call is kept for a later round.
        if (answer && callbackRequestedAt.compare_exchange_strong(requested, -1) && plugin != nullptr)
            plugin->on_main_thread(plugin);
    } while (nowMs() < end);
}
} // namespace claphost
