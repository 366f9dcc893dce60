#pragma once

#include "EmbeddedFocus.h"
#include "PointerRouting.h"

#include <memory>

namespace vy::plugin
{
// The rules of an editor in a host's X11 window, whichever way its host
// window is found: the focus rules, the pointer routing between the editors
// of one process (once the host's window is known), and, when the rules go
// with the editor, the release of a drag that the closing cuts short, so
// the host hears the gesture's end and the next press starts anew. The ways
// of finding the host's window use it: the host gives the window
// (EditorEmbedding, for CLAP and LV2), or it is the parent of the window
// the framework's own client made (ClientEmbedding, for the VST3).
// Message thread only.
class EmbeddingRules
{
public:
    explicit EmbeddingRules(juce::Component& editor);
    ~EmbeddingRules();

    // Routes the pointer for `window` (the editor, or the component that
    // holds it on the desktop) as a child of the host's X11 window.
    void route(juce::Component& window, unsigned long hostWindow);
    void stopRouting();
    // Ends a mouse drag in the editor as its release would.
    void endDrag();

private:
    juce::Component& editor;
    EmbeddedFocus focus;
    std::unique_ptr<PointerRouting> routing;

    JUCE_DECLARE_NON_COPYABLE(EmbeddingRules)
};
} // namespace vy::plugin
