/*
 * Paints the maker's logo art as a clickable badge: stretched over its bounds, shrunk while
 * pressed, lightened on hover and ringed in the accent colour while it holds the keyboard focus.
 * Nothing is drawn until a skin whose store has "logo" art is assigned.
 */
#include "ArtImage.h"
#include "ArtStore.h"
#include "ButtonKeys.h"
#include "Colours.h"
#include "EditorBase.h"
#include "ProductInfo.h"

namespace vy
{
EditorBase::LogoBadge::LogoBadge() : juce::Button(makerName()) {}

bool EditorBase::LogoBadge::keyPressed(const juce::KeyPress& key)
{
    return clickOnKey(*this, key) || juce::Button::keyPressed(key);
}

void EditorBase::LogoBadge::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    if (skin == nullptr || skin->store == nullptr)
        return;
    const auto* logo = skin->store->find("logo");
    if (logo == nullptr)
        return;

    auto area = getLocalBounds().toFloat();
    if (down)
    {
        // Pressed: the badge sinks by 4 % of its width on every side.
        const float d = 0.04f * area.getWidth();
        // The inset comes from the width alone, so a pressed 100 by 60 badge becomes 92 by 52 at
        // an offset of 4.
        area = { area.getX() + d, area.getY() + d, juce::jmax(0.0f, area.getWidth() - 2.0f * d),
                 juce::jmax(0.0f, area.getHeight() - 2.0f * d) };
    }

    const auto& image = logo->forScale(skin->pixelScale(g));
    if (!area.isEmpty() && image.isValid())
        g.drawImage(image, area, juce::RectanglePlacement::stretchToFit, false);

    if (highlighted && !down)
    {
        g.setColour(juce::Colours::white.withAlpha(0.08f));
        g.fillEllipse(area);
    }
    if (hasKeyboardFocus(false))
    {
        g.setColour(colours::accent);
        // The ellipse is inset 1 px so the 1.5 px stroke stays within the badge.
        g.drawEllipse(area.getX() + 1.0f, area.getY() + 1.0f, juce::jmax(0.0f, area.getWidth() - 2.0f),
                      juce::jmax(0.0f, area.getHeight() - 2.0f), 1.5f);
    }
}
} // namespace vy
