#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vy
{
// The keys while the mouse drags a control: Escape cancels the drag, and Tab
// and Shift-Tab move no focus, so no second control comes alive in the middle
// of the gesture. Attached for the drag, it listens at the top-level
// component, which every key that no control used on its way up reaches.
class DragKeys : private juce::KeyListener
{
public:
    explicit DragKeys(std::function<void()> cancelDrag);
    ~DragKeys() override;

    // From the drag's start at `control` until detach() or cancel().
    void attach(juce::Component& control);
    void detach();
    // Escape's work: stops listening, then cancels the drag.
    void cancel();

private:
    bool keyPressed(const juce::KeyPress& key, juce::Component* origin) override;

    std::function<void()> cancelDrag;
    juce::Component::SafePointer<juce::Component> top;

    JUCE_DECLARE_NON_COPYABLE(DragKeys)
};
} // namespace vy
