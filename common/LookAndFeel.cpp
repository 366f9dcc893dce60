/*
 * Draws stock controls in the kit's style. Buttons, toggles and rotary knobs use the skin's art
 * when it is present and draws successfully, and otherwise fall back to code-drawn shapes in the
 * palette's colours. Popup menus without an explicit parent open inside the enclosing plugin
 * editor, and combo box menus that fit the editor open at their first item. Per-slider properties
 * pick the knob's margin and art name.
 */
#include "LookAndFeel.h"

#include "ArtImage.h"
#include "ArtStore.h"
#include "Colours.h"
#include "Knob.h"
#include "SafeNumbers.h"
#include "ValueText.h"

namespace vy
{
namespace
{
// Walks up the parent chain from the given component to the first AudioProcessorEditor; returns
// null when the chain has none or the start is null.
juce::Component* enclosingEditor(juce::Component* component)
{
    for (; component != nullptr; component = component->getParentComponent())
        if (dynamic_cast<juce::AudioProcessorEditor*>(component) != nullptr)
            return component;
    return nullptr;
}

// Widths and heights that margins push below zero become zero, so later maths never sees a
// negative size.
juce::Rectangle<float> nonNegative(float x, float y, float w, float h)
{
    return { x, y, juce::jmax(0.0f, w), juce::jmax(0.0f, h) };
}

// A control's body: its bounds less 1 px on every side.
juce::Rectangle<float> controlBody(const juce::Component& control)
{
    const auto bounds = control.getLocalBounds().toFloat();
    return nonNegative(bounds.getX() + 1.0f, bounds.getY() + 1.0f, bounds.getWidth() - 2.0f, bounds.getHeight() - 2.0f);
}
} // namespace

LookAndFeel::LookAndFeel()
{
    using namespace colours;
    setColour(juce::ResizableWindow::backgroundColourId, background);
    setColour(juce::Slider::rotarySliderFillColourId, accent);
    setColour(juce::Slider::rotarySliderOutlineColourId, accentSoft);
    setColour(juce::Slider::thumbColourId, text);
    setColour(juce::Slider::textBoxTextColourId, text);
    setColour(juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
    setColour(juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    setColour(juce::Label::textColourId, text);
    setColour(juce::TextButton::buttonColourId, panel);
    setColour(juce::TextButton::buttonOnColourId, accent);
    setColour(juce::TextButton::textColourOffId, text);
    setColour(juce::TextButton::textColourOnId, background);
    setColour(juce::ToggleButton::textColourId, text);
    setColour(juce::ToggleButton::tickColourId, accent);
    setColour(juce::ComboBox::backgroundColourId, panel);
    setColour(juce::ComboBox::textColourId, text);
    setColour(juce::ComboBox::outlineColourId, outline);
    setColour(juce::PopupMenu::backgroundColourId, panel);
    setColour(juce::PopupMenu::textColourId, text);
    setColour(juce::PopupMenu::highlightedBackgroundColourId, accent);
    setColour(juce::PopupMenu::highlightedTextColourId, background);
}

juce::Font LookAndFeel::titleFont(float height) { return juce::Font(height, juce::Font::bold); }

juce::Font LookAndFeel::bodyFont(float height) { return juce::Font(height, juce::Font::plain); }

void LookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&, bool highlighted,
                                       bool down)
{
    const auto area = controlBody(button);
    const bool on = button.getToggleState();

    bool drawn = false;
    if (skin != nullptr && skin->button != nullptr)
    {
        const int frames = skin->manifest.frames("button", 2);
        // Frame 0 is idle and frame 1 is pressed or on. Frame 2 is hovered, but only when the
        // strip has more than two frames; with two frames, a hover stays on frame 0.
        int frame = (down || on) ? 1 : (highlighted && frames > 2 ? 2 : 0);
        // Clamped to the strip's last frame, so a one-frame strip draws frame 0 whatever the
        // state.
        frame = juce::jmin(frame, frames - 1);
        drawn = skin->button->drawFrame(g, area, skin->pixelScale(g), frame, frames);
    }

    // This is the code fallback, also used when the art fails to draw. The body is the accent
    // colour when on, darkened when pressed and slightly brightened when hovered.
    if (!drawn)
    {
        auto body = on ? colours::accent : colours::panel;
        if (down)
            body = body.darker(0.2f);
        else if (highlighted)
            body = body.brighter(0.08f);
        g.setColour(body);
        g.fillRoundedRectangle(area, 6.0f);
        g.setColour(colours::outline);
        g.drawRoundedRectangle(area, 6.0f, 1.0f);
    }

    drawFocusRing(g, button);
}

void LookAndFeel::drawFocusRing(juce::Graphics& g, juce::Component& control, bool lit)
{
    if (!control.hasKeyboardFocus(false))
        return;
    // A lit body is the accent colour, so the ring switches to the text colour to stay visible on
    // it.
    g.setColour(lit ? colours::text : colours::accent);
    // Inset 1.5 px from the body with a slightly smaller corner radius, so the ring sits inside
    // the body's 6 px rounded outline.
    g.drawRoundedRectangle(controlBody(control).reduced(1.5f), 5.0f, 2.0f);
}

void LookAndFeel::drawFocusRing(juce::Graphics& g, juce::Button& button)
{
    drawFocusRing(g, button, button.getToggleState());
}

void LookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down)
{
    const auto area = button.getLocalBounds().toFloat();
    const bool on = button.getToggleState();

    if (skin != nullptr && skin->toggle != nullptr)
    {
        const int frames = skin->manifest.frames("toggle", 2);
        // Only the toggle state picks the frame; hover adds a faint wash over the art instead.
        const int frame = juce::jmin(on ? 1 : 0, frames - 1);
        const float pixelScale = skin->pixelScale(g);
        if (skin->toggle->drawFrame(g, area, pixelScale, frame, frames))
        {
            if (highlighted && !down)
            {
                g.setColour(colours::text.withAlpha(0.08f));
                g.fillRoundedRectangle(area, 4.0f);
            }
            if (skin->panel == nullptr)
            {
                // The text band is the middle 40 % of the height. A 30 px toggle letters from 9 px
                // down, 12 px tall, inset 2 px at each side.
                const auto textArea = nonNegative(area.getX() + 2.0f, area.getY() + 0.3f * area.getHeight(),
                                                  area.getWidth() - 4.0f, area.getHeight() - 0.6f * area.getHeight());
                drawValueText(g, *skin, button.getButtonText(), textArea, juce::Justification::centred, pixelScale,
                              colours::text);
            }
            return;
        }
    }

    // Fallback: the button background, then text in the background colour when on, so it reads on
    // the accent body.
    drawButtonBackground(g, button, juce::Colours::transparentBlack, highlighted, down);
    g.setColour(on ? colours::background : colours::text);
    g.setFont(bodyFont(14.0f));
    g.drawText(button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, true);
}

juce::Component* LookAndFeel::getParentComponentForMenuOptions(const juce::PopupMenu::Options& options)
{
    // An explicit parent wins. Otherwise the editor above the target is used, so the menu opens
    // inside it; failing that, the stock choice applies.
    if (auto* parent = options.getParentComponent())
        return parent;
    if (auto* editor = enclosingEditor(options.getTargetComponent()))
        return editor;
    return LookAndFeel_V4::getParentComponentForMenuOptions(options);
}

juce::PopupMenu::Options LookAndFeel::getOptionsForComboBoxPopupMenu(juce::ComboBox& box, juce::Label& label)
{
    auto options = LookAndFeel_V4::getOptionsForComboBoxPopupMenu(box, label);
    if (auto* editor = enclosingEditor(box.getParentComponent()))
    {
        // Estimates the menu's height as one label-height row per item, at least 1 px each; 10
        // items with 20 px labels give 200.
        const int rows = box.getNumItems() * juce::jmax(1, label.getHeight());
        const int border = getPopupMenuBorderSizeWithOptions(options);
        // When the whole menu fits, open it at its first item instead of
        // scrolling to the selected one.
        if (rows + 2 * border + 8 < editor->getHeight() - 31)
            options = options.withItemThatMustBeVisible(0);
    }
    return options;
}

// Returns the label's own font, so fonts set on labels are drawn unchanged.
juce::Font LookAndFeel::getLabelFont(juce::Label& label) { return label.getFont(); }

juce::Label* LookAndFeel::createSliderTextBox(juce::Slider& slider)
{
    auto* box = LookAndFeel_V4::createSliderTextBox(slider);
    box->setFont(bodyFont(14.0f));
    box->setJustificationType(juce::Justification::centred);
    return box;
}

void LookAndFeel::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float position,
                                   float startAngle, float endAngle, juce::Slider& slider)
{
    // The knob margin property, when set to a finite number, replaces the default 6 px inset on
    // every side.
    const float margin = (float) finiteNumber(slider.getProperties()[knobMarginProperty()]).value_or(6.0);
    const auto area = nonNegative((float) x + margin, (float) y + margin, (float) width - 2.0f * margin,
                                  (float) height - 2.0f * margin);
    const float radius = 0.5f * juce::jmin(area.getWidth(), area.getHeight());
    const float angle = startAngle + position * (endAngle - startAngle);

    if (skin != nullptr && skin->store != nullptr)
    {
        const auto artValue = slider.getProperties()[knobArtProperty()];
        // Without an art property the slider looks up "knob"; a name missing from the store falls
        // through to the code knob.
        const auto artName = artValue.isVoid() ? juce::String("knob") : artValue.toString();
        if (const auto* art = skin->store->find(artName))
        {
            const float pixelScale = skin->pixelScale(g);
            const auto framesValue = skin->manifest.lookup("frames." + artName);
            // Only a numeric "frames.<name>" manifest entry makes the art a film strip; without
            // one it is a single image rotated to the angle.
            const int frames = framesValue.isDouble() || framesValue.isInt() || framesValue.isInt64()
                                   ? skin->manifest.frames(artName, 1)
                                   : 1;
            const auto drawn =
                frames > 1 ? area : juce::Rectangle<float>(2.0f * radius, 2.0f * radius).withCentre(area.getCentre());
            const bool ok =
                frames > 1 ? art->drawFrame(g, area, pixelScale,
                                            juce::roundToInt((float) (frames - 1) * juce::jlimit(0.0f, 1.0f, position)),
                                            frames)
                           : art->drawRotated(g, drawn, pixelScale, angle);
            if (ok)
            {
                if (!slider.isEnabled())
                {
                    g.setColour(colours::background.withAlpha(0.55f));
                    g.fillRect(drawn);
                }
                return;
            }
        }
    }

    drawCodeKnob(g, area, position, startAngle, endAngle, slider.isEnabled());
}

void LookAndFeel::drawCodeKnob(juce::Graphics& g, juce::Rectangle<float> area, float position, float startAngle,
                               float endAngle, bool enabled)
{
    const auto centre = area.getCentre();
    const float radius = 0.5f * juce::jmin(area.getWidth(), area.getHeight());
    const float angle = startAngle + position * (endAngle - startAngle);
    // Ring thickness scales with the radius but stays at least 3 px. At radius 40 it is 5.6, the
    // arc runs at 37.2 and the body at 37.2 - 7.84 = 29.36.
    const float thickness = juce::jmax(3.0f, 0.14f * radius);
    const float arcRadius = radius - thickness / 2.0f;
    const float bodyRadius = arcRadius - 1.4f * thickness;

    // At a tiny radius the arc and body radii go to zero or below; a negative
    // radius would draw the shapes turned inside out, so each part is drawn
    // only while its own radius is positive.
    if (arcRadius > 0.0f)
    {
        const juce::PathStrokeType stroke(thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
        juce::Path track;
        // These angles run clockwise from twelve o'clock, so the track covers the whole sweep from
        // startAngle to endAngle.
        track.addCentredArc(centre.x, centre.y, arcRadius, arcRadius, 0.0f, startAngle, endAngle, true);
        g.setColour(enabled ? colours::accentSoft : colours::outline);
        g.strokePath(track, stroke);

        // The value arc is skipped at position 0, where it would have zero length.
        if (position > 0.0f)
        {
            juce::Path value;
            value.addCentredArc(centre.x, centre.y, arcRadius, arcRadius, 0.0f, startAngle, angle, true);
            g.setColour(enabled ? colours::accent : colours::textDim);
            g.strokePath(value, stroke);
        }
    }

    if (bodyRadius > 0.0f)
    {
        const auto body = juce::Rectangle<float>(2.0f * bodyRadius, 2.0f * bodyRadius).withCentre(centre);
        g.setColour(colours::panel);
        g.fillEllipse(body);
        g.setColour(colours::outline);
        g.drawEllipse(body, 1.5f);

        const float pointerWidth = juce::jmax(3.0f, 0.12f * bodyRadius);
        juce::Path pointer;
        // The pointer is built pointing straight up at the origin, 4 px in from the body's top
        // edge and 0.45 of its radius long.
        pointer.addRoundedRectangle(-pointerWidth / 2.0f, -bodyRadius + 4.0f, pointerWidth, 0.45f * bodyRadius,
                                    pointerWidth / 2.0f);
        g.setColour(colours::text);
        // Rotates the pointer to the value angle first, then moves it to the knob's centre; the
        // other order would swing it around the origin.
        g.fillPath(pointer, juce::AffineTransform::rotation(angle).translated(centre));
    }
}
} // namespace vy
