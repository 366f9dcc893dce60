#include "EmbeddingRules.h"

#include "PointerRelease.h"

namespace vy::plugin
{
EmbeddingRules::EmbeddingRules(juce::Component& e) : editor(e), focus(e) {}

EmbeddingRules::~EmbeddingRules()
{
    // A host that closes the editor while its button is held: the drag ends
    // here, not never.
    releasePointer(editor);
    routing.reset();
}

void EmbeddingRules::route(juce::Component& window, unsigned long hostWindow)
{
    routing.reset();
    routing = std::make_unique<PointerRouting>(window, hostWindow);
}

void EmbeddingRules::stopRouting()
{
    routing.reset();
}

void EmbeddingRules::endDrag()
{
    releasePointer(editor);
}
} // namespace vy::plugin
