#pragma once

#include "Skin.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vy
{
// The kit's house style for stock controls: drawn from the skin's art when
// there is a skin with that art, otherwise by code in the palette's colours.
class LookAndFeel : public juce::LookAndFeel_V4
{
public:
    LookAndFeel();

    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour& background, bool highlighted,
                              bool down) override;
    void drawToggleButton(juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
    juce::Component* getParentComponentForMenuOptions(const juce::PopupMenu::Options&) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu(juce::ComboBox&, juce::Label&) override;
    juce::Font getLabelFont(juce::Label&) override;
    void drawRotarySlider(juce::Graphics&, int x, int y, int width, int height, float position, float startAngle,
                          float endAngle, juce::Slider&) override;
    juce::Label* createSliderTextBox(juce::Slider&) override;

    // The ring a control shows while it holds the keyboard focus, in a
    // colour that reads on its body, lit or not; also for controls drawn by
    // their art or by another look-and-feel. A button is lit while it is on.
    static void drawFocusRing(juce::Graphics&, juce::Component&, bool lit);
    static void drawFocusRing(juce::Graphics&, juce::Button&);

    static juce::Font titleFont(float height);
    static juce::Font bodyFont(float height);

    // Non-owning; set by the editor base to its skin. Null draws everything by code.
    const Skin* skin = nullptr;

private:
    void drawCodeKnob(juce::Graphics&, juce::Rectangle<float> area, float position, float startAngle, float endAngle,
                      bool enabled);
};
} // namespace vy
