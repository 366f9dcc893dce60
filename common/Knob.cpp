#include "Knob.h"

#include "ArtImage.h"
#include "ArtStore.h"
#include "Colours.h"
#include "ControlParameter.h"
#include "LookAndFeel.h"

#include <cmath>

namespace vy
{
namespace
{
constexpr int textBoxWidth = 72;
constexpr int textBoxHeight = 18;
constexpr int labelHeight = 18;

// Brings a start angle below zero up into 0..2pi by the fewest whole turns,
// moving the end with it. Counted by division rather than by repeated steps,
// so it ends for any finite input.
juce::Range<float> normalisedAngles(float start, float end)
{
    constexpr float turn = juce::MathConstants<float>::twoPi;
    if (!(start < 0.0f))
        return juce::Range<float>(start, end);
    float turns = std::floor(-start / turn);
    if (start + turns * turn < 0.0f)
        turns += 1.0f;
    return juce::Range<float>(start + turns * turn, end + turns * turn);
}

bool isStepped(const juce::RangedAudioParameter* parameter)
{
    return parameter != nullptr && parameter->isDiscrete();
}
} // namespace

Knob::Knob(juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, const juce::String& name)
    : valueWindow("Value"), keys(slider, isStepped(state.getParameter(parameterId)))
{
    if (state.getParameter(parameterId) != nullptr)
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(state, parameterId, slider);

    slider.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    // The box is built by whatever look-and-feel the slider has at the time,
    // here the framework's default one, as the knob has no parent yet; and it
    // is rebuilt on every look-and-feel change. The colours are read at each
    // build, the rest is put right after it (componentChildrenChanged).
    slider.setColour(juce::Slider::textBoxTextColourId, colours::text);
    slider.setColour(juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
    slider.setColour(juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    slider.addComponentListener(this);
    showTextBox();
    slider.setTitle(name);
    slider.setDescription(name);
    // Focus comes from the keyboard only, where it shows: a click would
    // leave a focus behind that a key could act on unseen.
    slider.setMouseClickGrabsKeyboardFocus(false);
    addAndMakeVisible(slider);

    markControlParameter(*this, state.getParameter(parameterId));

    nameLabel.setText(name, juce::dontSendNotification);
    nameLabel.setJustificationType(juce::Justification::centred);
    nameLabel.setFont(LookAndFeel::bodyFont(14.0f));
    nameLabel.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(nameLabel);

    valueWindow.setTitle(name);
    valueWindow.setInterceptsMouseClicks(false, false);
    valueWindow.setVisible(false);
    addChildComponent(valueWindow);

    slider.addMouseListener(this, true);
    slider.addKeyListener(&keys);
    slider.onValueChange = [this] { updateValueText(); };
}

Knob::~Knob()
{
    slider.removeKeyListener(&keys);
    slider.removeComponentListener(this);
}

void Knob::showTextBox()
{
    slider.setTextBoxStyle(juce::Slider::TextBoxBelow, false, textBoxWidth, textBoxHeight);
    styleTextBox();
}

void Knob::styleTextBox()
{
    for (auto* child : slider.getChildren())
        if (auto* box = dynamic_cast<juce::Label*>(child))
        {
            box->setFont(LookAndFeel::bodyFont(14.0f));
            box->setJustificationType(juce::Justification::centred);
            // A click on the box would hand the focus up to the slider.
            box->setMouseClickGrabsKeyboardFocus(false);
        }
}

void Knob::componentChildrenChanged(juce::Component&) { styleTextBox(); }

bool Knob::artMode() const
{
    if (skin == nullptr || skin->store == nullptr)
        return false;
    const auto artValue = slider.getProperties()[knobArtProperty()];
    return skin->store->find(artValue.isVoid() ? juce::String("knob") : artValue.toString()) != nullptr;
}

void Knob::setSkin(const Skin* newSkin, const juce::String& artName)
{
    skin = newSkin;
    slider.getProperties().set(knobArtProperty(), artName);
    valueWindow.skin = newSkin;
    valueWindow.repaint();

    if (artMode())
    {
        nameLabel.setVisible(skin->panel == nullptr);
        slider.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
        windowActive = windowEnabled;

        const auto current = slider.getRotaryParameters();
        const auto fallback = juce::Range<float>(current.startAngleRadians,
                                                 juce::jmax(current.startAngleRadians, current.endAngleRadians));
        const auto manifestAngles = skin->manifest.knobAngles(fallback);
        const auto angles = normalisedAngles(manifestAngles.getStart(), manifestAngles.getEnd());
        if (angles.getEnd() > angles.getStart())
            slider.setRotaryParameters(angles.getStart(), angles.getEnd(), true);
    }
    else
    {
        nameLabel.setVisible(true);
        showTextBox();
        windowActive = false;
        valueWindow.setVisible(false);
    }
    resized();
    repaint();
}

void Knob::setNameVisible(bool visible)
{
    nameLabel.setVisible(visible);
    resized();
}

void Knob::setValueWindowEnabled(bool on)
{
    windowEnabled = on;
    windowActive = on && artMode();
    if (!windowActive)
        valueWindow.setVisible(false);
}

void Knob::updateValueText()
{
    if (!windowActive)
        return;
    const auto text = slider.getTextFromValue(slider.getValue());
    valueWindow.setText(text, text);
}

void Knob::mouseEnter(const juce::MouseEvent&)
{
    if (!windowActive)
        return;
    updateValueText();
    valueWindow.setVisible(true);
}

void Knob::mouseExit(const juce::MouseEvent&)
{
    if (!isMouseOverOrDragging(true))
        valueWindow.setVisible(false);
}

void Knob::resized()
{
    auto area = getLocalBounds();
    if (nameLabel.isVisible())
        nameLabel.setBounds(area.removeFromTop(juce::jmin(labelHeight, area.getHeight())));
    slider.setBounds(area);

    const auto a = area.toFloat();
    const float w = 0.62f * a.getWidth();
    const float h = 0.24f * a.getHeight();
    valueWindow.setBounds(juce::roundToInt(a.getX() + (a.getWidth() - w) / 2.0f),
                          juce::roundToInt(a.getY() + (a.getHeight() - h) / 2.0f + 0.22f * a.getHeight()),
                          juce::roundToInt(w), juce::roundToInt(h));
}
} // namespace vy
