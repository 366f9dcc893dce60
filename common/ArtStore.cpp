/*
 * Builds an art set's store from its resource table in one constructor pass: the manifest's JSON
 * layers first, then each PNG filed under its art name, with all densities of one name in one
 * ArtImage. find hands out only art that has at least one density, makeSkin gathers the named
 * pieces, the manifest and a pointer back to this store into a Skin, and releaseDecoded adds up
 * what every image frees.
 */
#include "ArtStore.h"

#include "ResourceName.h"

namespace vy
{
ArtStore::ArtStore(const ArtSource& source)
{
    // An incomplete source leaves the store empty: no manifest layers and no images, so every find
    // returns null.
    if (source.names == nullptr || source.count <= 0 || source.get == nullptr)
        return;

    // Manifest layers in priority order: shared defaults first, product last.
    // Any other JSON (such as the glyph sheet's drawing template) is not read.
    for (const char* stem : { "common", "art" })
    {
        // The outer loop over the stems fixes the layer order wherever the names sit in the table;
        // each name matching a stem adds its own layer, in table order.
        for (int i = 0; i < source.count; ++i)
        {
            juce::String artName, extension;
            int scale = 0;
            if (source.names[i] == nullptr || !splitResourceName(source.names[i], artName, scale, extension) ||
                extension != "json" || artName != stem)
                continue;
            int size = 0;
            // A null result adds nothing; addLayer itself drops a non-positive size and JSON that
            // is not an object.
            if (const auto* bytes = source.get(source.names[i], size))
                manifest.addLayer(bytes, size);
        }
    }

    for (int i = 0; i < source.count; ++i)
    {
        juce::String artName, extension;
        int scale = 0;
        if (source.names[i] == nullptr || !splitResourceName(source.names[i], artName, scale, extension) ||
            extension != "png")
            continue;
        int size = 0;
        const auto* bytes = source.get(source.names[i], size);
        if (bytes == nullptr || size <= 0)
            continue;
        // operator[] makes an empty entry the first time a name is seen; the null check then gives
        // it its ArtImage, which later densities of that name reuse.
        auto& image = images[artName.toStdString()];
        if (image == nullptr)
            image = std::make_unique<ArtImage>();
        image->addResource(scale, bytes, size);
    }
}

const ArtImage* ArtStore::find(const juce::String& name) const
{
    const auto found = images.find(name.toStdString());
    // An entry whose resources gave it no density (maxScale 0) counts as missing, the same as an
    // absent name.
    if (found == images.end() || found->second->maxScale < 1)
        return nullptr;
    return found->second.get();
}

Skin ArtStore::makeSkin() const
{
    Skin skin;
    skin.knob = find("knob");
    skin.toggle = find("toggle");
    skin.button = find("button");
    skin.lamp = find("lamp");
    skin.bezel = find("bezel");
    skin.glyphs = find("glyphs");
    skin.panel = find("panel");
    skin.lettering = find("lettering");
    skin.selector = find("selector");
    skin.manifest = manifest;
    skin.store = this;
    // Starts at 1; EditorBase::resized sets it from the design area's width.
    skin.scale = 1.0f;
    return skin;
}

juce::int64 ArtStore::releaseDecoded() const
{
    juce::int64 bytes = 0;
    for (const auto& entry : images)
        bytes += entry.second->releaseDecoded();
    return bytes;
}
} // namespace vy
