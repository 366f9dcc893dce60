#include "MessageSession.h"

#include <mutex>

namespace juce
{
// The framework's own dispatcher of pending messages and ready descriptors.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace vy::plugin
{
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

OwnMessageThread::OwnMessageThread() : juce::Thread("Tarnwick messages")
{
    startThread();
    started.wait(10000);
}

OwnMessageThread::~OwnMessageThread()
{
    signalThreadShouldExit();
    // A message wakes the blocking dispatcher so that it sees the exit flag.
    juce::MessageManager::callAsync([] {});
    stopThread(2000);
}

void OwnMessageThread::run()
{
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    started.signal();
    while (!threadShouldExit())
        juce::dispatchNextMessageOnSystemQueue(false);
}

MessageSession::MessageSession() = default;
MessageSession::~MessageSession() = default;

std::shared_ptr<MessageSession> MessageSession::acquire()
{
    static std::mutex lock;
    static std::weak_ptr<MessageSession> current;
    const std::lock_guard<std::mutex> guard(lock);
    auto s = current.lock();
    if (s == nullptr)
    {
        s = std::make_shared<MessageSession>();
        current = s;
    }
    return s;
}
} // namespace vy::plugin
