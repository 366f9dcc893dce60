#pragma once

#include "EmbeddedFocus.h"
#include "PointerRouting.h"

#include <memory>

namespace vy::plugin
{
// The focus and pointer rules of an embedded editor, for an editor that the
// framework's own plug-in client (VST3) puts into the host's window: there
// the client, not this project's code, puts a component of its own that
// holds the editor on the desktop, as a child of the host's window. The
// pointer routing follows that component's window as it comes and goes.
// Message thread only.
class ClientEmbedding : private juce::ComponentListener
{
public:
    explicit ClientEmbedding(juce::Component& editor);
    ~ClientEmbedding() override;

private:
    void componentParentHierarchyChanged(juce::Component&) override;

    juce::Component& editor;
    EmbeddedFocus focus;
    std::unique_ptr<PointerRouting> routing;
    const juce::ComponentPeer* routedPeer = nullptr;

    JUCE_DECLARE_NON_COPYABLE(ClientEmbedding)
};
} // namespace vy::plugin
