#pragma once

#include "FrameworkSession.h"

#include <memory>

namespace lv2ui
{
// The framework's messages while an editor is open in an LV2 host. The host
// calls a UI only on its UI thread and drives it through idle calls, so
// while the editor is open that thread is the framework's message thread and
// pending messages (the display's events among them) are dispatched from the
// idle calls. Host UI thread only.
class HostDrivenLoop
{
public:
    HostDrivenLoop();
    ~HostDrivenLoop();

    void idle() { vy::plugin::dispatchPendingMessages(); }

private:
    std::shared_ptr<vy::plugin::FrameworkSession> session;

    JUCE_DECLARE_NON_COPYABLE(HostDrivenLoop)
};
} // namespace lv2ui
