#pragma once

#include <juce_events/juce_events.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <memory>
#include <vector>

#include "../abi/Clap.h"
#include "FrameworkSession.h"

namespace clapwrap
{
// The framework's message loop for one plug-in instance. The framework keeps
// one message thread per process, shared by every instance: when the host
// offers timer-support or posix-fd-support, its main thread becomes that
// thread and the framework's messages are dispatched from a 20 ms host timer
// and from the host's file-descriptor callbacks (READ only: asking for WRITE
// would wake the host all the time). A host that offers neither gets a
// message thread of the plug-in's own. The first instance of a process
// chooses; later ones follow its choice.
class MessageLoop : private juce::LinuxEventLoopInternal::Listener
{
public:
    // On the host's main thread, from the plug-in's init.
    explicit MessageLoop(const clap_host_t* host);
    ~MessageLoop() override;

    bool drivenByHost() const { return hostDriven; }
    // An editor needs the host's timer: its repaints and animations run on it.
    bool hasHostTimer() const { return hostDriven && timerId != CLAP_INVALID_ID; }
    bool ownsTimer(clap_id id) const { return hasHostTimer() && id == timerId; }
    // Whether a call of the host's loop (a timer or a descriptor) may do its
    // work on the calling thread, which then dispatches the framework's
    // messages. The host's thread-check decides where it offers one; without
    // it, the first loop call made on another thread than the first init's
    // moves the framework there (a host may scan on a worker thread and run
    // its loop on its main thread), and after that only that thread works.
    // A refused call is told once on standard error.
    bool acceptLoopCall();

    // The timer's and the descriptors' work; after acceptLoopCall.
    void onTimer(clap_id timerId);
    void onFd(int fd, clap_posix_fd_flags_t flags);

    static constexpr uint32_t timerPeriodMs = 20;

private:
    bool refuse();
    void fdCallbacksChanged() override;
    void syncFds();

    std::shared_ptr<vy::plugin::FrameworkSession> session;
    const clap_host_t* host;
    const clap_host_timer_support_t* timers = nullptr;
    const clap_host_posix_fd_support_t* fds = nullptr;
    const clap_host_thread_check_t* threads = nullptr;
    bool hostDriven = false;
    clap_id timerId = CLAP_INVALID_ID;
    std::vector<int> registeredFds;

    JUCE_DECLARE_NON_COPYABLE(MessageLoop)
};
} // namespace clapwrap
