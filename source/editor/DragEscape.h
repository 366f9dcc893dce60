#pragma once

#include "RackReorder.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Escape cancels a plate drag wherever the keyboard focus is: while a drag
// runs this listens at the top-level component, which every key that no
// control used on its way up reaches.
class DragEscape : private juce::KeyListener
{
public:
    explicit DragEscape(RackReorder& rack);
    ~DragEscape() override;

    void attach(juce::Component& top);
    void detach();

private:
    bool keyPressed(const juce::KeyPress& key, juce::Component* origin) override;

    RackReorder& rack;
    juce::Component::SafePointer<juce::Component> top;

    JUCE_DECLARE_NON_COPYABLE(DragEscape)
};
