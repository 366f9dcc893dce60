#pragma once

#include "EditorBase.h"

namespace vy
{
// Covers the editor with the product's name, version and maker, a link to the
// maker's web site and a Close button.
class EditorBase::AboutPanel : public juce::Component
{
public:
    AboutPanel();
    ~AboutPanel() override;

    void paint(juce::Graphics&) override;
    void resized() override;

    LookAndFeel lookAndFeel;
    juce::Label nameLabel;
    juce::Label versionLabel;
    juce::Label makerLabel;
    juce::TextButton linkButton;
    juce::TextButton closeButton;
};
} // namespace vy
