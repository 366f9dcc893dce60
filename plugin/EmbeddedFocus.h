#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vy::plugin
{
// Keyboard focus for an editor that is the top component of its own window
// inside a host's window. Like a window, the editor takes the focus itself
// when the window is activated, so the framework gives it to no control. In
// a host a click activates the window only after the press is handled, and
// activation focuses the control the window remembers again; so each press
// makes the window remember the focus the press left. Message thread only.
class EmbeddedFocus : private juce::MouseListener
{
public:
    explicit EmbeddedFocus(juce::Component& editor);
    ~EmbeddedFocus() override;

private:
    void mouseDown(const juce::MouseEvent&) override;

    juce::Component& editor;

    JUCE_DECLARE_NON_COPYABLE(EmbeddedFocus)
};
} // namespace vy::plugin
