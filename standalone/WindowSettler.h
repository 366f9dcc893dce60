#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

#include "XWindowWatch.h"

namespace vy::standalone
{
// Sees the main window through to the screen while the desktop settles. A
// window manager that starts at the same moment as the program can swallow
// the window's map and configure requests, and the framework then takes the
// server's stale geometry for the window's own. This checks, a few times
// after the window was shown and whenever the work area or the window manager
// changes, that the server shows the window at the size the program gave
// it, asks again where it does not, and has the window work out its fit anew
// when the desktop changed.
//
// Start-up ends at the first check, with a window manager running, that
// finds the window shown where and as large as the program has it and the
// desktop still: from then on, whatever the window system or the user does to
// the window is kept, minimised or not, and a change of the desktop only fits
// the window to it. Once the window has settled with everything it shows
// (isReady), the window says so to the desktop (see XWindowWatch).
class WindowSettler : private juce::Timer
{
public:
    // onSettle undoes what the window system did to the window before it
    // showed it, and fits the window anew when the desktop changed (its
    // argument). isReady tells whether the window shows all it will show.
    // All must outlive the settler.
    WindowSettler(juce::TopLevelWindow& window, std::function<void(bool desktopChanged)> onSettle,
                  std::function<bool()> isReady);
    ~WindowSettler() override;

    // Whether the server has the window mapped (true when it cannot tell).
    bool isOnScreen() const;
    // Whether a change of the desktop (a window manager arriving, the work
    // area changing) during start-up waits to be checked: until then, what
    // the window system does to the window is not the user's doing.
    bool desktopSettling();
    // Whether start-up is over: nothing the window system or the user does
    // to the window is undone any more.
    bool startUpOver() const { return settled; }
    // The desktop's work area, once the window manager has set one and kept
    // it for a moment: one that comes and goes again is never used.
    std::optional<juce::Rectangle<int>> workArea() const { return settledWorkArea; }

private:
    void timerCallback() override;
    void checkSoon(int delayMs);
    // Whether the window was found shown as the program has it, with the
    // desktop still.
    bool check();
    // Follows the framework's window for the main window; false without one.
    bool followWindow();
    // Handles, soon, the events a query left in the queue.
    void dispatchQueued() const;
    std::optional<juce::Rectangle<int>> readWorkArea() const;

    juce::TopLevelWindow& window;
    std::function<void(bool)> onSettle;
    std::function<bool()> isReady;
    XWindowWatch watch;
    int backOffMs;
    bool desktopChanged = false;
    bool settled = false; // start-up is over
    bool shown = false;   // settled with everything the window shows
    std::optional<juce::Rectangle<int>> settledWorkArea;

    JUCE_DECLARE_WEAK_REFERENCEABLE(WindowSettler)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WindowSettler)
};
} // namespace vy::standalone
