#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace vy
{
// One art name's bitmap at densities 1 to 3. The PNG bytes stay in the
// embedded table; each density is decoded on first use and kept.
class ArtImage
{
public:
    ArtImage() = default;
    ArtImage(const ArtImage&) = delete;
    ArtImage& operator=(const ArtImage&) = delete;

    // The decoded image of the density chosen for the pixel scale; a shared
    // empty image when there are no bytes at all.
    const juce::Image& forScale(float pixelScale) const;

    bool draw(juce::Graphics& g, juce::Rectangle<float> area, float pixelScale,
              juce::RectanglePlacement placement) const;
    bool drawFrame(juce::Graphics& g, juce::Rectangle<float> area, float pixelScale, int frame, int frameCount) const;
    bool drawRotated(juce::Graphics& g, juce::Rectangle<float> area, float pixelScale, float angle) const;

    // The density forScale would use, 0 when none; decodes nothing.
    int scaleFor(float pixelScale) const;

    const juce::Image& decode(int scale) const;
    juce::Image decodeCopy(int scale) const;
    void adoptDecoded(int scale, const juce::Image& image) const;
    juce::int64 releaseDecoded() const;
    juce::Point<int> designSize() const;

    ArtImage& addResource(int scale, const void* data, int size);

    // The highest density that has bytes; 0 when none. Art is present when
    // this is at least 1.
    int maxScale = 0;

private:
    struct Slot
    {
        const void* data = nullptr;
        int size = 0;
        mutable juce::Image decoded;
    };

    std::array<Slot, 4> slots; // indexed by density; slot 0 is never used
};
} // namespace vy
