/*
 * Drives the flicker, spark bursts and smoke of the drive's third stage, in design pixels shifted
 * down by the drive plate's offset. step() is the clock: it handles switching on and off, moves
 * the lamp level, alternates spark bursts with gaps, and repaints the screen area last drawn
 * joined with the area now covered, so a moving plate leaves nothing behind. paintSmoke() and
 * paintSparks() only read the state step() leaves and draw while on and within the clip.
 */
#include "Stage3Effects.h"

#include "ArtNames.h"

#include <cmath>

namespace artLayer = tarnwick::art::layers;
namespace artRect = tarnwick::art::rects;

Stage3Effects::Stage3Effects(DesignSpace& designSpace, juce::Random& animRandom)
    : space(designSpace), random(animRandom)
{
}

juce::Rectangle<float> Stage3Effects::smokeArea(float off) const
{
    const auto r = space.rect(artLayer::s3Smoke);
    // Pads the smoke art 16 px each side, 28 above and 2 below; art 100x60 at (200,50) gives (184,
    // 22+off, 132, 90).
    return { r.getX() - 16.0f, r.getY() + off - 28.0f, juce::jmax(r.getWidth() + 32.0f, 0.0f),
             juce::jmax(r.getHeight() + 26.0f, 0.0f) + 4.0f };
}

juce::Rectangle<float> Stage3Effects::sparksArea(float off) const
{
    // Holds the sparks at any rotation and at any scale up to 1.25.
    const auto r = space.rect(artLayer::s3Sparks);
    // Half the diagonal, times 1.25, plus 4: art 30x40 gives 35.25, a square 70.5 wide around the
    // centre point.
    const float rho = 0.5f * std::hypot(r.getWidth(), r.getHeight()) * 1.25f + 4.0f;
    const auto c = space.rect(artRect::s3SparksCentre).getPosition().translated(0.0f, off);
    return { c.x - rho, c.y - rho, 2.0f * rho, 2.0f * rho };
}

void Stage3Effects::repaintUnion(juce::Rectangle<int>& dirty, juce::Rectangle<int> now, bool keep)
{
    // One repaint of last and now together; `dirty` then remembers now, or is cleared when `keep`
    // is false.
    const auto area = dirty.isEmpty() ? now : (now.isEmpty() ? dirty : dirty.getUnion(now));
    if (!area.isEmpty())
        space.repaintScreen(area);
    dirty = keep ? now : juce::Rectangle<int>();
}

bool Stage3Effects::step(float dt, bool nowOn, float off)
{
    // A switch repaints both full areas and the last drawn rects, so the effects appear or vanish
    // at once.
    if (nowOn != on)
    {
        on = nowOn;
        space.repaintDesign(smokeArea(off), 2.0f);
        space.repaintDesign(sparksArea(off), 2.0f);
        if (!smokeDirty.isEmpty())
            space.repaintScreen(smokeDirty);
        if (!sparksDirty.isEmpty())
            space.repaintScreen(sparksDirty);
        sparkAlpha = 0.0f;
        smokeDirty = sparksDirty = {};
    }
    if (!on)
        return false;

    lampHold -= dt;
    // Each hold picks a new target: 12% of the time a dip to 0.25–0.45, else 0.72–1.0, held
    // 0.04–0.18 s.
    if (lampHold <= 0.0f)
    {
        lampTarget = random.nextFloat() < 0.12f ? 0.25f + 0.2f * random.nextFloat() : 0.72f + 0.28f * random.nextFloat();
        lampHold = 0.04f + 0.14f * random.nextFloat();
    }
    lampLevel = tarnwick::approach(lampLevel, lampTarget, dt, 0.025f);

    const float before = sparkAlpha;
    // A burst lasts 0.05–0.14 s with its alpha redrawn every step, then a gap of 0.08–0.63 s; each
    // burst takes a rotation within ±0.35 rad and a scale of 0.8–1.15, inside sparksArea's
    // allowance.
    if (sparkBurst > 0.0f)
    {
        sparkBurst -= dt;
        if (sparkBurst > 0.0f)
            sparkAlpha = 0.65f + 0.35f * random.nextFloat();
        else
        {
            sparkAlpha = 0.0f;
            sparkGap = 0.08f + 0.55f * random.nextFloat();
        }
    }
    else
    {
        sparkGap -= dt;
        if (sparkGap <= 0.0f)
        {
            sparkBurst = 0.05f + 0.09f * random.nextFloat();
            sparkRot = (2.0f * random.nextFloat() - 1.0f) * 0.35f;
            sparkScale = 0.8f + 0.35f * random.nextFloat();
            sparkAlpha = 0.8f + 0.2f * random.nextFloat();
        }
    }

    const auto map = space.designMap();
    repaintUnion(smokeDirty, map.enclosing(smokeArea(off)), true);
    // Sparks are also repainted on the step they go dark, so their last frame is cleared; `keep`
    // false then drops the rect.
    if (sparkAlpha > 0.0f || before > 0.0f)
        repaintUnion(sparksDirty, map.enclosing(sparksArea(off)), sparkAlpha > 0.0f);
    // True on every step while on, between bursts too.
    return true;
}

void Stage3Effects::paintSmoke(juce::Graphics& g, double total, float off) const
{
    if (!on || !space.clipMeets(g, smokeArea(off)))
        return;
    // Two copies half a cycle apart grow from the foot, lean, rise and fade.
    const auto r = space.rect(artLayer::s3Smoke).translated(0.0f, off);
    const auto root = space.rect(artRect::s3SmokeRoot).getPosition().translated(0.0f, off);
    const float tf = (float) total, p = juce::MathConstants<float>::twoPi * tf;
    const float sway = 0.055f * std::sin(p / 4.1f) + 0.02f * std::sin(p / 1.7f + 1.3f);
    for (int k = 0; k < 2; ++k)
    {
        // Each copy's phase runs 0 to 1 over 2.6 s, the second half a cycle behind; its alpha
        // 0.95·sin²(π·phase) is 0 at both ends. At 1.3 s the first copy is at full strength and
        // the second just starting.
        const float phase = std::fmod(tf / 2.6f + 0.5f * (float) k, 1.0f);
        const float s = std::sin(juce::MathConstants<float>::pi * phase);
        // About the root: a lean growing from 0.6 to 1.0 of the sway, a stretch up to 5% wide and
        // 12% tall, and a 3 px rise by the cycle's end.
        const auto transform = juce::AffineTransform::translation(-root.x, -root.y)
                                   .sheared((0.4f * phase + 0.6f) * sway, 0.0f)
                                   .scaled(1.0f + 0.05f * phase, 1.0f + 0.12f * phase)
                                   .translated(root.x, root.y - 3.0f * phase);
        space.drawLayer(g, artLayer::s3Smoke, r, transform, 0.95f * s * s);
    }
}

void Stage3Effects::paintSparks(juce::Graphics& g, float off) const
{
    if (!on || sparkAlpha <= 0.0f || !space.clipMeets(g, sparksArea(off)))
        return;
    const auto m = space.rect(artRect::s3SparksCentre).getPosition().translated(0.0f, off);
    // Rotation and scale both turn about the sparks' centre point, matching the square sparksArea
    // repaints.
    const auto transform = juce::AffineTransform::rotation(sparkRot, m.x, m.y).scaled(sparkScale, sparkScale, m.x, m.y);
    space.drawLayer(g, artLayer::s3Sparks, space.rect(artLayer::s3Sparks).translated(0.0f, off), transform, sparkAlpha);
}
