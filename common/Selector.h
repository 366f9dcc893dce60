#pragma once

#include "Skin.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vy
{
// A combo box shown as one film-strip frame per item when the skin's store
// has its art; in cycle mode a left click steps to the next item instead of
// opening the menu.
class Selector : public juce::ComboBox
{
public:
    enum class Mode
    {
        popup = 0,
        cycle = 1
    };

    Selector(const juce::String& title, Mode mode);

    void setSkin(const Skin* newSkin, const juce::String& newArtName);
    bool hasArt() const;

    void mouseDown(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void lookAndFeelChanged() override;

    const Skin* skin = nullptr;
    juce::String artName{ "selector" };
    Mode mode = Mode::popup;

private:
    void keepFocusFromClicks();
};
} // namespace vy
