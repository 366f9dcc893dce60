#pragma once

#include "ArtStore.h"

namespace vy
{
// The process-wide cache of art stores, one per art set (keyed by the set's
// names table). Editors hold it through juce::SharedResourcePointer, so it
// lives from the first editor to the last.
class ArtStoreCache
{
public:
    // The store of that source, built on first use; never null.
    ArtStore* forSource(const ArtSource& source);

    juce::CriticalSection lock;
    std::map<const void*, std::unique_ptr<ArtStore>> stores;
};
} // namespace vy
