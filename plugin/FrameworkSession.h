#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace vy::plugin
{
// The framework's initialisation and its message loop, one per process and
// shared by every plug-in instance of every format in it, alive while any
// instance holds it. The framework keeps one message thread per process: the
// first instance that decides makes it either the host's thread (the host
// then dispatches the framework's messages from its own timers or idle
// calls) or a thread of the plug-in's own; later instances follow.
class FrameworkSession
{
public:
    enum class Mode
    {
        undecided,
        host,
        ownThread
    };

    static std::shared_ptr<FrameworkSession> acquire();

    // On the host's thread: makes it the message thread when the host can
    // drive the loop, else starts the own thread; a later call changes
    // nothing. Returns the mode in force.
    Mode decide(bool hostCanDrive);
    Mode mode() const;

    // A host that calls its editors only from its UI thread and dispatches
    // for them from its idle calls (LV2) makes that thread the message thread
    // while any of them is open; a thread of the plug-in's own stops until
    // the last of them closes. On the host's UI thread, in pairs.
    // Instances are made on whatever threads the host likes, several at once:
    // the mode, the own thread and the count of editors change under one
    // lock, so only one message thread is ever started.
    void hostDrivesEditor();
    void hostReleasesEditor();

    // Runs work on the calling thread while the plug-in's own message thread,
    // if it runs, is held between two messages: a processor's parameter tree
    // starts its timer before it is complete and stops it in its destructor,
    // and that timer must not run on the own thread while a host's thread
    // builds or deletes the tree. On the message thread, or with the host's
    // thread as the message thread, it just runs work.
    void whileOwnThreadHeld(const std::function<void()>& work);

    FrameworkSession();
    ~FrameworkSession();

    // For a loop the host drives from its timers or descriptors: set once a
    // call of the host's loop ran the framework's messages, and once a call
    // refused for its thread was told.
    std::atomic<bool> loopThreadKnown { false };
    std::atomic<bool> refusalTold { false };

private:
    class OwnMessageThread;

    // Declared first so that it is shut down last, after the own thread stops.
    juce::ScopedJuceInitialiser_GUI framework;
    mutable std::mutex lock;
    Mode current = Mode::undecided;
    std::unique_ptr<OwnMessageThread> thread;
    int hostDrivenEditors = 0;
    bool ownThreadLent = false;

    JUCE_DECLARE_NON_COPYABLE(FrameworkSession)
};

// Dispatches pending messages from the host's thread, in bounded rounds so
// that a busy framework cannot stall the host's own loop.
void dispatchPendingMessages();
} // namespace vy::plugin
