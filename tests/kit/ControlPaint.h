#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kittest
{
// Paints a component (and its children) into an image at a pixel scale, the
// way a display of that scale would.
inline juce::Image paintAt(juce::Component& c, float scale)
{
    return c.createComponentSnapshot(c.getLocalBounds(), true, scale);
}

// The pixel under a point given in component coordinates.
inline juce::Colour pixelAt(const juce::Image& image, float scale, float x, float y)
{
    return image.getPixelAt((int) (x * scale), (int) (y * scale));
}

// Stands in for a component's cached image to count the repaints asked for;
// the component owns it once set.
class RepaintCounter : public juce::CachedComponentImage
{
public:
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++count;
        return false;
    }
    bool invalidate(const juce::Rectangle<int>&) override
    {
        ++count;
        return false;
    }
    void releaseResources() override {}

    int count = 0;
};

inline RepaintCounter& countRepaints(juce::Component& c)
{
    auto* counter = new RepaintCounter();
    c.setVisible(true);
    c.setCachedComponentImage(counter);
    return *counter;
}

// A left or right click at the middle of a component, as the mouse delivers it.
inline juce::MouseEvent clickOn(juce::Component& c, bool right = false)
{
    const auto mods =
        juce::ModifierKeys(right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier);
    const auto centre = c.getLocalBounds().getCentre().toFloat();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             centre,
             mods,
             1.0f,
             0.0f,
             0.0f,
             0.0f,
             0.0f,
             &c,
             &c,
             juce::Time::getCurrentTime(),
             centre,
             juce::Time::getCurrentTime(),
             1,
             false };
}

// True when two colours agree to within a few steps per channel (drawing
// through a scaled context may round).
inline bool near(juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs(a.getRed() - b.getRed()) <= tolerance && std::abs(a.getGreen() - b.getGreen()) <= tolerance &&
           std::abs(a.getBlue() - b.getBlue()) <= tolerance && std::abs(a.getAlpha() - b.getAlpha()) <= tolerance;
}
} // namespace kittest
