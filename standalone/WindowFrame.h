#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vy::standalone
{
// What the window's content needs of the window around it: the room on the
// screen, the frame around the content, a check that the window shows, and
// the way to the settings.
class WindowFrame
{
public:
    // The user area of the display the window is on; empty without one.
    virtual juce::Rectangle<int> userArea() const = 0;
    // The native frame, title bar and window border around the content.
    virtual juce::BorderSize<int> decorationBorder() = 0;
    // Moves the window back inside its display's user area where it fits.
    virtual void keepOnScreen() = 0;
    // Whether the X server has the window mapped and the desktop is not
    // changing around it: only then is a new size or place the user's.
    virtual bool isOnScreen() const = 0;
    // The window system gave the content a size before the window showed:
    // not one the user chose, so it is undone once the window settles.
    virtual void sizedWhileHidden() = 0;
    // Opens the audio and MIDI settings dialog.
    virtual void showSettings() = 0;

protected:
    ~WindowFrame() = default;
};
} // namespace vy::standalone
