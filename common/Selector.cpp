#include "Selector.h"

#include "ArtImage.h"
#include "ArtStore.h"
#include "Colours.h"
#include "LookAndFeel.h"

namespace vy
{
namespace
{
juce::MouseEvent asLeftClick(const juce::MouseEvent& e)
{
    const auto mods = e.mods.withoutMouseButtons().withFlags(juce::ModifierKeys::leftButtonModifier);
    return { e.source,
             e.position,
             mods,
             e.pressure,
             e.orientation,
             e.rotation,
             e.tiltX,
             e.tiltY,
             e.eventComponent,
             e.originalComponent,
             e.eventTime,
             e.mouseDownPosition,
             e.mouseDownTime,
             e.getNumberOfClicks(),
             e.mouseWasDraggedSinceMouseDown() };
}
} // namespace

Selector::Selector(const juce::String& title, Mode m) : mode(m)
{
    setTitle(title);
    setDescription(title);
    keepFocusFromClicks();
}

void Selector::lookAndFeelChanged()
{
    juce::ComboBox::lookAndFeelChanged();
    keepFocusFromClicks();
}

void Selector::keepFocusFromClicks()
{
    // Focus comes from the keyboard only, where the ring shows it; a click
    // on the text box (rebuilt with each look-and-feel) would hand it up.
    setMouseClickGrabsKeyboardFocus(false);
    for (auto* child : getChildren())
        child->setMouseClickGrabsKeyboardFocus(false);
}

void Selector::setSkin(const Skin* newSkin, const juce::String& newArtName)
{
    skin = newSkin;
    artName = newArtName;
    // The frames carry their own lettering; the box's text would print over it.
    setColour(juce::ComboBox::textColourId, hasArt() ? juce::Colours::transparentBlack : colours::text);
    repaint();
}

bool Selector::hasArt() const
{
    return skin != nullptr && skin->store != nullptr && skin->store->find(artName) != nullptr;
}

void Selector::mouseDown(const juce::MouseEvent& e)
{
    if (mode == Mode::cycle && getNumItems() > 0)
    {
        if (!e.mods.isRightButtonDown())
        {
            // No selection counts as -1, so the first click picks the first item.
            setSelectedItemIndex((getSelectedItemIndex() + 1) % getNumItems(), juce::sendNotificationSync);
            return;
        }
        // The framework ignores a right click; here it is the way to the whole
        // list, since a left click only steps.
        juce::ComboBox::mouseDown(asLeftClick(e));
        return;
    }
    juce::ComboBox::mouseDown(e);
}

void Selector::paint(juce::Graphics& g)
{
    if (hasArt())
    {
        const auto* art = skin->store->find(artName);
        const int frames = juce::jmax(1, skin->manifest.frames(artName, juce::jmax(1, getNumItems())));
        const int frame = juce::jmin(juce::jmax(0, getSelectedItemIndex()), frames - 1);
        if (art->drawFrame(g, getLocalBounds().toFloat(), skin->pixelScale(g), frame, frames))
        {
            LookAndFeel::drawFocusRing(g, *this, false);
            return;
        }
    }
    juce::ComboBox::paint(g);
    LookAndFeel::drawFocusRing(g, *this, false);
}
} // namespace vy
