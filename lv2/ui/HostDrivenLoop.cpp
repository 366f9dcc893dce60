#include "HostDrivenLoop.h"

namespace lv2ui
{
namespace
{
using Mode = vy::plugin::MessageSession::Mode;

// Open editors of the process, and whether the plug-in's own thread was
// stopped for them.
int openLoops = 0;
bool ownThreadHandedOver = false;

void becomeMessageThread()
{
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
}
} // namespace

HostDrivenLoop::HostDrivenLoop() : session(vy::plugin::MessageSession::acquire())
{
    if (openLoops++ > 0)
        return;
    ownThreadHandedOver = session->mode == Mode::ownThread;
    // What it left pending is dispatched from the idle calls.
    session->thread.reset();
    session->mode = Mode::host;
    // Also when the instance was made on another thread of the host.
    becomeMessageThread();
}

HostDrivenLoop::~HostDrivenLoop()
{
    if (--openLoops > 0 || !ownThreadHandedOver)
        return;
    session->thread = std::make_unique<vy::plugin::OwnMessageThread>();
    session->mode = Mode::ownThread;
    ownThreadHandedOver = false;
}

void HostDrivenLoop::idle()
{
    vy::plugin::dispatchPendingMessages();
}
} // namespace lv2ui
