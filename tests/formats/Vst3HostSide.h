#pragma once

// The host's side of one VST3 editor in the test's own VST3 host: the frame
// the view lives in, which on Linux is also the host's run loop (the view
// registers its file descriptors and timers there, and the host calls them
// from its own loop), and the component handler that hears the edits.

#include <pluginterfaces/base/funknown.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <vector>

namespace formatstest
{
class Vst3HostSide : public Steinberg::IPlugFrame, public Steinberg::Linux::IRunLoop, public Steinberg::Vst::IComponentHandler
{
public:
    using tresult = Steinberg::tresult;

    Steinberg::FUnknown* context() { return static_cast<Steinberg::IPlugFrame*>(this); }

    // One object owned by the test: the plug-in's references neither keep
    // nor end it.
    tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override
    {
        using Steinberg::FUnknownPrivate::iidEqual;
        *obj = nullptr;
        if (iidEqual(iid, Steinberg::FUnknown_iid) || iidEqual(iid, Steinberg::IPlugFrame_iid))
            *obj = static_cast<Steinberg::IPlugFrame*>(this);
        else if (iidEqual(iid, Steinberg::Linux::IRunLoop_iid))
            *obj = static_cast<Steinberg::Linux::IRunLoop*>(this);
        else if (iidEqual(iid, Steinberg::Vst::IComponentHandler_iid))
            *obj = static_cast<Steinberg::Vst::IComponentHandler*>(this);
        return *obj != nullptr ? Steinberg::kResultOk : Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    // IPlugFrame: the view asks for a size; the host grants it.
    tresult PLUGIN_API resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* size) override
    {
        return view != nullptr && size != nullptr ? view->onSize(size) : Steinberg::kInvalidArgument;
    }

    // IRunLoop
    tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler* handler, Steinberg::Linux::FileDescriptor fd) override
    {
        if (handler == nullptr)
            return Steinberg::kInvalidArgument;
        handlers.push_back({ handler, fd });
        return Steinberg::kResultOk;
    }
    tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override
    {
        handlers.erase(std::remove_if(handlers.begin(), handlers.end(), [&](const auto& h) { return h.first == handler; }),
                       handlers.end());
        return Steinberg::kResultOk;
    }
    tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler* handler, Steinberg::Linux::TimerInterval ms) override
    {
        if (handler == nullptr || ms == 0)
            return Steinberg::kInvalidArgument;
        timers[handler] = { std::chrono::milliseconds(ms), std::chrono::steady_clock::now() + std::chrono::milliseconds(ms) };
        return Steinberg::kResultOk;
    }
    tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override
    {
        timers.erase(handler);
        return Steinberg::kResultOk;
    }

    // IComponentHandler: the editor's edits, as a host records automation.
    tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
    tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override
    {
        edits[id] = value;
        return Steinberg::kResultOk;
    }
    tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
    tresult PLUGIN_API restartComponent(Steinberg::int32) override { return Steinberg::kResultOk; }

    // One round of the host's loop: the handlers of readable descriptors, then
    // the timers that are due. A call may register or unregister others, so
    // each is looked up again before it is called.
    void pump()
    {
        std::vector<pollfd> polled;
        for (const auto& h : handlers)
            polled.push_back({ h.second, POLLIN, 0 });
        if (!polled.empty() && ::poll(polled.data(), polled.size(), 0) > 0)
        {
            const auto registered = handlers;
            for (size_t i = 0; i < polled.size(); ++i)
                if (polled[i].revents != 0
                    && std::find(handlers.begin(), handlers.end(), registered[i]) != handlers.end())
                    registered[i].first->onFDIsSet(registered[i].second);
        }
        const auto now = std::chrono::steady_clock::now();
        std::vector<Steinberg::Linux::ITimerHandler*> due;
        for (auto& [handler, timer] : timers)
            if (timer.next <= now)
            {
                due.push_back(handler);
                timer.next = now + timer.period;
            }
        for (auto* handler : due)
            if (timers.count(handler) != 0)
                handler->onTimer();
    }

    // What the plug-in has registered with the loop and not taken back.
    size_t registrations() const { return handlers.size() + timers.size(); }

    std::map<Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue> edits;

private:
    struct Timer
    {
        std::chrono::milliseconds period;
        std::chrono::steady_clock::time_point next;
    };
    std::vector<std::pair<Steinberg::Linux::IEventHandler*, Steinberg::Linux::FileDescriptor>> handlers;
    std::map<Steinberg::Linux::ITimerHandler*, Timer> timers;
};
} // namespace formatstest
