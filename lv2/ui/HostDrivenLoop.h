#pragma once

#include "MessageSession.h"

#include <memory>

namespace lv2ui
{
// The framework's messages while an editor is open in an LV2 host. The host
// calls a UI only on its own UI thread and drives it through idle calls, so
// while any editor is open that thread is the framework's message thread and
// pending messages (the display's events among them) are dispatched from the
// idle calls. A plug-in instance that runs the framework on a thread of its
// own hands that over while editors are open and gets it back when the last
// one closes. Host UI thread only.
class HostDrivenLoop
{
public:
    HostDrivenLoop();
    ~HostDrivenLoop();

    void idle();

private:
    std::shared_ptr<vy::plugin::MessageSession> session;

    JUCE_DECLARE_NON_COPYABLE(HostDrivenLoop)
};
} // namespace lv2ui
