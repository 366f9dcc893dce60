// The two needle meters: gain reduction and output level.
#include "PluginEditor.h"

// The level needle is stepped and drawn only when the skin's manifest has both its pivot and its
// window rects; without either, updateVu returns at once.
bool TarnwickEditor::hasVu() const
{
    return skin.manifest.hasRect("vuNeedlePivot") && skin.manifest.hasRect("vuWindow");
}

juce::Rectangle<float> TarnwickEditor::needleArea() const
{
    return rect("grWindow");
}

void TarnwickEditor::drawNeedle(juce::Graphics& g, const juce::String& prefix, float degrees) const
{
    const auto pivot = rect(prefix + "NeedlePivot").getPosition();
    const float length = rect(prefix + "NeedleLength").getX();
    // Only the x of the length and hub rects is used; a skin without a hub rect gets an 8.6
    // design-pixel hub, and a hub of zero or less draws none.
    const float hub = skin.manifest.hasRect(prefix + "NeedleHub") ? rect(prefix + "NeedleHub").getX() : 8.6f;

    juce::Graphics::ScopedSaveState state(g);
    g.reduceClipRegion(toScreenInt(rect(prefix + "Window")));
    // The rotation about the pivot is applied in design pixels before the design-to-screen
    // transform, so the path below is written as a needle pointing straight up; 0.017453292 is
    // pi/180, turning degrees to radians.
    g.addTransform(juce::AffineTransform::rotation(degrees * 0.017453292f, pivot.x, pivot.y)
                       .followedBy(designMap().transform()));

    // Tapered: 3.4 wide at the tail, 2 below the pivot, 0.9 at the tip.
    juce::Path needle;
    needle.startNewSubPath(pivot.x - 1.7f, pivot.y + 2.0f);
    needle.lineTo(pivot.x - 0.45f, pivot.y - length);
    needle.lineTo(pivot.x + 0.45f, pivot.y - length);
    needle.lineTo(pivot.x + 1.7f, pivot.y + 2.0f);
    needle.closeSubPath();
    const juce::Colour ink(0xff17140f);
    g.setColour(ink);
    g.fillPath(needle);

    if (hub > 0.0f)
    {
        g.fillEllipse(juce::Rectangle<float>(hub, hub).withCentre(pivot));
        g.setColour(juce::Colours::white.withAlpha(0.28f));
        g.fillEllipse(juce::Rectangle<float>(0.28f * hub, 0.28f * hub)
                          .withCentre({ pivot.x - 0.16f * hub, pivot.y - 0.17f * hub }));
    }
}

void TarnwickEditor::updateVu(float dt, bool live, bool stage3Active)
{
    if (!hasVu())
        return;
    const auto r = rect("vuNeedleAngles");
    const float a[4] = { r.getX(), r.getY(), r.getWidth(), r.getHeight() };
    // A drawn angle above 1e8 marks a needle never drawn yet, so it starts from the rest angle
    // a[0] rather than whatever vuAngle held.
    if (vuDrawnAngle > 1.0e8f)
        vuAngle = a[0];
    const float target = tarnwick::vuTarget(processor.outputPower.load(), live, stage3Active, a);
    if (dt > 0.0f)
        tarnwick::vuSpring(vuAngle, vuVelocity, target, dt);
    // The spring may overshoot, but never past 2 degrees below rest or 12 past the +3 dB mark;
    // with a[0] = -45 the floor is -47.
    vuAngle = juce::jlimit(a[0] - 2.0f, a[3] + 12.0f, vuAngle);
    // Repaints only after a move of 0.05 degrees or more since the last drawn angle, so a still
    // needle costs no repaints.
    if (std::abs(vuAngle - vuDrawnAngle) >= 0.05f)
    {
        vuDrawnAngle = vuAngle;
        repaintDesign(rect("vuWindow"), 1.0f);
    }
}
