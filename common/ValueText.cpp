#include "ValueText.h"

#include "ArtImage.h"
#include "LookAndFeel.h"
#include "Skin.h"

namespace vy
{
namespace
{
// The glyph-sheet path; returns the width used, or a negative value when the
// sheet cannot be used and the font must draw instead.
float drawGlyphs(juce::Graphics& g, const Skin& skin, const juce::String& text, juce::Rectangle<float> area,
                 juce::Justification justification, float pixelScale)
{
    const auto order = skin.manifest.glyphOrder("0123456789.-+ ");
    const auto& sheet = skin.glyphs->forScale(pixelScale);
    if (!sheet.isValid() || order.isEmpty())
        return -1.0f;

    const int cellWidth = sheet.getWidth() / order.length();
    const int cellHeight = sheet.getHeight();
    if (cellWidth <= 0 || cellHeight <= 0)
        return -1.0f;

    const float glyphWidth = area.getHeight() / (float) cellHeight * (float) cellWidth;
    const float total = glyphWidth * (float) text.length();
    float x = area.getX();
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
    if (skin.glyphs != nullptr && text.isNotEmpty())
    {
        const float used = drawGlyphs(g, skin, text, area, justification, pixelScale);
        if (used >= 0.0f)
            return used;
    }
    g.setColour(colour);
    g.setFont(LookAndFeel::bodyFont(area.getHeight()));
    g.drawText(text, area, justification, false);
    return area.getWidth();
}
} // namespace vy
