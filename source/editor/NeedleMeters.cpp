/*
 * Steps and paints the gain-reduction and output-level needles and the gate lamp, all in design
 * coordinates through the shared DesignSpace. step runs each tick with the meter inputs: the lamp
 * and the gain-reduction needle move by one-pole approach, the level needle by a spring, and each
 * window is repainted only after a move of 0.05 degrees or more. step's result tells whether
 * anything still moves. paint draws both needles through drawNeedle, skipping any window outside
 * the clip.
 */
#include "NeedleMeters.h"

#include "ArtNames.h"

#include <cmath>

namespace artRect = tarnwick::art::rects;

NeedleMeters::NeedleMeters(DesignSpace& designSpace) : space(designSpace)
{
    // Both start at the rest angle, so the first step asks for no repaint.
    grAngle = grAngleRepainted = space.rect(artRect::grNeedleAngles).getX();
}

bool NeedleMeters::step(float dt, const Inputs& in)
{
    // Gate lamp: lights at once, falls with a short tail.
    const float lampGoal = in.live ? juce::jlimit(0.0f, 1.0f, -in.gateGrDb / 6.0f) : 0.0f;
    gateLamp = gateLamp <= lampGoal ? lampGoal : tarnwick::approach(gateLamp, lampGoal, dt, 0.08f);
    // Snapped to zero so the result below can report the lamp as out.
    if (gateLamp < 0.01f)
        gateLamp = 0.0f;

    // Gain-reduction needle: quick to rise with more reduction, slow to fall.
    const auto angles = space.rect(artRect::grNeedleAngles);
    const float rest = angles.getX();
    const float grGoal = tarnwick::grTarget(rest, angles.getWidth(), in.compIn, in.live, in.compGrDb);
    // A goal above the angle uses tau 0.02 s, one below uses 0.3 s; the snap after lets the angle
    // land exactly on the goal, so it can equal rest.
    grAngle = tarnwick::approach(grAngle, grGoal, dt, grGoal > grAngle ? 0.02f : 0.3f);
    if (std::abs(grGoal - grAngle) < 0.05f)
        grAngle = grGoal;
    if (std::abs(grAngle - grAngleRepainted) >= 0.05f)
    {
        grAngleRepainted = grAngle;
        space.repaintDesign(space.rect(artRect::grWindow), 1.0f);
    }

    stepVu(dt, in);

    // True keeps the editor ticking: a lit lamp, a live level needle, a gain needle off rest, or a
    // live compressor that is in.
    return gateLamp > 0.0f || (in.live && hasVu()) || grAngle != rest || (in.live && in.compIn);
}

bool NeedleMeters::hasVu() const
{
    return space.hasRect(artRect::vuNeedlePivot) && space.hasRect(artRect::vuWindow);
}

void NeedleMeters::drawNeedle(juce::Graphics& g, const juce::String& prefix, float degrees) const
{
    const auto pivot = space.rect(prefix + "NeedlePivot").getPosition();
    const float length = space.rect(prefix + "NeedleLength").getX();
    const float hub = space.hasRect(prefix + "NeedleHub") ? space.rect(prefix + "NeedleHub").getX() : 8.6f;

    juce::Graphics::ScopedSaveState state(g);
    g.reduceClipRegion(space.toScreenInt(space.rect(prefix + "Window")));
    g.addTransform(juce::AffineTransform::rotation(degrees * 0.017453292f, pivot.x, pivot.y)
                       .followedBy(space.designMap().transform()));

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

void NeedleMeters::stepVu(float dt, const Inputs& in)
{
    if (!hasVu())
        return;
    const auto r = space.rect(artRect::vuNeedleAngles);
    const float a[4] = { r.getX(), r.getY(), r.getWidth(), r.getHeight() };
    // An angle above 1e8 marks a needle never drawn, which starts from rest a[0].
    if (vuDrawnAngle > 1.0e8f)
        vuAngle = a[0];
    const float target = tarnwick::vuTarget(in.outputPower, in.live, in.stage3, a);
    if (dt > 0.0f)
        tarnwick::vuSpring(vuAngle, vuVelocity, target, dt);
    // The spring may overshoot, but no further than 2 degrees below rest or 12 past the +3 dB
    // mark.
    vuAngle = juce::jlimit(a[0] - 2.0f, a[3] + 12.0f, vuAngle);
    if (std::abs(vuAngle - vuDrawnAngle) >= 0.05f)
    {
        vuDrawnAngle = vuAngle;
        space.repaintDesign(space.rect(artRect::vuWindow), 1.0f);
    }
}

void NeedleMeters::paint(juce::Graphics& g) const
{
    if (space.clipMeets(g, space.rect(artRect::grWindow)))
        drawNeedle(g, "gr", grAngle);
    if (hasVu() && space.clipMeets(g, space.rect(artRect::vuWindow)))
    {
        // Until the first tick places it, the needle rests rather than
        // pointing at twelve o'clock.
        const float shown = vuDrawnAngle > 1.0e8f ? space.rect(artRect::vuNeedleAngles).getX() : vuAngle;
        drawNeedle(g, "vu", shown);
    }
}
