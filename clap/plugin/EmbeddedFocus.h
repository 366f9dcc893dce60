#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace clapwrap
{
// The keyboard focus of an editor that is the top component of its own
// window inside a host's window. Like a window, the editor takes the focus
// itself when the window is activated, so the framework hands it to no
// control. And since in a host a click activates the window only after the
// editor has handled the press, each press leaves the window remembering the
// focus the press left, not a control focused before it; the window focuses
// that control again on activation otherwise. Message thread only.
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
} // namespace clapwrap
