#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vy
{
// A place for a developer's readout in an editor's layout. Released builds
// keep it hidden, click-through and silent: it takes text and shows nothing.
class DevReadout : public juce::Component
{
public:
    DevReadout();

    void setText(const juce::String& text);

    void paint(juce::Graphics&) override;
};
} // namespace vy
