/*
 * Keeps a clamped 0..1 value and four optional marks for a bar meter drawn over the bezel
 * background. The setters request a repaint, and paint reads the public skin, centred and
 * barColour fields as they stand. Text given with a value becomes the accessible description, as
 * "title: text".
 */
#include "Lane.h"

#include "BezelBackground.h"

#include <cmath>

namespace vy
{
namespace
{
// Values from outside may be NaN; a NaN clamps to the bottom of the range.
float unitClamped(float v) { return v > 0.0f ? juce::jmin(v, 1.0f) : 0.0f; }

// Small enough changes are not worth a repaint.
constexpr float deadBand = 0.002f;
} // namespace

Lane::Lane(const juce::String& title)
{
    setTitle(title);
    setInterceptsMouseClicks(true, false);
}

void Lane::setValue(float v, const juce::String& text)
{
    v = unitClamped(v);
    // A change inside the dead band is dropped only when no text comes with it. From 0.500, a new
    // value of 0.501 is skipped, but any non-empty text updates the description and repaints.
    if (std::abs(v - value) < deadBand && text.isEmpty())
        return;
    value = v;
    if (text.isNotEmpty())
        setDescription(getTitle() + ": " + text);
    repaint();
}

void Lane::setMark(int index, float position, juce::Colour colour, const juce::String& label)
{
    if (index < 0 || index >= markCount)
        return;
    marks[(size_t) index] = { unitClamped(position), colour, label, true };
    repaint();
}

void Lane::clearMarks()
{
    marks.fill(Mark{});
    repaint();
}

void Lane::paint(juce::Graphics& g)
{
    const auto b = getLocalBounds().toFloat();
    const float x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    const float pixelScale = pixelScaleFor(skin, g);

    drawBezelBackground(g, skin, b, pixelScale, 3.0f);

    const float p = 0.22f * h;
    const float iw = w - 2.0f * p;
    const float ih = h - 2.0f * p;
    if (!(iw > 0.0f) || !(ih > 0.0f))
        return;

    g.setColour(barColour);
    if (centred)
    {
        const float m = x + p + iw / 2.0f;
        // This is a signed offset from the middle. At h 20 and w 100 the inset is 4.4 and iw is
        // 91.2, so value 0.25 gives o = -22.8 and a 22.8 px bar left of centre.
        const float o = (value - 0.5f) * iw;
        g.fillRect(juce::jmin(m + o, m), y + p, std::abs(o), ih);
    }
    else
    {
        g.fillRect(x + p, y + p, juce::jmax(0.0f, value * iw), ih);
    }

    for (const auto& mark : marks)
    {
        if (!mark.active)
            continue;
        g.setColour(mark.colour);
        // Marks span the full height, 2 px wide and centred on their position within the inset
        // width; their labels are stored but not drawn here.
        g.fillRect(x + p + mark.position * iw - 1.0f, y, 2.0f, h);
    }
}

std::unique_ptr<juce::AccessibilityHandler> Lane::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler>(*this, juce::AccessibilityRole::staticText);
}
} // namespace vy
