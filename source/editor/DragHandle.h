#pragma once

#include "DragKeys.h"
#include "RackReorder.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A plate's grip: drag it to move the section, or focus it and use the Up and
// Down keys. Screen readers see it as a slider holding the position 1 to 5.
class DragHandle : public juce::Component
{
public:
    DragHandle(RackReorder& rack, int section);
    ~DragHandle() override;

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(FocusChangeType cause) override;
    void focusLost(FocusChangeType cause) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    int getSection() const { return section; }

private:
    int section;
    RackReorder& rack;
    vy::DragKeys keys;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DragHandle)
};
