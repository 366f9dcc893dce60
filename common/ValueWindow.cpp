#include "ValueWindow.h"

#include "ArtImage.h"
#include "Colours.h"
#include "ValueText.h"

namespace vy
{
ValueWindow::ValueWindow(const juce::String& title)
{
    setTitle(title);
    setInterceptsMouseClicks(true, false);
}

void ValueWindow::setText(const juce::String& text, const juce::String& spoken)
{
    const auto description = getTitle() + ": " + (spoken.isNotEmpty() ? spoken : text);
    if (text == valueText && description == getDescription())
        return;
    valueText = text;
    setDescription(description);
    if (auto* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent(juce::AccessibilityEvent::valueChanged);
    repaint();
}

void ValueWindow::setDimmed(bool shouldBeDimmed)
{
    if (dimmed == shouldBeDimmed)
        return;
    dimmed = shouldBeDimmed;
    repaint();
}

void ValueWindow::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const float pixelScale =
        skin != nullptr ? skin->pixelScale(g) : g.getInternalContext().getPhysicalPixelScaleFactor();

    const auto* bezel = skin != nullptr ? skin->bezel : nullptr;
    const bool bezelDrawn = bezel != nullptr && !bounds.isEmpty() && bezel->forScale(pixelScale).isValid() &&
                            bezel->draw(g, bounds, pixelScale, juce::RectanglePlacement::stretchToFit);
    if (!bezelDrawn && (skin == nullptr || skin->panel == nullptr))
    {
        g.setColour(colours::background.darker(0.4f));
        g.fillRoundedRectangle(bounds, 4.0f);
        g.setColour(colours::outline);
        g.drawRoundedRectangle(bounds.getX() + 0.5f, bounds.getY() + 0.5f, juce::jmax(0.0f, bounds.getWidth() - 1.0f),
                               juce::jmax(0.0f, bounds.getHeight() - 1.0f), 4.0f, 1.0f);
    }

    if (valueText.isEmpty())
        return;
    const auto textArea =
        bounds.reduced(0.06f * bounds.getWidth(), (1.0f - textHeightRatio) * bounds.getHeight() / 2.0f);
    drawValueText(g, skin != nullptr ? *skin : Skin{}, valueText, textArea, juce::Justification::centred, pixelScale,
                  dimmed ? colours::textDim : colours::text);
}

std::unique_ptr<juce::AccessibilityHandler> ValueWindow::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler>(*this, juce::AccessibilityRole::staticText);
}
} // namespace vy
