/*
 * Holds a shared framework session for as long as the loop lives, handing the message loop to the
 * host's idle calls on construction and giving it back on destruction.
 */
#include "HostDrivenLoop.h"

namespace lv2ui
{
HostDrivenLoop::HostDrivenLoop() : session(vy::plugin::FrameworkSession::acquire())
{
    session->hostDrivesEditor();
}

HostDrivenLoop::~HostDrivenLoop()
{
    session->hostReleasesEditor();
}
} // namespace lv2ui
