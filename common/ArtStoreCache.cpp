#include "ArtStoreCache.h"

namespace vy
{
ArtStore* ArtStoreCache::forSource(const ArtSource& source)
{
    // Held for the whole lookup, building included, so that two editors made
    // at once share one store and never see a half-built one.
    const juce::ScopedLock held(lock);
    auto& store = stores[static_cast<const void*>(source.names)];
    if (store == nullptr)
        store = std::make_unique<ArtStore>(source);
    return store.get();
}
} // namespace vy
