// The drive's third stage on screen (scorch, flickering lamp, sparks, smoke)
// and the overlay that paints above every child: fader cap, smoke, needles
// and sparks.
#include "PluginEditor.h"
#include "KeyboardCue.h"
#include "SectionPlate.h"

#include <cmath>

bool TarnwickEditor::stage3() const
{
    return tarnwick::roundHalfEven(param("drive_stage")) == 2 && param("drive_in") > 0.5f;
}

float TarnwickEditor::driveOffsetY() const
{
    return plates[0]->getCurrentY() - plates[0]->getDesignRect().getY();
}

juce::Rectangle<float> TarnwickEditor::smokeArea() const
{
    const auto r = rect("s3Smoke");
    const float off = driveOffsetY();
    return { r.getX() - 16.0f, r.getY() + off - 28.0f, juce::jmax(r.getWidth() + 32.0f, 0.0f),
             juce::jmax(r.getHeight() + 26.0f, 0.0f) + 4.0f };
}

juce::Rectangle<float> TarnwickEditor::sparksArea() const
{
    // Holds the sparks at any rotation and at any scale up to 1.25.
    const auto r = rect("s3Sparks");
    const float rho = 0.5f * std::hypot(r.getWidth(), r.getHeight()) * 1.25f + 4.0f;
    const auto c = rect("s3SparksCentre").getPosition().translated(0.0f, driveOffsetY());
    return { c.x - rho, c.y - rho, 2.0f * rho, 2.0f * rho };
}

void TarnwickEditor::repaintUnion(juce::Rectangle<int>& dirty, juce::Rectangle<int> now, bool keep)
{
    const auto area = dirty.isEmpty() ? now : (now.isEmpty() ? dirty : dirty.getUnion(now));
    if (!area.isEmpty())
        repaint(area);
    dirty = keep ? now : juce::Rectangle<int>();
}

void TarnwickEditor::stage3Step(float dt, bool on)
{
    if (on != stage3On)
    {
        stage3On = on;
        repaintDesign(smokeArea(), 2.0f);
        repaintDesign(sparksArea(), 2.0f);
        if (!smokeDirty.isEmpty())
            repaint(smokeDirty);
        if (!sparksDirty.isEmpty())
            repaint(sparksDirty);
        sparkAlpha = 0.0f;
        smokeDirty = sparksDirty = {};
    }
    if (!on)
        return;

    plates[0]->setLevel(scorchLayer, 1.0f);

    lampHold -= dt;
    if (lampHold <= 0.0f)
    {
        lampTarget = animRandom.nextFloat() < 0.12f ? 0.25f + 0.2f * animRandom.nextFloat()
                                                    : 0.72f + 0.28f * animRandom.nextFloat();
        lampHold = 0.04f + 0.14f * animRandom.nextFloat();
    }
    lampLevel = tarnwick::approach(lampLevel, lampTarget, dt, 0.025f);
    plates[0]->setLevel(lampLayer, lampLevel);

    const float before = sparkAlpha;
    if (sparkBurst > 0.0f)
    {
        sparkBurst -= dt;
        if (sparkBurst > 0.0f)
            sparkAlpha = 0.65f + 0.35f * animRandom.nextFloat();
        else
        {
            sparkAlpha = 0.0f;
            sparkGap = 0.08f + 0.55f * animRandom.nextFloat();
        }
    }
    else
    {
        sparkGap -= dt;
        if (sparkGap <= 0.0f)
        {
            sparkBurst = 0.05f + 0.09f * animRandom.nextFloat();
            sparkRot = (2.0f * animRandom.nextFloat() - 1.0f) * 0.35f;
            sparkScale = 0.8f + 0.35f * animRandom.nextFloat();
            sparkAlpha = 0.8f + 0.2f * animRandom.nextFloat();
        }
    }

    const auto map = designMap();
    repaintUnion(smokeDirty, map.enclosing(smokeArea()), true);
    if (sparkAlpha > 0.0f || before > 0.0f)
        repaintUnion(sparksDirty, map.enclosing(sparksArea()), sparkAlpha > 0.0f);
}

void TarnwickEditor::paintOverlay(juce::Graphics& g)
{
    // The fader's keyboard cue rings its slot, under the cap and clear of the scale.
    const auto slot = rect("faderSlot").expanded(3.0f);
    if (fader.showsCue() && clipMeets(g, slot))
        csface::drawKeyboardCue(g, toScreen(slot), 5.0f, getUiScale());

    const auto cap = capRect();
    if (clipMeets(g, cap))
        drawLayer(g, "faderCap", cap, {}, 1.0f);

    const float off = driveOffsetY();
    if (stage3On && clipMeets(g, smokeArea()))
    {
        // Two copies half a cycle apart grow from the foot, lean, rise and fade.
        const auto r = rect("s3Smoke").translated(0.0f, off);
        const auto root = rect("s3SmokeRoot").getPosition().translated(0.0f, off);
        const float tf = (float) total, p = juce::MathConstants<float>::twoPi * tf;
        const float sway = 0.055f * std::sin(p / 4.1f) + 0.02f * std::sin(p / 1.7f + 1.3f);
        for (int k = 0; k < 2; ++k)
        {
            const float phase = std::fmod(tf / 2.6f + 0.5f * (float) k, 1.0f);
            const float s = std::sin(juce::MathConstants<float>::pi * phase);
            const auto transform = juce::AffineTransform::translation(-root.x, -root.y)
                                       .sheared((0.4f * phase + 0.6f) * sway, 0.0f)
                                       .scaled(1.0f + 0.05f * phase, 1.0f + 0.12f * phase)
                                       .translated(root.x, root.y - 3.0f * phase);
            drawLayer(g, "s3Smoke", r, transform, 0.95f * s * s);
        }
    }

    meters.paint(g);

    if (stage3On && sparkAlpha > 0.0f && clipMeets(g, sparksArea()))
    {
        const auto m = rect("s3SparksCentre").getPosition().translated(0.0f, off);
        const auto transform = juce::AffineTransform::rotation(sparkRot, m.x, m.y)
                                   .scaled(sparkScale, sparkScale, m.x, m.y);
        drawLayer(g, "s3Sparks", rect("s3Sparks").translated(0.0f, off), transform, sparkAlpha);
    }
}
