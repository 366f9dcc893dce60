/*
 * Keeps at most one key listener on a top component, moving it on each attach, and turns Escape
 * into cancelDrag only while the rack is dragging.
 */
#include "DragEscape.h"

DragEscape::DragEscape(RackReorder& r) : rack(r) {}

DragEscape::~DragEscape() { detach(); }

void DragEscape::attach(juce::Component& newTop)
{
    detach();
    top = &newTop;
    newTop.addKeyListener(this);
}

void DragEscape::detach()
{
    if (top != nullptr)
        top->removeKeyListener(this);
    top = nullptr;
}

bool DragEscape::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    // Other keys, and Escape with no drag running, pass on.
    if (key != juce::KeyPress::escapeKey || !rack.dragging())
        return false;
    rack.cancelDrag();
    return true;
}
