#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace lv2ui
{
// The editor's limits as the size hints of its X11 window. Hosts that embed
// an X11 UI through suil (jalv.gtk3, qtractor, Audacity) take the smallest
// size they allow from these hints, and without them the size the editor
// last told them: the editor could then grow but never shrink below the
// size it opened at. The framework rewrites the hints whenever it sizes the
// window itself, so they are written again after every change of size.
// Message thread only.
class SizeHints
{
public:
    // The hints of the editor's window: its smallest and largest size and,
    // as the size it prefers, the one it opened at.
    static void write(juce::AudioProcessorEditor& editor, juce::Rectangle<int> openedAt);
};
} // namespace lv2ui
