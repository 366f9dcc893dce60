// The output fader: an invisible slider over the fader panel and a cap that
// the overlay draws where the slider's (or the parameter's) value puts it.
#include "PluginEditor.h"

#include "ArtNames.h"

namespace artLayer = tarnwick::art::layers;
namespace artRect = tarnwick::art::rects;

juce::Rectangle<float> TarnwickEditor::capRect() const
{
    const auto travel = rect(artRect::faderTravel);
    const float top = travel.getY(), bottom = travel.getHeight();
    // Before the first placement the cap already shows the parameter's value,
    // so the first paint never shows it at a stale place.
    float v = faderShown;
    if (v < 0.0f)
        if (auto* p = processor.apvts.getParameter(tarnwick::params::fader.id))
            v = p->getValue();
    v = juce::jlimit(0.0f, 1.0f, v);
    const float centreY = bottom - v * (bottom - top);
    const auto cap = rect(artLayer::faderCap);
    return cap.withY(cap.getY() + centreY - rect(artRect::faderRestY).getX());
}

void TarnwickEditor::faderMoved()
{
    auto* p = processor.apvts.getParameter(tarnwick::params::fader.id);
    if (p == nullptr)
        return;
    // While the user holds or steers the fader the cap follows the slider at
    // once; otherwise it follows the parameter, which a host may automate.
    const bool userHasIt = fader.isMouseButtonDown() || fader.hasKeyboardFocus(false);
    const float v = userHasIt ? p->convertTo0to1((float) fader.getValue()) : p->getValue();
    if (v == faderShown)
        return;
    if (faderShown >= 0.0f)
        repaintDesign(capRect(), 2.0f);
    faderShown = v;
    repaintDesign(capRect(), 2.0f);
}

void TarnwickEditor::FaderSlider::mouseDown(const juce::MouseEvent& e)
{
    if (showCue)
    {
        showCue = false;
        repaint();
    }
    virtualY = lastMouseY = e.position.y;
    juce::Slider::mouseDown(e);
}

void TarnwickEditor::FaderSlider::mouseDrag(const juce::MouseEvent& e)
{
    // Only movement made while Shift is held is scaled, so the cap never jumps.
    float d = e.position.y - lastMouseY;
    lastMouseY = e.position.y;
    if (e.mods.isShiftDown())
        d *= 0.2f;
    virtualY += d;
    juce::Slider::mouseDrag(e.withNewPosition(juce::Point<float>(e.position.x, virtualY)));
}

bool TarnwickEditor::FaderSlider::showsCue() const
{
    return showCue && hasKeyboardFocus(false);
}

// The cue is drawn by the overlay round the slot, inside the slider's area,
// so repainting the slider repaints it.
void TarnwickEditor::FaderSlider::focusGained(FocusChangeType cause)
{
    showCue = cause == focusChangedByTabKey;
    repaint();
}

void TarnwickEditor::FaderSlider::focusLost(FocusChangeType)
{
    repaint();
}

bool TarnwickEditor::FaderSlider::keyPressed(const juce::KeyPress& key)
{
    // A key on a fader focused by a click shows where the keys go.
    if (!showCue)
    {
        showCue = true;
        repaint();
    }
    return juce::Slider::keyPressed(key);
}
