/*
 * Lays an invisible vertical slider over the fader panel and draws the fader's cap art where the
 * value puts it. The constructor binds the slider to the fader parameter when that parameter
 * exists. place() sizes the slider and its drag length from the layout and must run before the
 * slider takes input. Each slider value change calls follow(), which records the value to show and
 * repaints the cap's old and new rects; paint() then draws the keyboard cue and the cap from that
 * value.
 */
#include "OutputFader.h"

#include "ArtNames.h"
#include "KeyboardCue.h"
#include "ParameterTable.h"
#include "VyCommon.h"

namespace artLayer = tarnwick::art::layers;
namespace artRect = tarnwick::art::rects;

OutputFader::OutputFader(DesignSpace& designSpace, juce::AudioProcessorValueTreeState& state)
    : space(designSpace), parameter(state.getParameter(tarnwick::params::fader.id))
{
    slider.setSliderStyle(juce::Slider::LinearVertical);
    slider.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    // Without the parameter there is no attachment, and follow() returns at once, so the cap keeps
    // whatever capRect() finds.
    if (parameter != nullptr)
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(
            state, tarnwick::params::fader.id, slider);
    slider.setLookAndFeel(&look);
    slider.setSliderSnapsToMousePosition(false);
    slider.setWantsKeyboardFocus(true);
    // A click leaves the focus alone, so the cue shown while the slider is focused appears only
    // after keyboard navigation.
    slider.setMouseClickGrabsKeyboardFocus(false);
    slider.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    slider.setTitle("Fader");
    slider.setDescription("Fader");
    slider.setHelpText(juce::String("Level out of the strip, last. 0 dB three-quarters up, +10 dB at the top. ")
                       + "Double-click" + " for 0 dB.");
    vy::setDefaultReturn(slider, parameter);
    vy::markControlParameter(slider, parameter);
    slider.onValueChange = [this] { follow(); };
    slider.addKeyListener(&keys);
}

OutputFader::~OutputFader()
{
    slider.removeKeyListener(&keys);
    slider.setLookAndFeel(nullptr);
}

void OutputFader::place()
{
    slider.setBounds(space.toScreenInt(space.rect(artRect::faderHit)));
    const auto travel = space.rect(artRect::faderTravel);
    const float scale = space.designMap().scale;
    // The drag length is the travel's extent in screen pixels, at least 20; the travel rect's y is
    // its top and its height field its bottom. With y 100, height 300 and scale 1.5, a 300 px drag
    // spans the whole range.
    slider.setMouseDragSensitivity(juce::jmax(20, juce::roundToInt(scale * (travel.getHeight() - travel.getY()))));
}

juce::Rectangle<float> OutputFader::capRect() const
{
    const auto travel = space.rect(artRect::faderTravel);
    const float top = travel.getY(), bottom = travel.getHeight();
    // Before the first placement the cap already shows the parameter's value,
    // so the first paint never shows it at a stale place.
    float v = shown;
    if (v < 0.0f && parameter != nullptr)
        v = parameter->getValue();
    v = juce::jlimit(0.0f, 1.0f, v);
    // A normalised 0 puts the cap's centre at the bottom and 1 at the top; with top 100 and bottom
    // 300, v = 0.75 gives 150.
    const float centreY = bottom - v * (bottom - top);
    const auto cap = space.rect(artLayer::faderCap);
    // The faderRestY rect keeps the rest centre in its x, so the cap art moves by the distance
    // between that rest centre and the new centre.
    return cap.withY(cap.getY() + centreY - space.rect(artRect::faderRestY).getX());
}

void OutputFader::follow()
{
    if (parameter == nullptr)
        return;
    const bool userHasIt = slider.isMouseButtonDown() || slider.hasKeyboardFocus(false);
    // While the user holds or has focused the slider, the slider's own value leads, so a drag is
    // not held back by the parameter's reply. Otherwise the parameter's value is used, so host
    // changes move the cap.
    const float v = userHasIt ? parameter->convertTo0to1((float) slider.getValue()) : parameter->getValue();
    if (v == shown)
        return;
    // The old rect is repainted only once a value has been drawn; shown stays at -1 until then.
    if (shown >= 0.0f)
        space.repaintDesign(capRect(), 2.0f);
    shown = v;
    space.repaintDesign(capRect(), 2.0f);
}

void OutputFader::paint(juce::Graphics& g) const
{
    // The keyboard cue rings the slot, under the cap and clear of the scale.
    const auto slot = space.rect(artRect::faderSlot).expanded(3.0f);
    // The cue ring is drawn first, so the cap covers it where they overlap.
    if (slider.showsCue() && space.clipMeets(g, slot))
        csface::drawKeyboardCue(g, space.toScreen(slot), 5.0f, space.designMap().scale);

    const auto cap = capRect();
    if (space.clipMeets(g, cap))
        space.drawLayer(g, artLayer::faderCap, cap, {}, 1.0f);
}

// The cue is drawn with the cap round the slot, inside the slider's area, so
// repainting the slider repaints it.
void OutputFader::Slider::focusGained(FocusChangeType)
{
    repaint();
}

void OutputFader::Slider::focusLost(FocusChangeType)
{
    repaint();
}
