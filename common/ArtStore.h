#pragma once

#include "ArtImage.h"
#include "ArtManifest.h"
#include "ArtSource.h"
#include "Skin.h"

#include <map>
#include <memory>
#include <string>

namespace vy
{
// Everything of one art set, built once from its resource table.
class ArtStore
{
public:
    explicit ArtStore(const ArtSource& source);
    ArtStore(const ArtStore&) = delete;
    ArtStore& operator=(const ArtStore&) = delete;

    // The present art of that name (case-sensitive), null when missing.
    const ArtImage* find(const juce::String& name) const;
    Skin makeSkin() const;
    juce::int64 releaseDecoded() const;

    ArtManifest manifest;
    std::map<std::string, std::unique_ptr<ArtImage>> images;
};
} // namespace vy
