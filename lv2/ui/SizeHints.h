#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace lv2ui
{
// The editor's limits as the size hints of its X11 window. Hosts that embed
// an X11 UI through suil (jalv.gtk3, qtractor, Audacity) take the smallest
// size they allow from these hints, and without them the size the editor
// last told them: the editor could then grow but never shrink below the
// size it opened at. The framework rewrites the hints (with its own, which
// name no limits) whenever it moves or sizes the window and at its first
// paint, so they are written after the first paint and again after every
// move and resize. Message thread only; made once the
// editor is in the host's window, deleted before the editor.
class SizeHints : private juce::ComponentListener
{
public:
    explicit SizeHints(juce::AudioProcessorEditor& editor);
    ~SizeHints() override;

    // From the host's first idle call on, the hints name the editor's
    // smallest size; until then they name none and the size it opened at is
    // the least. Hosts that give an embedded window its smallest size
    // (Audacity's dialog does) so open it at its full size, and can make it
    // smaller afterwards.
    // Whether this call lowered the limit (the host should then ask again).
    bool allowShrinking();

private:
    void componentMovedOrResized(juce::Component&, bool, bool) override { write(); }
    // Its smallest and largest size and, as the size it prefers, the one it
    // opened at.
    void write();

    juce::AudioProcessorEditor& editor;
    const juce::Rectangle<int> openedAt;
    bool shrinkable = false;

    JUCE_DECLARE_NON_COPYABLE(SizeHints)
};
} // namespace lv2ui
