#include "MessageLoop.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

namespace juce
{
// The framework's own dispatcher of pending messages and ready descriptors.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace clapwrap
{
namespace
{
// Dispatches pending messages from the host's main thread, in bounded rounds
// so that a busy framework cannot stall the host's own loop.
void dispatchPending()
{
    static bool dispatching = false;
    if (dispatching)
        return;
    dispatching = true;
    for (int i = 0; i < 64 && juce::dispatchNextMessageOnSystemQueue(true); ++i)
    {
    }
    dispatching = false;
}

// The plug-in's own message thread, for hosts that cannot drive the loop.
class OwnMessageThread : public juce::Thread
{
public:
    OwnMessageThread() : juce::Thread("Tarnwick messages")
    {
        startThread();
        started.wait(10000);
    }

    ~OwnMessageThread() override
    {
        signalThreadShouldExit();
        // A message wakes the blocking dispatcher so that it sees the exit flag.
        juce::MessageManager::callAsync([] {});
        stopThread(2000);
    }

    void run() override
    {
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
        started.signal();
        while (!threadShouldExit())
            juce::dispatchNextMessageOnSystemQueue(false);
    }

private:
    juce::WaitableEvent started;
};
} // namespace

// The framework's initialisation and the loop mode, alive while any instance is.
struct MessageLoop::Session
{
    enum class Mode { undecided, host, ownThread };

    // Declared first so that it is shut down last, after the own thread stops.
    juce::ScopedJuceInitialiser_GUI framework;
    Mode mode = Mode::undecided;
    std::unique_ptr<OwnMessageThread> thread;
    // Set once a call of the host's loop ran the framework's messages.
    std::atomic<bool> loopThreadKnown { false };
    std::atomic<bool> refusalTold { false };

    static std::shared_ptr<Session> acquire()
    {
        static std::mutex lock;
        static std::weak_ptr<Session> current;
        const std::lock_guard<std::mutex> guard(lock);
        auto s = current.lock();
        if (s == nullptr)
        {
            s = std::make_shared<Session>();
            current = s;
        }
        return s;
    }
};

MessageLoop::MessageLoop(const clap_host_t* h) : session(Session::acquire()), host(h)
{
    const auto ext = [this](const char* id) { return host->get_extension != nullptr ? host->get_extension(host, id) : nullptr; };
    timers = static_cast<const clap_host_timer_support_t*>(ext(CLAP_EXT_TIMER_SUPPORT));
    fds = static_cast<const clap_host_posix_fd_support_t*>(ext(CLAP_EXT_POSIX_FD_SUPPORT));
    threads = static_cast<const clap_host_thread_check_t*>(ext(CLAP_EXT_THREAD_CHECK));
    if (threads != nullptr && threads->is_main_thread == nullptr)
        threads = nullptr;

    if (timers != nullptr && (timers->register_timer == nullptr || timers->unregister_timer == nullptr))
        timers = nullptr;
    if (fds != nullptr && (fds->register_fd == nullptr || fds->unregister_fd == nullptr))
        fds = nullptr;
    const bool onMainThread = threads == nullptr || threads->is_main_thread(host);
    const bool hostCanDrive = (timers != nullptr || fds != nullptr) && onMainThread;

    if (session->mode == Session::Mode::undecided)
    {
        if (hostCanDrive)
        {
            juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
            session->mode = Session::Mode::host;
        }
        else
        {
            session->thread = std::make_unique<OwnMessageThread>();
            session->mode = Session::Mode::ownThread;
        }
    }

    hostDriven = session->mode == Session::Mode::host && hostCanDrive;
    if (!hostDriven)
        return;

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
    messages->setCurrentThreadAsMessageThread();
    session->loopThreadKnown.store(true);
    return true;
}

bool MessageLoop::refuse()
{
    if (!session->refusalTold.exchange(true))
        std::fprintf(stderr, "Tarnwick: the host called its timer or descriptor callback on another thread than its "
                             "main thread; such calls do nothing.\n");
    return false;
}

void MessageLoop::onTimer(clap_id id)
{
    if (id == timerId)
        dispatchPending();
}

void MessageLoop::onFd(int fd, clap_posix_fd_flags_t flags)
{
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
