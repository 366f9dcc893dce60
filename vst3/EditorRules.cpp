// The framework's VST3 client makes, embeds and deletes the editor itself, so
// this module names what every editor it makes gets: the embedding rules for
// a window the client put into the host's (ClientEmbedding). Set as the
// module loads, before any host can ask for an editor.

#include "ClientEmbedding.h"

namespace
{
std::unique_ptr<vy::plugin::EditorAddOn> clientEmbedding(juce::Component& editor)
{
    return std::make_unique<vy::plugin::ClientEmbedding>(editor);
}

[[maybe_unused]] const bool named = (vy::plugin::setEditorAddOn(&clientEmbedding), true);
} // namespace
