#include "DragSlider.h"

#include <utility>

namespace vy
{
namespace
{
constexpr float fineScale = 0.2f;
} // namespace

DragSlider::DragSlider() : keys([this] { cancelDrag(); })
{
    // Keeps the defaults of the speed-following mode but lets no key swap
    // into it (the framework's default swaps on Ctrl, Alt or Command).
    setVelocityModeParameters(1.0, 1, 0.0, false);
}

void DragSlider::mouseDown(const juce::MouseEvent& e)
{
    cancelled = false;
    valueAtPress = getValue();
    press.emplace(e);
    lastMouse = dragPosition = e.position;
    juce::Slider::mouseDown(e);
    // A press that resets the value (Alt-click) starts and ends its change
    // at once; only a press that goes on as a drag listens for keys.
    if (dragging)
        keys.attach(*this);
}

void DragSlider::mouseDrag(const juce::MouseEvent& e)
{
    auto moved = e.position - lastMouse;
    lastMouse = e.position;
    if (e.mods.isShiftDown())
        moved *= fineScale;
    dragPosition += moved;
    if (!cancelled)
        juce::Slider::mouseDrag(e.withNewPosition(dragPosition));
}

void DragSlider::mouseUp(const juce::MouseEvent& e)
{
    keys.detach();
    press.reset();
    if (std::exchange(cancelled, false))
        return;
    juce::Slider::mouseUp(e);
}

void DragSlider::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (!e.mods.isShiftDown())
    {
        juce::Slider::mouseWheelMove(e, wheel);
        return;
    }
    auto fine = wheel;
    fine.deltaX *= fineScale;
    fine.deltaY *= fineScale;
    juce::Slider::mouseWheelMove(e, fine);
}

void DragSlider::startedDragging() { dragging = true; }

void DragSlider::stoppedDragging() { dragging = false; }

void DragSlider::cancelDrag()
{
    if (!dragging || !press.has_value())
        return;
    cancelled = true;
    setValue(valueAtPress, juce::sendNotificationSync);
    // The framework's slider ends a drag, and with it the change it began,
    // only on the release (which ignores the event's details).
    juce::Slider::mouseUp(*press);
}
} // namespace vy
