#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vy::standalone
{
// The main window's own look: the framework's, but a button that holds the
// keyboard focus (Options, a notice strip's button) shows the same ring as
// the editor's buttons, so Tab never lands where nothing shows it.
class WindowLook : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour& background, bool highlighted,
                              bool down) override;
};
} // namespace vy::standalone
