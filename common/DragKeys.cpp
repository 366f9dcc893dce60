/*
 * Registers a key listener on the control's top-level component for a drag and removes it on
 * detach, cancel or destruction.
 */
#include "DragKeys.h"

namespace vy
{
DragKeys::DragKeys(std::function<void()> cancel) : cancelDrag(std::move(cancel)) {}

DragKeys::~DragKeys() { detach(); }

void DragKeys::attach(juce::Component& control)
{
    // Detaching first keeps a single registration even when attach is called twice.
    detach();
    top = control.getTopLevelComponent();
    top->addKeyListener(this);
}

void DragKeys::detach()
{
    // top is a SafePointer, so a top-level component already deleted is skipped.
    if (top != nullptr)
        top->removeKeyListener(this);
    top = nullptr;
}

void DragKeys::cancel()
{
    detach();
    cancelDrag();
}

bool DragKeys::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    if (key == juce::KeyPress::escapeKey)
    {
        cancel();
        return true;
    }
    // Tab is taken; every other key passes on.
    return key.isKeyCode(juce::KeyPress::tabKey);
}
} // namespace vy
