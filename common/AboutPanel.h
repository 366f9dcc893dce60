#pragma once

#include "EditorBase.h"

namespace vy
{
// Covers the editor with the product's name, version and maker, a link to the
// maker's web site and a Close button. Tab cycles between its two buttons.
class EditorBase::AboutPanel : public juce::Component
{
public:
    AboutPanel();
    ~AboutPanel() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    // Escape closes the panel; Space clicks the focused button, as Return does.
    bool keyPressed(const juce::KeyPress&) override;

    // Hides the panel after `onClose` has placed the focus.
    void close();
    std::function<void()> onClose;

    LookAndFeel lookAndFeel;
    juce::Label nameLabel;
    juce::Label versionLabel;
    juce::Label makerLabel;
    juce::TextButton linkButton;
    juce::TextButton closeButton;
};
} // namespace vy
