/*
 * Turns presses, drags and releases on a grip into the rack's drag calls. The drag's keys attach
 * only once a drag has begun and detach on release. Up and Down move the section one place from
 * its shown position. The accessibility handler reads and sets that position as a slider value
 * from 1 to 5.
 */
#include "DragHandle.h"

#include "KeyboardCue.h"
#include "SectionNames.h"

DragHandle::DragHandle(RackReorder& owner, int sectionId)
    : section(sectionId), rack(owner), keys([this] { rack.cancelDrag(); })
{
    setWantsKeyboardFocus(true);
    // A press leaves the focus where it is: a grip focused from the keyboard
    // keeps it (and its ring) through the drag, and Escape reaches the drag's
    // keys at the window otherwise.
    setMouseClickGrabsKeyboardFocus(false);
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
    // The section id indexes sectionWords directly, so it must be a valid index there.
    setTitle(juce::String(tarnwick::sectionWords[section]) + " section");
    setHelpText("Drag up or down to move this section in the strip. With the handle focused, the Up and Down arrow "
                "keys move it one place. Escape cancels a drag.");
}

DragHandle::~DragHandle() = default;

void DragHandle::mouseDown(const juce::MouseEvent& e)
{
    rack.beginDrag(section, e);
    // beginDrag may refuse, so the keys attach only when a drag is running.
    if (rack.dragging())
        keys.attach(*this);
}

void DragHandle::mouseDrag(const juce::MouseEvent& e)
{
    if (rack.dragging())
        rack.continueDrag(e);
}

void DragHandle::mouseUp(const juce::MouseEvent&)
{
    rack.endDrag();
    // The keys detach on every release, whether or not a drag ran.
    keys.detach();
}

void DragHandle::paint(juce::Graphics& g)
{
    if (hasKeyboardFocus(false))
        csface::drawKeyboardCue(g, getLocalBounds().toFloat(), 5.0f, csface::cueScale(*this));
}

bool DragHandle::keyPressed(const juce::KeyPress& key)
{
    // During a drag Tab goes on up to the drag's keys, which keep the focus
    // on the grip until the drag ends.
    if (rack.dragging() && key == juce::KeyPress::escapeKey)
    {
        keys.cancel();
        return true;
    }

    // A negative shown position makes Up ask for place -1 and Down for place 1; otherwise each
    // asks for one place away, so 2 becomes 1 or 3.
    const int p = rack.shownPosition(section);
    if (key == juce::KeyPress::upKey)
    {
        rack.moveSectionTo(section, p < 0 ? -1 : p - 1);
        // The key counts as used whatever the move does.
        return true;
    }
    if (key == juce::KeyPress::downKey)
    {
        rack.moveSectionTo(section, p < 0 ? 1 : p + 1);
        return true;
    }
    return false;
}

void DragHandle::focusGained(FocusChangeType)
{
    repaint();
}

void DragHandle::focusLost(FocusChangeType)
{
    repaint();
}

std::unique_ptr<juce::AccessibilityHandler> DragHandle::createAccessibilityHandler()
{
    class Position : public juce::AccessibilityValueInterface
    {
    public:
        explicit Position(DragHandle* h) : handle(h) {}

        bool isReadOnly() const override { return false; }

        double getCurrentValue() const override
        {
            const int p = handle->rack.shownPosition(handle->section);
            // Shown positions are 0-based, so 2 reads as 3; a negative position reads as 1.
            return p < 0 ? 1.0 : p + 1.0;
        }

        juce::String getCurrentValueAsString() const override
        {
            // The value is truncated to a whole number, and the total of 5 is fixed text.
            return "position " + juce::String((int) getCurrentValue()) + " of 5";
        }

        void setValue(double v) override
        {
            // Rounds to the nearest place and shifts back to 0-based: 3.4 asks for place 2.
            handle->rack.moveSectionTo(handle->section, juce::roundToInt(v) - 1);
        }

        void setValueAsString(const juce::String& text) override
        {
            // Digits of several numbers run together: "3 of 5" reads as 35.
            setValue(text.retainCharacters("0123456789").getDoubleValue());
        }

        AccessibleValueRange getRange() const override { return { { 1.0, 5.0 }, 1.0 }; }

    private:
        // The grip owns this handler, so the pointer lasts as long as the handler does.
        DragHandle* handle;
    };

    // A slider role with no actions: the position interface alone reads and sets the value.
    return std::make_unique<juce::AccessibilityHandler>(*this, juce::AccessibilityRole::slider,
                                                        juce::AccessibilityActions {},
                                                        juce::AccessibilityHandler::Interfaces {
                                                            std::make_unique<Position>(this) });
}
