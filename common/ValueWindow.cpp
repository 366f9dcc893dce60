/*
 * A readout component: setText keeps the shown value and an accessibility description, setDimmed
 * picks the text colour, and paint draws a bezel and then the value, fitted into a centred band.
 * While the text is empty only the bezel is drawn.
 */
#include "ValueWindow.h"

#include "BezelBackground.h"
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
    // The spoken form, when given, replaces the shown text only in the description.
    const auto description = getTitle() + ": " + (spoken.isNotEmpty() ? spoken : text);
    // When both are unchanged there is no event and no repaint.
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
    const float pixelScale = pixelScaleFor(skin, g);

    drawBezelBackground(g, skin, bounds, pixelScale, 4.0f);

    if (valueText.isEmpty())
        return;
    // Without a skin, a default-constructed one supplies the lettering.
    const Skin none {};
    const auto& lettering = skin != nullptr ? *skin : none;
    // A long value is drawn lower rather than past the window's ends.
    const auto textArea = fitValueText(
        lettering, valueText,
        bounds.reduced(0.06f * bounds.getWidth(), (1.0f - textHeightRatio) * bounds.getHeight() / 2.0f), pixelScale);
    // The band is inset by 6% of the width on each side and keeps textHeightRatio of the height. A
    // 100 by 40 window with 0.62 gives an 88 by 24.8 band.
    drawValueText(g, lettering, valueText, textArea, juce::Justification::centred, pixelScale,
                  dimmed ? colours::textDim : colours::text);
}

std::unique_ptr<juce::AccessibilityHandler> ValueWindow::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler>(*this, juce::AccessibilityRole::staticText);
}
} // namespace vy
