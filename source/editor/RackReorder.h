#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What a plate's grip asks of the rack: drag its section, or move it to a
// position from the keyboard or a screen reader.
class RackReorder
{
public:
    virtual ~RackReorder() = default;

    virtual void beginDrag(int section, const juce::MouseEvent& e) = 0;
    virtual void continueDrag(const juce::MouseEvent& e) = 0;
    virtual void endDrag() = 0;
    virtual void cancelDrag() = 0;
    virtual bool dragging() const = 0;
    // Position 0..4 of a section as shown (the drop order while dragging), or -1.
    virtual int shownPosition(int section) const = 0;
    virtual void moveSectionTo(int section, int position) = 0;
};
