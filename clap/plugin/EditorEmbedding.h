#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace clapwrap
{
// The processor's editor as a child of the host's X11 window. The wrapper
// owns the editor it asked the processor for and tells the processor before
// deleting it. Message thread only.
class EditorEmbedding
{
public:
    explicit EditorEmbedding(juce::AudioProcessor& processor);
    ~EditorEmbedding();

    bool create();
    void destroy();
    bool exists() const { return editor != nullptr; }

    bool getSize(uint32_t& width, uint32_t& height) const;
    bool canResize() const;
    // The nearest size the editor accepts, within its own limits.
    bool adjustSize(uint32_t& width, uint32_t& height) const;
    bool setSize(uint32_t width, uint32_t height);

    bool setParent(unsigned long x11Window);
    bool setVisible(bool shouldShow);

    juce::AudioProcessorEditor* get() const { return editor.get(); }

private:
    juce::AudioProcessor& processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;

    JUCE_DECLARE_NON_COPYABLE(EditorEmbedding)
};
} // namespace clapwrap
