/*
 * Paints a text button from a skin's film strip. One frame is chosen from the toggle, press and
 * hover state, then lettering is drawn from the store's word art, or else as drawn text, with a
 * focus ring on top. Without a skin or its button art, the plain TextButton painting is used
 * instead.
 */
#include "ArtButton.h"

#include "ArtImage.h"
#include "ArtStore.h"
#include "Colours.h"
#include "LookAndFeel.h"
#include "ValueText.h"

namespace vy
{
ArtButton::ArtButton(const juce::String& title) : juce::TextButton(title)
{
    // The title and description both take the button's text, which gives accessibility clients a
    // name for it.
    setTitle(title);
    setDescription(title);
    // Focus comes from the keyboard only, where the ring shows it.
    setMouseClickGrabsKeyboardFocus(false);
}

void ArtButton::setLetteringFrame(int frame, int frames)
{
    // A negative frame or a zero frame count switches the word art off and brings back the text
    // lettering.
    letteringFrame = frame;
    letteringFrames = frames;
    repaint();
}

void ArtButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    if (skin == nullptr || skin->button == nullptr)
    {
        juce::TextButton::paintButton(g, highlighted, down);
        return;
    }

    const auto bounds = getLocalBounds().toFloat();
    const float pixelScale = skin->pixelScale(g);
    const bool on = getToggleState();
    const int frames = juce::jmax(1, skin->manifest.frames("button", 2));
    // A pressed or toggled-on button shows frame 1. Hover shows frame 2 only when the strip has
    // more than two frames; otherwise frame 0 is shown. jmin keeps a one-frame strip on frame 0.
    const int frame = juce::jmin(down || on ? 1 : (highlighted && frames > 2 ? 2 : 0), frames - 1);
    skin->button->drawFrame(g, bounds, pixelScale, frame, frames);
    paintLettering(g, bounds, pixelScale, on);
    LookAndFeel::drawFocusRing(g, *this);
}

void ArtButton::paintLettering(juce::Graphics& g, juce::Rectangle<float> bounds, float pixelScale, bool on)
{
    if (letteringFrame >= 0 && letteringFrames > 0 && skin->store != nullptr)
        if (const auto* words = skin->store->find("words"))
            if (words->drawFrame(g, bounds, pixelScale, letteringFrame, letteringFrames))
                return;

    // The text gets the middle 80% of the width and 40% of the height. On a 100 by 30 button that
    // is 80 by 12 at x 10, y 9, and a toggled-on button letters in the background colour.
    const auto textArea = bounds.reduced(0.1f * bounds.getWidth(), 0.3f * bounds.getHeight());
    drawValueText(g, *skin, getButtonText(), textArea, juce::Justification::centred, pixelScale,
                  on ? colours::background : colours::text);
}
} // namespace vy
