/*
 * Holds up to three encoded copies of one image, at densities 1 to 3, and decodes each one lazily
 * on first use. The result is cached in its slot, which const methods also fill. scaleFor picks a
 * density from the display's pixel scale and falls back to the others present, and forScale, the
 * draw methods and designSize all go through that choice and decode. releaseDecoded drops the
 * cached images and reports their size, while adoptDecoded lets an image decoded elsewhere fill an
 * empty slot.
 */
#include "ArtImage.h"

#include <cmath>

namespace vy
{
namespace
{
const juce::Image& emptyImage()
{
    static const juce::Image empty;
    return empty;
}

bool isDensity(int scale) { return scale >= 1 && scale <= 3; }

// The density a pixel scale wants: a scale up to 0.001 above a whole number
// still wants that number. Non-finite and absurd scales are clamped before any
// conversion to int.
int wantedDensity(float pixelScale)
{
    // For example, 1.0 and 1.0005 both give 1, 1.25 gives 2, 2.5 gives 3, and 7 is clamped to 3.
    const float n = std::ceil(pixelScale - 0.001f);
    if (!(n >= 2.0f)) // also catches NaN
        return 1;
    return n >= 3.0f ? 3 : 2;
}
} // namespace

int ArtImage::scaleFor(float pixelScale) const
{
    // No slot can hold data while maxScale is below 1, because addResource raises it to at least 1
    // whenever it fills a slot.
    if (maxScale < 1)
        return 0;

    // Each row lists the densities to try for the wanted one, best first. A display wanting 2
    // takes 2, then the sharper 3, then 1. Row 0 is never read, because wantedDensity returns only
    // 1 to 3.
    static constexpr int order[4][3] = { {}, { 1, 2, 3 }, { 2, 3, 1 }, { 3, 2, 1 } };
    for (const int density : order[wantedDensity(pixelScale)])
        if (slots[(size_t) density].data != nullptr)
            return density;
    return 0;
}

const juce::Image& ArtImage::forScale(float pixelScale) const
{
    const auto density = scaleFor(pixelScale);
    return density == 0 ? emptyImage() : decode(density);
}

const juce::Image& ArtImage::decode(int scale) const
{
    if (!isDensity(scale))
        return emptyImage();
    auto& slot = slots[(size_t) scale];
    // An invalid cached image means the slot was never decoded or has been released. A failed
    // decode stays invalid and is tried again on the next call.
    if (!slot.decoded.isValid())
        slot.decoded = decodeCopy(scale);
    return slot.decoded;
}

juce::Image ArtImage::decodeCopy(int scale) const
{
    if (!isDensity(scale))
        return {};
    const auto& slot = slots[(size_t) scale];
    if (slot.data == nullptr || slot.size <= 0)
        return {};
    return juce::ImageFileFormat::loadFrom(slot.data, (size_t) slot.size);
}

void ArtImage::adoptDecoded(int scale, const juce::Image& image) const
{
    if (!isDensity(scale) || !image.isValid())
        return;
    auto& slot = slots[(size_t) scale];
    // An image already cached is never replaced, so a decode that finished first keeps its place.
    if (!slot.decoded.isValid())
        slot.decoded = image;
}

juce::int64 ArtImage::releaseDecoded() const
{
    juce::int64 bytes = 0;
    for (auto& slot : slots)
    {
        if (slot.decoded.isValid())
            bytes += (juce::int64) slot.decoded.getWidth() * slot.decoded.getHeight() * 4;
        slot.decoded = {};
    }
    return bytes;
}

juce::Point<int> ArtImage::designSize() const
{
    if (maxScale < 1)
        return {};
    const auto& image = decode(maxScale);
    if (!image.isValid())
        return {};
    // The largest density's pixel size is divided by that density. A 300 by 120 image at density 3
    // gives 100 by 40.
    return { image.getWidth() / maxScale, image.getHeight() / maxScale };
}

ArtImage& ArtImage::addResource(int scale, const void* data, int size)
{
    if (isDensity(scale) && data != nullptr && size > 0)
    {
        auto& slot = slots[(size_t) scale];
        slot.data = data;
        slot.size = size;
        // A new resource discards any image decoded from the slot's old data.
        slot.decoded = {};
        maxScale = juce::jmax(maxScale, scale);
    }
    return *this;
}

bool ArtImage::draw(juce::Graphics& g, juce::Rectangle<float> area, float pixelScale,
                    juce::RectanglePlacement placement) const
{
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return false;
    const auto& image = forScale(pixelScale);
    if (!image.isValid())
        return false;
    g.drawImage(image, area, placement, false);
    return true;
}

bool ArtImage::drawFrame(juce::Graphics& g, juce::Rectangle<float> area, float pixelScale, int frame,
                         int frameCount) const
{
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f || frameCount <= 0)
        return false;
    const auto& image = forScale(pixelScale);
    if (!image.isValid())
        return false;
    // Frames lie side by side across the strip, and integer division sets their width. A 250-pixel
    // strip of 3 frames gives 83-pixel frames and leaves the last pixel unused.
    const int frameWidth = image.getWidth() / frameCount;
    if (frameWidth <= 0)
        return false;

    // Out-of-range frames are clamped to the first or last frame rather than rejected.
    const int index = juce::jlimit(0, frameCount - 1, frame);
    const auto cell = image.getClippedImage({ index * frameWidth, 0, frameWidth, image.getHeight() });
    g.drawImage(cell, area, juce::RectanglePlacement::stretchToFit, false);
    return true;
}

bool ArtImage::drawRotated(juce::Graphics& g, juce::Rectangle<float> area, float pixelScale, float angle) const
{
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return false;
    const auto& image = forScale(pixelScale);
    if (!image.isValid() || image.getWidth() <= 0)
        return false;

    const float width = (float) image.getWidth();
    const float height = (float) image.getHeight();
    // The image is scaled uniformly by the area's width, so its height follows the image's own
    // aspect ratio. It is centred on the origin, scaled, rotated by angle radians and then moved
    // to the area's centre.
    const float k = area.getWidth() / width;
    const auto transform = juce::AffineTransform::translation(-0.5f * width, -0.5f * height)
                               .scaled(k, k)
                               .rotated(angle)
                               .translated(area.getCentreX(), area.getCentreY());

    // The saved state restores the caller's resampling quality after drawing.
    juce::Graphics::ScopedSaveState state(g);
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    g.drawImageTransformed(image, transform, false);
    return true;
}
} // namespace vy
