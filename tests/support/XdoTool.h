#pragma once

#include "MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vy::test
{
// A user's pointer and keys, through the X server to the window under the
// pointer or with the focus, by xdotool. The caller lets its program handle
// the events afterwards.
inline bool xdotool(juce::StringArray args)
{
    args.insert(0, "xdotool");
    juce::ChildProcess child;
    return child.start(args) && child.waitForProcessToFinish(10000) && child.getExitCode() == 0;
}

inline bool haveXdotool()
{
    return xdotool({ "version" });
}

// xdotool, then the framework's own loop for a while, which handles the events.
inline bool userDoes(juce::StringArray args)
{
    const bool done = xdotool(std::move(args));
    pumpMessages(150);
    return done;
}

// xdotool's arguments that move the pointer to a point of a component in a
// top-level window (whose desktop position is its place on the screen).
inline juce::StringArray pointerTo(const juce::Component& c, juce::Point<int> local)
{
    const auto at = c.localPointToGlobal(local);
    return { "mousemove", juce::String(at.x), juce::String(at.y) };
}
} // namespace vy::test
