/*
 * Drives the resting alien's face and feelers from the editor's clock. The constructor builds
 * poseNames so that a pose is an index: 0 is rest, 1 to blinkFrames are the blink frames, and
 * glanceBase and glanceBase + 1 are the two glances. Each call to step runs poseStep, which either
 * plays the timed pose list in steps or counts down to the next blink or glance and builds one,
 * and then feelerStep, which sets both feeler angles from the running time. Pose changes and fades
 * repaint the face rect, and paint draws from the pose, fade and angles those steps leave.
 * DesignSpace and Random are held by reference, so both must outlive the figure.
 */
#include "AlienFigure.h"

#include "ArtNames.h"

#include <cmath>

namespace artLayer = tarnwick::art::layers;

namespace
{
// The constructor appends these in this order, so the left glance is pose glanceBase and the right
// one is glanceBase + 1.
constexpr const char* glancePoses[2] = { artLayer::alienGlanceLeft, artLayer::alienGlanceRight };
} // namespace

AlienFigure::AlienFigure(DesignSpace& designSpace, juce::Random& animRandom) : space(designSpace), random(animRandom)
{
    poseNames.push_back(artLayer::alienRest);
    // The loop ends at the first number with no layer, so blink frames count only while their
    // numbers run from 1 without a gap.
    for (int n = 1;; ++n)
    {
        const juce::String name = "alienBlink" + juce::String(n);
        if (space.layer(name) == nullptr)
            break;
        poseNames.push_back(name);
        ++blinkFrames;
    }
    // With four blink frames, rest plus the frames fill indices 0 to 4 and glanceBase is 5.
    glanceBase = (int) poseNames.size();
    for (const char* name : glancePoses)
        poseNames.push_back(name);

    // The first blink comes after 3 to 6 s and the first glance after 5 to 10 s.
    nextBlink = 3.0f + 3.0f * random.nextFloat();
    nextGlance = 5.0f + 5.0f * random.nextFloat();
}

bool AlienFigure::step(float dt, double total)
{
    poseStep(dt);
    feelerStep(total);
    return running();
}

void AlienFigure::poseStep(float dt)
{
    int requested = 0;
    bool started = false;

    if (!steps.empty())
    {
        stepLeft -= dt;
        // A long dt can pass several steps in one tick. With 4 frames each opening step lasts
        // 0.05/3 s, and a dt of 0.04 s leaves stepLeft at -0.023, then -0.007, then 0.010, which
        // lands on the third step, frame 3.
        while (stepLeft <= 0.0f)
        {
            ++stepIndex;
            if (stepIndex >= steps.size())
            {
                steps.clear();
                break;
            }
            stepLeft += steps[stepIndex].seconds; // an overshoot carries into the next step
        }
        if (!steps.empty())
            requested = steps[stepIndex].pose;
    }
    else
    {
        nextBlink -= dt;
        nextGlance -= dt;
        if (nextGlance <= 0.0f)
        {
            if (glanceBag.empty())
            {
                // One cycle shows both sides in random order.
                glanceBag = { glanceBase, glanceBase + 1 };
                // This shuffles the two entries, and pop_back then takes them one per glance, so
                // each pair of glances shows both sides.
                for (int n = (int) glanceBag.size(); n >= 2; --n)
                    std::swap(glanceBag[(size_t) n - 1], glanceBag[(size_t) random.nextInt(n)]);
            }
            const int glance = glanceBag.back();
            glanceBag.pop_back();
            steps = { { glance, 0.85f + 0.4f * random.nextFloat() } };
            nextGlance = 5.0f + 5.0f * random.nextFloat();
            nextBlink = juce::jmax(nextBlink, 1.0f); // never blink straight after a glance
            started = true;
        }
        else if (nextBlink <= 0.0f)
        {
            // With n = 4 the blink runs frames 1 to 3 for 0.05/3 s each, holds frame 4 for 0.05 s
            // and returns through 3 to 1 at 0.025 s each, 0.175 s in all. With n = 0 steps stays
            // empty and the pose stays at rest.
            const int n = blinkFrames;
            steps.clear();
            if (n > 1)
                for (int f = 1; f <= n - 1; ++f)
                    steps.push_back({ f, 0.05f / (float) (n - 1) });
            if (n > 0)
                steps.push_back({ n, 0.05f });
            if (n > 1)
                for (int f = n - 1; f >= 1; --f)
                    steps.push_back({ f, 0.075f / (float) juce::jmax(n - 1, 1) });
            nextBlink = 3.0f + 3.0f * random.nextFloat();
            started = true;
        }
        else
        {
            // While nothing is scheduled, requested stays 0 and the figure shows rest.
            stepIndex = 0;
            stepLeft = 0.0f;
        }

        if (started && !steps.empty())
        {
            stepIndex = 0;
            stepLeft = steps.front().seconds;
            requested = steps.front().pose;
        }
    }
    stepPose = requested;

    // The test uses the larger of the two poses, so both entering and leaving a glance cross-fade.
    // Blink frames all sit below glanceBase and switch at once.
    if (requested != pose)
    {
        prevPose = pose;
        pose = requested;
        // Glances cross-fade over 25 ms; blink frames switch at once.
        fade = juce::jmax(pose, prevPose) >= glanceBase ? juce::jmin(dt / 0.025f, 1.0f) : 1.0f;
        space.repaintDesign(space.rect(artLayer::alienRest), 2.0f);
    }
    else if (fade < 1.0f)
    {
        fade = juce::jmin(fade + dt / 0.025f, 1.0f);
        space.repaintDesign(space.rect(artLayer::alienRest), 2.0f);
    }
}

void AlienFigure::feelerStep(double total)
{
    // Since total is in seconds, sin(p / 5.3) repeats every 5.3 s. Each angle stays within ±5.8
    // degrees, and paint converts it to radians.
    const float p = (float) total * juce::MathConstants<float>::twoPi;
    feelerL = 4.3f * std::sin(p / 5.3f) + 1.5f * std::sin(p / 2.9f + 0.7f);
    feelerR = 4.3f * std::sin(p / 6.1f + 2.1f) + 1.5f * std::sin(p / 3.4f + 4.0f);
    space.repaintDesign(feelerArea(artLayer::feelerL), 0.0f);
    space.repaintDesign(feelerArea(artLayer::feelerR), 0.0f);
}

juce::Rectangle<float> AlienFigure::feelerArea(const char* name) const
{
    const auto r = space.rect(name);
    // Both the repaint and the clip test in paint use this rect, grown by 9 on every side.
    return { r.getX() - 9.0f, r.getY() - 9.0f, juce::jmax(r.getWidth() + 18.0f, 0.0f),
             juce::jmax(r.getHeight() + 18.0f, 0.0f) };
}

void AlienFigure::paint(juce::Graphics& g) const
{
    const auto face = space.rect(artLayer::alienRest);
    if (space.clipMeets(g, face))
    {
        // While fading, the previous pose is drawn in full under the new one at the fade's
        // opacity. Pose 0 is drawn only as a fade partner, since the panel already shows rest.
        if (fade < 1.0f)
        {
            space.drawLayer(g, poseNames[(size_t) prevPose], face, {}, 1.0f);
            space.drawLayer(g, poseNames[(size_t) pose], face, {}, fade);
        }
        else if (pose > 0)
            space.drawLayer(g, poseNames[(size_t) pose], face, {}, 1.0f);
    }

    const std::pair<const char*, float> feelers[] = { { artLayer::feelerL, feelerL }, { artLayer::feelerR, feelerR } };
    for (const auto& [name, angle] : feelers)
    {
        if (!space.clipMeets(g, feelerArea(name)))
            continue;
        // The pivot is looked up by appending Pivot to the layer name, so each feeler needs a rect
        // named that way.
        const auto pivot = space.rect(juce::String(name) + "Pivot").getPosition();
        space.drawLayer(g, name, space.rect(name),
                  juce::AffineTransform::rotation(angle * juce::MathConstants<float>::pi / 180.0f, pivot.x, pivot.y),
                  1.0f);
    }
}
