/*
 * Implements the indicator light. setState stores the state and rebuilds the accessibility
 * description, announcing only real changes. paint draws a frame from the skin's lamp strip when
 * one draws, otherwise a circle in the state's colour, with a soft halo when lit.
 */
#include "Lamp.h"

#include "ArtImage.h"
#include "Colours.h"

namespace vy
{
namespace
{
juce::Colour lampColour(Lamp::State state)
{
    switch (state)
    {
    case Lamp::State::warnLit:
        return colours::warn;
    case Lamp::State::goodLit:
        return colours::good;
    case Lamp::State::accentLit:
        return colours::accent;
    case Lamp::State::off:
        break;
    }
    return colours::outline;
}
} // namespace

Lamp::Lamp(const juce::String& title)
{
    setTitle(title);
    setDescription(title + ": off");
    setInterceptsMouseClicks(false, false);
}

void Lamp::setState(State s, const juce::String& text)
{
    // Empty text reads as "off", so a lamp titled "Clip" describes itself as "Clip: off".
    const auto description = getTitle() + ": " + (text.isEmpty() ? juce::String("off") : text);
    // Returning early keeps repeated identical calls from flooding assistive technology.
    if (s == state && description == getDescription())
        return;
    state = s;
    setDescription(description);
    announceChange();
    repaint();
}

void Lamp::announceChange()
{
    if (auto* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent(juce::AccessibilityEvent::valueChanged);
}

void Lamp::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();

    if (skin != nullptr && skin->lamp != nullptr)
    {
        const int frames = juce::jmax(1, skin->manifest.frames("lamp", 3));
        // The state number picks the frame, clamped to the strip: with three frames, accentLit (3)
        // shows frame 2.
        const int frame = juce::jmin((int) state, frames - 1);
        if (skin->lamp->drawFrame(g, bounds, skin->pixelScale(g), frame, frames))
            return;
    }

    const auto colour = lampColour(state);
    const float d = juce::jmin(bounds.getWidth(), bounds.getHeight());
    // For a 20 px box the circle is 15.2 px across, and the halo grows it by 2.8 px on each side.
    const float diameter = juce::jmax(0.0f, 0.76f * d);
    const auto circle = juce::Rectangle<float>(diameter, diameter).withCentre(bounds.getCentre());
    g.setColour(colour);
    g.fillEllipse(circle);

    if (state != State::off)
    {
        g.setColour(colour.withAlpha(0.25f));
        g.fillEllipse(circle.expanded(0.14f * d));
    }

    g.setColour(colours::background.withAlpha(0.6f));
    g.drawEllipse(circle, juce::jmax(1.0f, 0.06f * d));
}

std::unique_ptr<juce::AccessibilityHandler> Lamp::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler>(*this, juce::AccessibilityRole::staticText);
}
} // namespace vy
