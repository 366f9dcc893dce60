#pragma once

#include "EditorAddOn.h"
#include "EmbeddingRules.h"

namespace vy::plugin
{
// The embedding rules (EmbeddingRules) for an editor that the framework's
// own plug-in client (VST3) puts into the host's window: there the client,
// not this project's code, puts a component of its own that holds the editor
// on the desktop, as a child of the host's window. The host's window is found
// as the parent of that component's window, and the pointer routing follows
// it as it comes and goes. The VST3 module adds it to every editor
// (EditorAddOn). Message thread only.
class ClientEmbedding : public EditorAddOn, private juce::ComponentListener
{
public:
    explicit ClientEmbedding(juce::Component& editor);
    ~ClientEmbedding() override;

private:
    void componentParentHierarchyChanged(juce::Component&) override;

    juce::Component& editor;
    EmbeddingRules rules;
    const juce::ComponentPeer* routedPeer = nullptr;

    JUCE_DECLARE_NON_COPYABLE(ClientEmbedding)
};
} // namespace vy::plugin
