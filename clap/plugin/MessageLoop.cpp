/*
 * Decides for one instance whether the host's timer and descriptor callbacks dispatch the
 * framework's messages, and if so registers one timer and mirrors the framework's descriptors into
 * host registrations. The constructor decides and registers, and the destructor undoes only what
 * was registered. acceptLoopCall gates each host callback by thread, and syncFds keeps
 * registeredFds equal to what the host accepted.
 */
#include "MessageLoop.h"

#include <algorithm>
#include <cstdio>

namespace clapwrap
{
using vy::plugin::FrameworkSession;

MessageLoop::MessageLoop(const clap_host_t* h) : session(FrameworkSession::acquire()), host(h)
{
    const auto ext = [this](const char* id) { return host->get_extension != nullptr ? host->get_extension(host, id) : nullptr; };
    timers = static_cast<const clap_host_timer_support_t*>(ext(CLAP_EXT_TIMER_SUPPORT));
    fds = static_cast<const clap_host_posix_fd_support_t*>(ext(CLAP_EXT_POSIX_FD_SUPPORT));
    threads = static_cast<const clap_host_thread_check_t*>(ext(CLAP_EXT_THREAD_CHECK));
    // An extension missing a function this class calls is treated as absent, here and for timers
    // and fds below, so later code tests only the extension pointer.
    if (threads != nullptr && threads->is_main_thread == nullptr)
        threads = nullptr;

    if (timers != nullptr && (timers->register_timer == nullptr || timers->unregister_timer == nullptr))
        timers = nullptr;
    if (fds != nullptr && (fds->register_fd == nullptr || fds->unregister_fd == nullptr))
        fds = nullptr;
    const bool onMainThread = threads == nullptr || threads->is_main_thread(host);
    const bool hostCanDrive = (timers != nullptr || fds != nullptr) && onMainThread;

    // The session keeps the first instance's decision; an instance whose host cannot drive stays
    // undriven even when the session chose host mode.
    hostDriven = session->decide(hostCanDrive) == FrameworkSession::Mode::host && hostCanDrive;
    if (!hostDriven)
        return;

    // A refused registration leaves timerId invalid, which hasHostTimer and the destructor test.
    if (timers != nullptr && !timers->register_timer(host, timerPeriodMs, &timerId))
        timerId = CLAP_INVALID_ID;
    if (fds != nullptr)
    {
        juce::LinuxEventLoopInternal::registerLinuxEventLoopListener(*this);
        syncFds();
    }
}

MessageLoop::~MessageLoop()
{
    if (hostDriven)
    {
        if (timerId != CLAP_INVALID_ID)
            timers->unregister_timer(host, timerId);
        if (fds != nullptr)
        {
            juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener(*this);
            for (int fd : registeredFds)
                fds->unregister_fd(host, fd);
        }
    }
}

bool MessageLoop::acceptLoopCall()
{
    if (!hostDriven)
        return false;
    auto* messages = juce::MessageManager::getInstance();
    if (threads != nullptr)
    {
        if (!threads->is_main_thread(host))
            return refuse();
    }
    else if (!messages->isThisTheMessageThread() && session->loopThreadKnown.load())
    {
        return refuse();
    }
    // The accepted thread becomes the framework's message thread, and loopThreadKnown then pins
    // it, so without thread-check only that thread is accepted afterwards.
    messages->setCurrentThreadAsMessageThread();
    session->loopThreadKnown.store(true);
    return true;
}

bool MessageLoop::refuse()
{
    // exchange makes the message print at most once for the whole session, across instances.
    if (!session->refusalTold.exchange(true))
        std::fprintf(stderr, "Tarnwick: the host called its timer or descriptor callback on another thread than its "
                             "main thread; such calls do nothing.\n");
    return false;
}

void MessageLoop::onTimer(clap_id id)
{
    if (id == timerId)
        vy::plugin::dispatchPendingMessages();
}

void MessageLoop::onFd(int fd, clap_posix_fd_flags_t flags)
{
    // WRITE is never registered, so only readable or error states are dispatched.
    if ((flags & (CLAP_POSIX_FD_READ | CLAP_POSIX_FD_ERROR)) != 0)
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(fd);
}

void MessageLoop::fdCallbacksChanged()
{
    syncFds();
}

// Mirrors the framework's descriptors (its message queue, and the display
// connection once an editor opens one) into the host's registrations.
void MessageLoop::syncFds()
{
    auto wanted = juce::LinuxEventLoopInternal::getRegisteredFds();
    // Both lists stay sorted (registeredFds is rebuilt from sorted wanted), which binary_search
    // needs. For example, registered {5,9} and wanted {9,12} unregisters 5, keeps 9 without
    // registering it again, and registers 12.
    std::sort(wanted.begin(), wanted.end());
    for (int fd : registeredFds)
        if (!std::binary_search(wanted.begin(), wanted.end(), fd))
            fds->unregister_fd(host, fd);
    std::vector<int> now;
    for (int fd : wanted)
        if (std::binary_search(registeredFds.begin(), registeredFds.end(), fd) || fds->register_fd(host, fd, CLAP_POSIX_FD_READ))
            now.push_back(fd);
    registeredFds = std::move(now);
}
} // namespace clapwrap
