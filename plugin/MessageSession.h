#pragma once

#include <juce_events/juce_events.h>

#include <memory>

namespace vy::plugin
{
class OwnMessageThread;

// The framework's initialisation and the choice of the thread its messages
// are dispatched on, alive while any plug-in instance or editor of the
// process is: the framework keeps one message thread per process, shared by
// every instance of every format built into one module. The first user of a
// process chooses the mode; later ones follow its choice.
struct MessageSession
{
    enum class Mode { undecided, host, ownThread };

    // Declared first so that it is shut down last, after the own thread stops.
    juce::ScopedJuceInitialiser_GUI framework;
    Mode mode = Mode::undecided;
    std::unique_ptr<OwnMessageThread> thread;

    MessageSession();
    ~MessageSession();

    static std::shared_ptr<MessageSession> acquire();

    JUCE_DECLARE_NON_COPYABLE(MessageSession)
};

// Dispatches pending messages from the thread the host drives the framework
// on, in bounded rounds so that a busy framework cannot stall the host's own
// loop.
void dispatchPendingMessages();

// The plug-in's own message thread, for hosts that cannot drive the loop.
class OwnMessageThread : public juce::Thread
{
public:
    OwnMessageThread();
    ~OwnMessageThread() override;

    void run() override;

private:
    juce::WaitableEvent started;

    JUCE_DECLARE_NON_COPYABLE(OwnMessageThread)
};
} // namespace vy::plugin
