#pragma once

#include "DragKeys.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace vy
{
// A slider whose mouse drag the keyboard cannot disturb (see DragKeys): while
// the mouse holds it, Tab and Shift-Tab move no focus, and Escape puts it
// back to its value at the press and ends the drag there, so an attached
// parameter's one change gesture ends with it. The rest of that drag and its
// release then do nothing. Movement made while Shift is held moves it a
// fifth as far, so pressing or letting go of Shift mid-drag makes no jump.
// Ctrl and Alt do nothing during a drag: the framework's swap into its
// speed-following mode (which hides the pointer and puts it elsewhere at the
// release) is off, so the drag follows the pointer whatever keys are held.
// Alt at the press still returns the slider to its default. The wheel, too,
// moves it a fifth as far while Shift is held.
class DragSlider : public juce::Slider
{
public:
    DragSlider();

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void startedDragging() override;
    void stoppedDragging() override;

private:
    void cancelDrag();

    DragKeys keys;
    std::optional<juce::MouseEvent> press;
    // Where the drag has taken the pointer, Shift's fine moves counted.
    juce::Point<float> lastMouse, dragPosition;
    double valueAtPress = 0.0;
    bool dragging = false;
    bool cancelled = false;
};
} // namespace vy
