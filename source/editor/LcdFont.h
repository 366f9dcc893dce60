#pragma once

#include <juce_graphics/juce_graphics.h>

// Dot-matrix lettering for the LCD readout: a 7-row glyph table drawn as
// merged ink dots over a soft glow.
namespace lcdfont
{

struct Glyph
{
    juce::juce_wchar character;
    int width;
    const char* rows[7]; // top to bottom; '#' lit, '.' unlit
};

constexpr int glyphCount = 42;
extern const Glyph blockyGlyphs[glyphCount];

// The one lettering there is; kept as a type so callers name what they draw.
enum class Style
{
    blocky
};

// The glyph of a character, or null when the table has none.
const Glyph* find(juce::juce_wchar c, Style style = Style::blocky);

// Width of the upper-cased text in dot columns: the glyphs found plus one
// column between neighbours; characters without a glyph take no room.
int columns(const juce::String& text, Style style = Style::blocky);

// Draws the text right-aligned in the area; the glyph at character index
// `mirrored` (counting skipped characters too) is drawn left-right mirrored.
void draw(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, Style style, juce::Colour ink,
          juce::Colour glow, int mirrored);

} // namespace lcdfont
