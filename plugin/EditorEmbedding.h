#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "EmbeddingRules.h"

#include <functional>
#include <memory>

namespace vy::plugin
{
// The processor's editor as a child of the host's X11 window, for the
// wrappers that hold the editor themselves (CLAP, LV2): the host gives the
// window (setParent), and the editor gets the embedding rules
// (EmbeddingRules) for it. The wrapper owns the editor it asked the
// processor for and tells the processor before deleting it. Message thread
// only.
class EditorEmbedding : private juce::ComponentListener
{
public:
    // onResize tells the host of a size the editor chose itself.
    EditorEmbedding(juce::AudioProcessor& processor, std::function<void(uint32_t, uint32_t)> onResize);
    ~EditorEmbedding() override;

    bool create();
    void destroy();
    bool exists() const { return editor != nullptr; }
    // Ends a mouse drag in the editor as its release would.
    void endDrag();

    bool getSize(uint32_t& width, uint32_t& height) const;
    bool canResize() const;
    // The nearest size the editor accepts, within its own limits.
    bool adjustSize(uint32_t& width, uint32_t& height) const;
    bool setSize(uint32_t width, uint32_t height);

    bool setParent(unsigned long x11Window);
    bool setVisible(bool shouldShow);

    juce::AudioProcessorEditor* get() const { return editor.get(); }

private:
    void componentMovedOrResized(juce::Component&, bool wasMoved, bool wasResized) override;

    juce::AudioProcessor& processor;
    std::function<void(uint32_t, uint32_t)> onResize;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<EmbeddingRules> rules;
    bool hostResizing = false;

    JUCE_DECLARE_NON_COPYABLE(EditorEmbedding)
};
} // namespace vy::plugin
