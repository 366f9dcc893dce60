/*
 * Checks vy::ArtImage. It keeps PNG bytes per density 1 to 3 given through addResource, and
 * scaleFor picks a density for a pixel scale. forScale and decode decode and cache that density.
 * The image can be drawn whole, as one cell of a horizontal strip, or turned. The Densities
 * fixture gives each density its own size and colour, so a decoded pixel shows which density was
 * chosen. Other tests cover refused densities and bytes, undecodable data, releaseDecoded
 * reporting the bytes it frees, adoptDecoded filling only empty slots, and drawing into empty
 * areas.
 */
#include "KitFixtures.h"

#include <ArtImage.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using kittest::pngBytes;

// One image per density present, 10 x 8 design pixels, each density in its own colour.
struct Densities
{
    // For each present density d, a 10d x 8d PNG in that density's colour is stored in bytes[d]
    // and handed to the image as a pointer and a size.
    explicit Densities(std::vector<int> present)
    {
        for (const int d : present)
        {
            bytes[(size_t) d] = pngBytes(10 * d, 8 * d, colourFor(d));
            image.addResource(d, bytes[(size_t) d].getData(), (int) bytes[(size_t) d].getSize());
        }
    }

    // The red channel is 60 times the density: 60, 120 and 180 for densities 1, 2 and 3. This
    // keeps each density's colour distinct.
    static juce::Colour colourFor(int d) { return juce::Colour::fromRGB((juce::uint8)(60 * d), 10, 10); }

    // Indexed directly by density, so present densities must lie in 0 to 3.
    juce::MemoryBlock bytes[4];
    vy::ArtImage image;
};

struct DensityCase
{
    std::vector<int> present;
    float pixelScale;
    int expected;
};

class DensityChoice : public ::testing::TestWithParam<DensityCase>
{
};

TEST_P(DensityChoice, PicksDensityAndDecodesThatOne)
{
    const auto& c = GetParam();
    Densities art(c.present);
    // scaleFor names the density. forScale then decodes it, and its width (10 times the density)
    // and corner colour confirm which one was decoded.
    EXPECT_EQ(art.image.scaleFor(c.pixelScale), c.expected);
    const auto& decoded = art.image.forScale(c.pixelScale);
    ASSERT_TRUE(decoded.isValid());
    EXPECT_EQ(decoded.getWidth(), 10 * c.expected);
    EXPECT_EQ(decoded.getPixelAt(0, 0), Densities::colourFor(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Boundaries, DensityChoice,
                         ::testing::Values(DensityCase{ { 1, 2, 3 }, 0.5f, 1 }, DensityCase{ { 1, 2, 3 }, 1.0f, 1 },
                                           DensityCase{ { 1, 2, 3 }, 1.0005f, 1 },
                                           DensityCase{ { 1, 2, 3 }, 1.0015f, 2 }, DensityCase{ { 1, 2, 3 }, 2.0f, 2 },
                                           DensityCase{ { 1, 2, 3 }, 2.0005f, 2 },
                                           DensityCase{ { 1, 2, 3 }, 2.0015f, 3 }, DensityCase{ { 1, 2, 3 }, 7.0f, 3 },
                                           DensityCase{ { 1, 2, 3 }, 0.0f, 1 }, DensityCase{ { 1, 2, 3 }, -3.0f, 1 },
                                           DensityCase{ { 3 }, 1.0f, 3 }, DensityCase{ { 1 }, 3.0f, 1 },
                                           DensityCase{ { 1, 3 }, 2.0f, 3 }, DensityCase{ { 1 }, 2.0f, 1 },
                                           DensityCase{ { 2 }, 1.0f, 2 }, DensityCase{ { 1, 2 }, 3.0f, 2 }));

TEST(DensityChoiceAbsurd, NonFiniteAndHugeScalesStayInRange)
{
    Densities art({ 1, 2, 3 });
    // NaN gives the lowest density and the infinities clamp to the ends, so any float maps to a
    // density from 1 to 3.
    EXPECT_EQ(art.image.scaleFor(std::numeric_limits<float>::quiet_NaN()), 1);
    EXPECT_EQ(art.image.scaleFor(std::numeric_limits<float>::infinity()), 3);
    EXPECT_EQ(art.image.scaleFor(-std::numeric_limits<float>::infinity()), 1);
    EXPECT_EQ(art.image.scaleFor(3.0e38f), 3);
    EXPECT_EQ(art.image.scaleFor(-3.0e38f), 1);
}

TEST(ArtImageBytes, NoBytesMeansNoArt)
{
    vy::ArtImage image;
    // Without bytes there is no art: maxScale and scaleFor are 0, forScale gives an invalid image
    // and the design size is zero.
    EXPECT_EQ(image.maxScale, 0);
    EXPECT_EQ(image.scaleFor(1.0f), 0);
    EXPECT_FALSE(image.forScale(1.0f).isValid());
    EXPECT_EQ(image.designSize(), juce::Point<int>());

    const char byte = 1;
    // addResource returns the image, so calls chain. Densities 0 and 4, a null pointer and a zero
    // size are each refused, and maxScale stays 0.
    image.addResource(0, &byte, 1).addResource(4, &byte, 1).addResource(2, nullptr, 5).addResource(2, &byte, 0);
    EXPECT_EQ(image.maxScale, 0);
}

TEST(ArtImageBytes, UndecodableBytesDrawNothing)
{
    const char junk[] = "not a png at all";
    vy::ArtImage image;
    // sizeof counts the terminating null, so all 17 bytes of the literal are added.
    image.addResource(1, junk, (int) sizeof(junk));
    // The bytes are accepted without decoding, so maxScale becomes 1. The failure appears only on
    // decode: forScale is invalid and each draw returns false without painting.
    EXPECT_EQ(image.maxScale, 1);
    EXPECT_FALSE(image.forScale(1.0f).isValid());

    juce::Image canvas(juce::Image::ARGB, 20, 20, true);
    juce::Graphics g(canvas);
    EXPECT_FALSE(image.draw(g, { 0, 0, 20, 20 }, 1.0f, juce::RectanglePlacement::stretchToFit));
    EXPECT_FALSE(image.drawFrame(g, { 0, 0, 20, 20 }, 1.0f, 0, 1));
    EXPECT_FALSE(image.drawRotated(g, { 0, 0, 20, 20 }, 1.0f, 0.3f));
    EXPECT_EQ(kittest::countPainted(canvas, canvas.getBounds()), 0);
    EXPECT_EQ(image.designSize(), juce::Point<int>());
}

TEST(ArtImageCaches, DecodeReleaseAdoptAndDesignSize)
{
    Densities art({ 1, 3 });
    // Only densities 1 and 3 exist, yet the design size is the 1x size, 10 x 8.
    EXPECT_EQ(art.image.designSize(), juce::Point<int>(10, 8)); // decodes 3x
    art.image.decode(1);
    // Freed bytes count 4 per pixel: 10 * 8 * 4 = 320 at 1x plus 30 * 24 * 4 = 2880 at 3x gives
    // 3200. A second release finds nothing cached and returns 0.
    EXPECT_EQ(art.image.releaseDecoded(), (juce::int64)(10 * 8 * 4 + 30 * 24 * 4));
    EXPECT_EQ(art.image.releaseDecoded(), 0);

    // decode refuses densities outside 1 to 3, and decodeCopy refuses a density that has no bytes.
    EXPECT_FALSE(art.image.decode(0).isValid());
    EXPECT_FALSE(art.image.decode(4).isValid());
    EXPECT_FALSE(art.image.decodeCopy(2).isValid()); // no bytes at 2x

    // decodeCopy is not cached; adoptDecoded fills only an empty slot.
    const auto copy = art.image.decodeCopy(1);
    ASSERT_TRUE(copy.isValid());
    EXPECT_EQ(art.image.releaseDecoded(), 0);
    // Slot 1 is empty after the release, so the copy is adopted. The later 5 x 5 image is ignored
    // because the slot is full, so decode(1) still has width 10.
    art.image.adoptDecoded(1, copy);
    juce::Image other(juce::Image::ARGB, 5, 5, true);
    art.image.adoptDecoded(1, other);
    EXPECT_EQ(art.image.decode(1).getWidth(), 10);
    art.image.adoptDecoded(2, other); // a slot with no bytes may hold an image too
    EXPECT_EQ(art.image.decode(2).getWidth(), 5);
}

TEST(ArtImageDraw, EmptyAreaDrawsNothing)
{
    Densities art({ 1 });
    juce::Image canvas(juce::Image::ARGB, 20, 20, true);
    juce::Graphics g(canvas);
    // A zero width or height makes every draw method return false without painting. The 10 x 8
    // area afterwards paints exactly 80 pixels.
    EXPECT_FALSE(art.image.draw(g, { 2, 2, 0, 10 }, 1.0f, juce::RectanglePlacement::stretchToFit));
    EXPECT_FALSE(art.image.drawFrame(g, { 2, 2, 10, 0 }, 1.0f, 0, 1));
    EXPECT_FALSE(art.image.drawRotated(g, { 2, 2, 0, 0 }, 1.0f, 0.0f));
    EXPECT_EQ(kittest::countPainted(canvas, canvas.getBounds()), 0);
    EXPECT_TRUE(art.image.draw(g, { 2, 2, 10, 8 }, 1.0f, juce::RectanglePlacement::stretchToFit));
    EXPECT_EQ(kittest::countPainted(canvas, canvas.getBounds()), 80);
}

// A strip of three 4-pixel cells and a 2-pixel remainder that is never shown.
struct FrameCase
{
    int frame;
    int frameCount;
    bool draws;
    int expectedCell; // index into the strip's colours
};

class DrawFrame : public ::testing::TestWithParam<FrameCase>
{
};

TEST_P(DrawFrame, ClampsTheFrameAndStretchesItsCell)
{
    const auto& c = GetParam();
    // Yellow fills only x 12 to 13, the remainder past the three 4-pixel cells, so no valid frame
    // may show it.
    const std::vector<juce::Colour> cells{ juce::Colours::red, juce::Colours::lime, juce::Colours::blue,
                                           juce::Colours::yellow };
    // 14 pixels wide: three frames of 4 plus a remainder, or other counts.
    juce::Image strip(juce::Image::ARGB, 14, 6, false);
    for (int i = 0; i < 4; ++i)
        strip.clear({ i * 4, 0, 4, 6 }, cells[(size_t) i]);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream(strip, out);
    const auto bytes = out.getMemoryBlock();
    vy::ArtImage image;
    image.addResource(1, bytes.getData(), (int) bytes.getSize());

    juce::Image canvas(juce::Image::ARGB, 40, 30, true);
    {
        // The inner block ends the Graphics before the canvas is checked.
        juce::Graphics g(canvas);
        EXPECT_EQ(image.drawFrame(g, { 0, 0, 40, 30 }, 1.0f, c.frame, c.frameCount), c.draws);
    }
    // When drawFrame refuses, the canvas must stay fully transparent.
    if (!c.draws)
    {
        EXPECT_EQ(kittest::countPainted(canvas, canvas.getBounds()), 0);
        return;
    }
    // The centre and two near-corner pixels all show the one cell, so that cell is stretched over
    // the whole 40 x 30 area.
    EXPECT_EQ(canvas.getPixelAt(20, 15), cells[(size_t) c.expectedCell]);
    EXPECT_EQ(canvas.getPixelAt(2, 2), cells[(size_t) c.expectedCell]);
    EXPECT_EQ(canvas.getPixelAt(37, 27), cells[(size_t) c.expectedCell]);
}

// Traced cases: frames below 0 clamp to cell 0 and frames above 2 clamp to cell 2, including the
// int limits. A count of 0 or below draws nothing. So does 15, one more frame than the strip's 14
// pixels.
INSTANTIATE_TEST_SUITE_P(Clamping, DrawFrame,
                         ::testing::Values(FrameCase{ 0, 3, true, 0 }, FrameCase{ 1, 3, true, 1 },
                                           FrameCase{ 2, 3, true, 2 }, FrameCase{ -1, 3, true, 0 },
                                           FrameCase{ 3, 3, true, 2 }, FrameCase{ 99, 3, true, 2 },
                                           FrameCase{ std::numeric_limits<int>::min(), 3, true, 0 },
                                           FrameCase{ std::numeric_limits<int>::max(), 3, true, 2 },
                                           FrameCase{ 0, 0, false, 0 }, FrameCase{ 0, -2, false, 0 },
                                           FrameCase{ 0, 15, false, 0 }));

// Width sets the scale: 40 / 20 = 2 makes the image 40 x 20. Turned a quarter clockwise about the
// area's centre (50, 50), it spans x 40 to 60 and y 30 to 70. So (50, 40) is red, (50, 60) is
// blue, (50, 33) is covered, and (50, 27) and (35, 50) stay empty.
TEST(ArtImageDraw, RotatedImageScalesByWidthAndTurnsClockwise)
{
    // A 20 x 10 image: left half red, right half blue. A quarter turn clockwise
    // puts the left half on top.
    juce::Image source(juce::Image::ARGB, 20, 10, false);
    source.clear({ 0, 0, 10, 10 }, juce::Colours::red);
    source.clear({ 10, 0, 10, 10 }, juce::Colours::blue);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream(source, out);
    const auto bytes = out.getMemoryBlock();
    vy::ArtImage image;
    image.addResource(1, bytes.getData(), (int) bytes.getSize());

    juce::Image canvas(juce::Image::ARGB, 100, 100, true);
    {
        juce::Graphics g(canvas);
        // Area 40 wide: scale 2, so the turned image is 20 wide and 40 high, centred at (50, 50).
        EXPECT_TRUE(image.drawRotated(g, { 30, 40, 40, 20 }, 1.0f, juce::MathConstants<float>::halfPi));
    }
    EXPECT_EQ(canvas.getPixelAt(50, 40).getRed(), 255);
    EXPECT_EQ(canvas.getPixelAt(50, 60).getBlue(), 255);
    EXPECT_EQ(canvas.getPixelAt(50, 33).getAlpha(), 255);
    EXPECT_EQ(canvas.getPixelAt(50, 27).getAlpha(), 0);
    EXPECT_EQ(canvas.getPixelAt(35, 50).getAlpha(), 0);
}
} // namespace
