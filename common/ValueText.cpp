/*
 * Letters value text from the skin's glyph sheet when that sheet is usable, otherwise in the body
 * font, and finds a height at which a text fits a width. GlyphSheet gathers the sheet, character
 * order and cell size once per call, so drawing and fitting agree on glyph width.
 */
#include "ValueText.h"

#include "ArtImage.h"
#include "LookAndFeel.h"
#include "Skin.h"

namespace vy
{
namespace
{
// The glyph sheet of a skin at a pixel scale, when it can letter a text.
struct GlyphSheet
{
    juce::String order;
    juce::Image sheet;
    int cellWidth = 0, cellHeight = 0;

    GlyphSheet(const Skin& skin, const juce::String& text, float pixelScale)
    {
        if (skin.glyphs == nullptr || text.isEmpty())
            return;
        // Passes digits, point, signs and space as the default order.
        order = skin.manifest.glyphOrder("0123456789.-+ ");
        sheet = skin.glyphs->forScale(pixelScale);
        if (!sheet.isValid() || order.isEmpty())
            return;
        // The sheet is one row of equal cells, one per character; a 140 px sheet with 14
        // characters gives 10 px cells. A sheet narrower than the order gives 0, which makes it
        // unusable.
        cellWidth = sheet.getWidth() / order.length();
        cellHeight = sheet.getHeight();
    }

    bool usable() const { return cellWidth > 0 && cellHeight > 0; }
    // Scales the cell to the drawn height, so 10 by 20 cells drawn 16 high are 8 wide.
    float glyphWidth(float height) const { return height / (float) cellHeight * (float) cellWidth; }
};

// The glyph-sheet path; returns the width used.
float drawGlyphs(juce::Graphics& g, const GlyphSheet& glyphs, const juce::String& text, juce::Rectangle<float> area,
                 juce::Justification justification)
{
    const auto& order = glyphs.order;
    const auto& sheet = glyphs.sheet;
    const int cellWidth = glyphs.cellWidth, cellHeight = glyphs.cellHeight;
    const float glyphWidth = glyphs.glyphWidth(area.getHeight());
    const float total = glyphWidth * (float) text.length();
    float x = area.getX();
    // Text wider than the area spills out of it: both ways when centred, leftwards when
    // right-aligned.
    if (justification.testFlags(juce::Justification::horizontallyCentred))
        x += (area.getWidth() - total) / 2.0f;
    else if (justification.testFlags(juce::Justification::right))
        x += area.getWidth() - total;

    g.saveState();
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    for (auto p = text.getCharPointer(); !p.isEmpty(); x += glyphWidth)
    {
        const auto c = p.getAndAdvance();
        auto index = order.indexOfChar(c);
        // A character missing from the order is retried in upper case. If it is still absent, its
        // cell is left blank but the pen still advances.
        if (index < 0)
            index = order.indexOfChar(juce::CharacterFunctions::toUpperCase(c));
        if (index >= 0)
            g.drawImage(sheet.getClippedImage({ index * cellWidth, 0, cellWidth, cellHeight }),
                        { x, area.getY(), glyphWidth, area.getHeight() }, juce::RectanglePlacement::stretchToFit,
                        false);
    }
    g.restoreState();
    return total;
}
} // namespace

float drawValueText(juce::Graphics& g, const Skin& skin, const juce::String& text, juce::Rectangle<float> area,
                    juce::Justification justification, float pixelScale, juce::Colour colour)
{
    const GlyphSheet glyphs(skin, text, pixelScale);
    if (glyphs.usable())
        return drawGlyphs(g, glyphs, text, area, justification);
    g.setColour(colour);
    g.setFont(LookAndFeel::bodyFont(area.getHeight()));
    g.drawText(text, area, justification, false);
    return area.getWidth();
}

juce::Rectangle<float> fitValueText(const Skin& skin, const juce::String& text, juce::Rectangle<float> area,
                                    float pixelScale)
{
    // Lettering scales with its height, so the height that fits is found at once.
    const GlyphSheet glyphs(skin, text, pixelScale);
    if (glyphs.usable())
    {
        const float width = glyphs.glyphWidth(area.getHeight()) * (float) text.length();
        if (width <= area.getWidth())
            return area;
        // Shrinks the height in proportion: a 100 px area where the text needs 125 px gets height
        // 20 × 100 / 125 = 16, centred.
        return area.withSizeKeepingCentre(area.getWidth(), area.getHeight() * area.getWidth() / width);
    }

    // A font's width is not quite in proportion to its height (hinting, whole
    // pixels): shrink until the text fits.
    float height = area.getHeight();
    for (int i = 0; i < 64 && height > 1.0f; ++i)
    {
        const float width = LookAndFeel::bodyFont(height).getStringWidthFloat(text);
        if (width <= area.getWidth())
            break;
        // Each step shrinks by the shortfall ratio, but by at least 3 % and at most half; text 100
        // px wide in 80 px at height 20 tries 16 next.
        height *= juce::jmax(0.5f, juce::jmin(0.97f, area.getWidth() / width));
    }
    return area.withSizeKeepingCentre(area.getWidth(), height);
}
} // namespace vy
