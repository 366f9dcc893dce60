#include "FrameworkSession.h"

#include <mutex>

namespace juce
{
// The framework's own dispatcher of pending messages and ready descriptors.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace vy::plugin
{
// The plug-in's own message thread, for hosts that cannot drive the loop.
class FrameworkSession::OwnMessageThread : public juce::Thread
{
public:
    // Linux keeps a thread's name only up to 15 bytes and refuses a longer
    // one, so this is the name a debugger or top shows.
    OwnMessageThread() : juce::Thread("Tarnwick loop")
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

FrameworkSession::FrameworkSession() = default;
FrameworkSession::~FrameworkSession() = default;

std::shared_ptr<FrameworkSession> FrameworkSession::acquire()
{
    static std::mutex sharing;
    static std::weak_ptr<FrameworkSession> shared;
    const std::lock_guard<std::mutex> guard(sharing);
    auto s = shared.lock();
    if (s == nullptr)
    {
        s = std::make_shared<FrameworkSession>();
        shared = s;
    }
    return s;
}

FrameworkSession::Mode FrameworkSession::mode() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return current;
}

FrameworkSession::Mode FrameworkSession::decide(bool hostCanDrive)
{
    const std::lock_guard<std::mutex> guard(lock);
    if (current != Mode::undecided)
        return current;
    if (hostCanDrive)
    {
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
        current = Mode::host;
    }
    else
    {
        thread = std::make_unique<OwnMessageThread>();
        current = Mode::ownThread;
    }
    return current;
}

void FrameworkSession::whileOwnThreadHeld(const std::function<void()>& work)
{
    // Under the lock, so the own thread cannot stop or start meanwhile; it
    // never takes this lock itself.
    const std::lock_guard<std::mutex> guard(lock);
    if (current != Mode::ownThread || juce::MessageManager::existsAndIsCurrentThread())
    {
        work();
        return;
    }
    const juce::MessageManagerLock held;
    work();
}

void FrameworkSession::hostDrivesEditor()
{
    const std::lock_guard<std::mutex> guard(lock);
    if (hostDrivenEditors++ > 0)
        return;
    // What the own thread left pending is dispatched from the idle calls.
    ownThreadLent = thread != nullptr;
    thread.reset();
    current = Mode::host;
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
}

void FrameworkSession::hostReleasesEditor()
{
    const std::lock_guard<std::mutex> guard(lock);
    if (--hostDrivenEditors > 0 || !ownThreadLent)
        return;
    ownThreadLent = false;
    thread = std::make_unique<OwnMessageThread>();
    current = Mode::ownThread;
}

void dispatchPendingMessages()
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
} // namespace vy::plugin
