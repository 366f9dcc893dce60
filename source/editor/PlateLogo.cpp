// Every frame is a function of the time since the click, so any repaint draws
// the right frame and nothing is stored.
#include "PlateLogo.h"

#include "ArtNames.h"

#include <cmath>

namespace artLayer = tarnwick::art::layers;
namespace artRect = tarnwick::art::rects;

namespace
{
constexpr double pi = juce::MathConstants<double>::pi;

double smooth(double s)
{
    return s * s * (3.0 - 2.0 * s);
}

juce::AffineTransform rotationAbout(double degrees, juce::Point<float> pivot)
{
    return juce::AffineTransform::rotation((float) (degrees * pi / 180.0), pivot.x, pivot.y);
}
} // namespace

// Holds no emblem until setUp is called; until then paint draws nothing and start refuses.
PlateLogo::PlateLogo(const DesignSpace& designSpace) : space(designSpace) {}

void PlateLogo::setUp(Kind logoKind, const juce::String& hitName, const juce::StringArray& layerNames)
{
    kind = logoKind;
    hit = space.rect(hitName);
    names = layerNames;
    // kind and names must be set first, because reach() reads both. The 6 design pixel margin pads
    // the run's full extent.
    area = reach().expanded(6.0f);
    if (kind == Kind::tilt)
        area = area.getUnion(space.rect(artRect::logoTiltZone));
}

juce::Rectangle<float> PlateLogo::reach() const
{
    // Everything the logo can draw in any frame, at rest or running: the
    // layers where they rest (a layer with a base rests shifted) and every
    // place their motion takes them, sampled finely over the run, with the
    // cover art and the pot's droplets.
    juce::Rectangle<float> all;
    auto add = [&all](juce::Rectangle<float> r)
    {
        if (!r.isEmpty())
            all = all.isEmpty() ? r : all.getUnion(r);
    };
    for (const auto& name : names)
    {
        add(space.rect(name));
        add(space.rect(name + "Base"));
        add(space.rect(name + "Under"));
    }

    const double runLength = length();
    // Sampling at 240 per second gives the tilt run of 2.3 s 552 steps of about 4 ms each.
    const int samples = (int) std::ceil(runLength * 240.0);
    for (int n = 0; n <= samples; ++n)
    {
        // jmax keeps the divisor at least 1 when the run has no length.
        const double t = runLength * n / juce::jmax(1, samples);
        for (int i = 0; i < names.size(); ++i)
        {
            const auto r = space.rect(names[i]);
            // Both the rest placement and the running placement are added for every sample.
            add(r.transformedBy(layerMotion(i, false, 0.0)));
            add(r.transformedBy(layerMotion(i, true, t)));
        }
        if (kind == Kind::tilt)
            for (int pose = 0; pose < 5; ++pose)
            {
                const auto st = tiltPose(pose, t);
                add(space.rect(st.poseName).transformedBy(tiltMotion(st)));
            }
    }

    if (kind == Kind::potLid && !names.isEmpty())
    {
        // Droplets fly up to 0.48 of the lid's width plus 2.6 out from its
        // centre, 1.2 up and 3 down, with a radius of at most 1.5.
        const auto b = space.rect(names[0]);
        const float reachX = 0.48f * b.getWidth() + 2.6f + 2.0f, baseY = b.getBottom() - 0.6f;
        // Each edge carries 2 design pixels of margin beyond the droplets' reach for their radius.
        add({ b.getCentreX() - reachX, baseY - 1.2f - 2.0f, 2.0f * reachX, 4.2f + 4.0f });
    }
    return all;
}

juce::AffineTransform PlateLogo::layerMotion(int layerIndex, bool isRunning, double t) const
{
    // A layer with a base rests shifted by its rest offset and moves about
    // its pivot shifted by the same offset.
    const auto& name = names[layerIndex];
    // Only a layer that has a Base art layer is shifted to its Rest rect; the others rest where
    // their own rect puts them.
    const bool hasBase = space.layer(name + "Base") != nullptr;
    const auto rest = hasBase ? space.rect(name + "Rest").getPosition() : juce::Point<float>();
    const auto pivot = space.rect(name + "Pivot").getPosition() + rest;
    return juce::AffineTransform::translation(rest).followedBy(isRunning ? motion(layerIndex, t, pivot)
                                                                         : juce::AffineTransform());
}

double PlateLogo::length() const
{
    switch (kind)
    {
        case Kind::potLid: return 1.1;
        case Kind::tollArm: return 1.4;
        case Kind::sieve: return 0.75;
        case Kind::vice: return 1.25;
        case Kind::tilt: return 2.3;
        case Kind::none: break;
    }
    return 0.0;
}

// A running emblem is not restarted by a second click; the caller learns from the result whether a
// run began.
bool PlateLogo::start(double now)
{
    if (kind == Kind::none || running())
        return false;
    startTime = now;
    return true;
}

bool PlateLogo::tick(double now)
{
    if (!running())
        return false;
    // The run ends on the first tick after its length has passed. For the sieve, with a length of
    // 0.75 s, a tick at 0.76 s stops it and returns false.
    if (now - startTime > length())
    {
        stop();
        return false;
    }
    return true;
}

double PlateLogo::viceTurn(double t)
{
    // The handle rises quadratically to 40 degrees over 0.12 s (10 degrees at 0.06 s), shivers
    // back by up to 5 degrees with a decaying amplitude until 0.55 s, then eases back to 0 by 0.95
    // s.
    if (t < 0.0)
        return 0.0;
    if (t < 0.12)
        return 40.0 * (t / 0.12) * (t / 0.12);
    if (t < 0.55)
    {
        const double a = t - 0.12;
        return 40.0 - 5.0 * std::exp(-a / 0.05) * std::abs(std::sin(44.0 * pi * a));
    }
    const double s = (t - 0.55) / 0.4;
    return s <= 1.0 ? 40.0 * (1.0 - smooth(s)) : 0.0;
}

void PlateLogo::paint(juce::Graphics& g, float pixelScale, double now, const PlatePlacement& place) const
{
    if (kind == Kind::none)
        return;
    const bool isRunning = running();
    const double t = isRunning ? now - startTime : 0.0;

    if (!isRunning)
    {
        bool anyBase = false;
        for (const auto& name : names)
            anyBase = anyBase || space.layer(name + "Base") != nullptr;
        // With no base, nothing is drawn at rest, so a paint at rest costs nothing.
        if (!anyBase)
            return; // the plate art shows the emblem at rest
    }

    if (kind == Kind::vice && isRunning && t > 0.95)
    {
        // The whole vice fades into the plate art over its last 0.3 s.
        const double f = (t - 0.95) / 0.3;
        if (f > 1.0)
            return;
        const double v = 1.0 - smooth(f);
        if (v <= 0.0)
            return;
        if (v < 1.0)
        {
            // A transparency layer fades the whole composite evenly, so overlapping layers do not
            // show through one another.
            g.beginTransparencyLayer((float) v);
            paintLayers(g, pixelScale, isRunning, t, place);
            g.endTransparencyLayer();
            return;
        }
    }
    paintLayers(g, pixelScale, isRunning, t, place);
}

void PlateLogo::paintLayers(juce::Graphics& g, float pixelScale, bool isRunning, double t,
                            const PlatePlacement& place) const
{
    const auto d = place.transform();

    // Cover pass: a base is drawn always, an under-layer hides the painted
    // emblem while the moving copy runs.
    for (const auto& name : names)
    {
        // Cover art is drawn before any moving layer, so the moving layers sit above it.
        if (space.layer(name + "Base") != nullptr)
            space.drawArt(g, name + "Base", place.toLocal(space.rect(name + "Base")), pixelScale);
        else if (isRunning)
            space.drawArt(g, name + "Under", place.toLocal(space.rect(name + "Under")), pixelScale);
    }

    if (kind == Kind::tilt)
    {
        paintTilt(g, pixelScale, t, place);
        return;
    }

    for (int i = 0; i < names.size(); ++i)
    {
        const auto& name = names[i];
        if (space.layer(name) == nullptr)
            continue;
        if (kind == Kind::vice && i == 0)
        {
            paintViceBody(g, pixelScale, t, place);
            continue;
        }
        juce::Graphics::ScopedSaveState state(g);
        // The motion is defined in design pixels. The plate-to-design inverse, then the motion,
        // then the placement transform apply it to drawing done in plate pixels.
        g.addTransform(d.inverted().followedBy(layerMotion(i, isRunning, t)).followedBy(d));
        space.drawArt(g, name, place.toLocal(space.rect(name)), pixelScale);
    }

    // Droplets are drawn last, over the lid.
    if (kind == Kind::potLid && isRunning && !names.isEmpty())
        paintDroplets(g, t, place);
}

juce::AffineTransform PlateLogo::motion(int layerIndex, double t, juce::Point<float> pivot) const
{
    switch (kind)
    {
        case Kind::potLid:
        {
            // Rocks at 17 Hz, slides at 23 Hz, jumps at 9 Hz under an envelope 0 at both ends.
            const double o = std::pow(std::sin(pi * juce::jlimit(0.0, 1.0, t / 1.1)), 0.6);
            return rotationAbout(4.0 * o * std::sin(34.0 * pi * t), pivot)
                .translated((float) (0.7 * o * std::sin(46.0 * pi * t + 1.3)),
                            (float) (-1.5 * o * (0.55 + 0.45 * std::abs(std::sin(18.0 * pi * t)))));
        }
        case Kind::tollArm:
        {
            double theta = 0.0;
            // The arm rises quadratically to 16.5 degrees by 0.3 s and dips 2.5 degrees and back
            // by 0.5 s. It holds until 0.8 s, eases down by 1.15 s, then swings 1.8 degrees past
            // rest and back over 0.25 s.
            if (t < 0.0)
                theta = 0.0;
            else if (t < 0.3)
                theta = 16.5 * (t / 0.3) * (t / 0.3);
            else if (t < 0.5)
                theta = 16.5 - 2.5 * std::sin(pi * (t - 0.3) / 0.2);
            else if (t < 0.8)
                theta = 16.5;
            else if (t < 1.15)
                theta = 16.5 * (1.0 - smooth((t - 0.8) / 0.35));
            else
            {
                const double o = 4.0 * (t - 1.15);
                theta = o <= 1.0 ? -1.8 * std::sin(pi * o) : 0.0;
            }
            return rotationAbout(theta, pivot);
        }
        case Kind::sieve:
        {
            // The decay leaves about 7% of the swing at the run's 0.75 s end, since exp(-2.625) is
            // about 0.072.
            const double l = std::exp(-3.5 * t);
            return rotationAbout(1.5 * l * std::sin(16.0 * pi * t + 0.6), pivot)
                .translated((float) (2.2 * l * std::sin(16.0 * pi * t)), 0.0f);
        }
        case Kind::vice:
        {
            // m is the cosine of the handle's turn: 1 at rest and about 0.766 at 40 degrees.
            const float m = (float) std::cos(viceTurn(t) * pi / 180.0);
            const float h = space.rect(artRect::logoViceHandlePivot).getY();
            if (layerIndex == 1) // the handle foreshortens as it turns about the screw
                return juce::AffineTransform::scale(1.0f, m, pivot.x, h);
            if (layerIndex == 2) // the knob follows the handle's end
                return juce::AffineTransform::translation(0.0f, (m - 1.0f) * (pivot.y - h));
            return {};
        }
        case Kind::none:
        // The tilt figure moves through tiltPose and tiltMotion instead.
        case Kind::tilt: break;
    }
    return {};
}

void PlateLogo::paintViceBody(juce::Graphics& g, float pixelScale, double t, const PlatePlacement& place) const
{
    // The body ripples sideways by up to 0.6 px in step with the handle.
    const auto d = place.transform();
    const auto b = space.rect(names[0]);
    // A zero-width body would make the strip widths below divide by zero.
    if (b.getWidth() <= 0.0f)
        return;
    // The ripple's amplitude follows the handle: 0.6 at a 40 degree turn and 0.3 at 20.
    const double amp = 0.6 * juce::jlimit(0.0, 1.0, viceTurn(t) / 40.0);
    // The shift is zero at both ends of the body and largest a quarter of the way in, so the
    // body's outline stays put while its middle sways.
    auto shift = [&](double x) { return x + amp * std::sin(2.0 * pi * (x - b.getX()) / b.getWidth()); };
    const auto whole = place.toLocal(b);

    // The body is drawn in 48 vertical strips. Each strip is clipped to its shifted span and
    // horizontally stretched so that its edges land at the shifted positions.
    for (int j = 0; j < 48; ++j)
    {
        const double x0 = b.getX() + j * b.getWidth() / 48.0, x1 = b.getX() + (j + 1) * b.getWidth() / 48.0;
        const float left = (float) shift(x0), right = (float) shift(x1);
        juce::Path corners;
        corners.addRectangle(left, b.getY(), right - left, b.getHeight());
        corners.applyTransform(d);

        juce::Graphics::ScopedSaveState state(g);
        g.reduceClipRegion(corners.getBounds().getSmallestIntegerContainer());
        g.addTransform(d.inverted()
                           .translated((float) -x0, 0.0f)
                           .scaled((right - left) / (float) (x1 - x0), 1.0f)
                           .translated(left, 0.0f)
                           .followedBy(d));
        space.drawArt(g, names[0], whole, pixelScale);
    }
}

void PlateLogo::paintDroplets(juce::Graphics& g, double t, const PlatePlacement& place) const
{
    // Seeded afresh on every paint, so the same t always draws the same drops.
    const auto d = place.transform();
    const auto b = space.rect(names[0]);
    const float s = space.designMap().scale;
    const double baseY = b.getY() + b.getHeight() - 0.6, centreX = b.getX() + 0.5 * b.getWidth();
    // The fixed seed replays the same number sequence on every call, so a repaint at the same t
    // draws the same droplets.
    juce::Random rng(28775);

    for (int j = 0; j < 9; ++j)
    {
        // Odd-numbered drops fly right and even-numbered ones fly left.
        const double side = (j % 2 == 1) ? 1.0 : -1.0;
        const double e = rng.nextFloat();
        // Drop j launches at 0.08 + 0.07 j s and lives 0.65 s, so drop 0 flies from 0.08 s to 0.73
        // s.
        const double p = (t - (0.08 + 0.07 * j)) / 0.65;
        if (p <= 0.0 || p >= 1.0)
            continue;
        const double x = (0.18 + 0.3 * e) * b.getWidth() * side + centreX + 2.6 * p * side;
        // Each drop rises by up to 1.2 and ends 3 below the lid's base line.
        const double y = baseY - 1.2 * std::sin(3.1416 * p) + 3.0 * p * p;
        const double big = rng.nextFloat();
        // A drop shrinks by 35% over its flight, and its alpha falls as 1 - p².
        const float radius = (float) ((0.7 + 0.8 * big) * (1.0 - 0.35 * p)) * s;

        auto centre = juce::Point<float>((float) x, (float) y).transformedBy(d);
        const auto circle = juce::Rectangle<float>(2.0f * radius, 2.0f * radius).withCentre(centre);
        const float fade = (float) (1.0 - p * p);
        g.setColour(juce::Colour(0xfff4ecd6).withMultipliedAlpha(fade));
        g.fillEllipse(circle);
        g.setColour(juce::Colour(0xff1c1612).withMultipliedAlpha(0.9f * fade));
        g.drawEllipse(circle, 0.35f * s);
    }
}

PlateLogo::TiltPose PlateLogo::tiltPose(int pose, double time) const
{
    // Poses 0 and 4 turn about the figure's pivot, and poses 1 to 3 move relative to it or to
    // fixed design points. The pose index past 3 selects the last pose.
    const auto p = space.rect(artRect::logoTiltFigurePivot).getPosition();
    switch (pose)
    {
        case 0:
        {
            // Over its first 0.35 s, the figure slides 4 design pixels right and tips up to 14
            // degrees.
            const double e = smooth(juce::jmax(0.0, time / 0.35));
            return { artLayer::logoTiltPoseB, p.x + (float) (4.0 * e), p.y, 14.0 * e };
        }
        case 1:
        {
            // q grows quadratically, so the figure speeds up as it travels. Its path also lifts by
            // up to 6 in the middle while its angle grows from 10 to 40 degrees.
            const double s = juce::jmin(1.0, (time - 0.35) / 0.45), q = s * s;
            return { artLayer::logoTiltPoseC, (float) (p.x + 12.0 + q * (105.8 - p.x - 12.0)),
                     (float) (p.y - 14.0 + q * (583.4 - p.y + 14.0) - 6.0 * std::sin(pi * q)), 10.0 + 30.0 * q };
        }
        case 2:
        {
            const double s = (time - 0.8) / 0.55;
            // The pose rocks with an exponentially decaying swing that starts at 10 degrees.
            return { artLayer::logoTiltPoseD, 102.8f, 574.4f, 10.0 * std::exp(-4.0 * s) * std::cos(4.4 * pi * s) };
        }
        case 3:
        {
            const double s = (time - 1.35) / 0.45;
            return { artLayer::logoTiltPoseE, (float) (s < 0.0 ? 102.8 : 102.8 - 7.0 * smooth(s)), 574.4f, 0.0 };
        }
        default:
        {
            const double u = 2.0 * (time - 1.8);
            // u counts half-seconds from 1.8 s, so the final wobble of up to 8 degrees dies away
            // well within the run's 2.3 s.
            return { artLayer::logoTiltPoseF, p.x, p.y, 8.0 * std::exp(-3.0 * u) * std::sin(6.0 * pi * u) };
        }
    }
}

juce::AffineTransform PlateLogo::tiltMotion(const TiltPose& st) const
{
    // The pose's anchor goes to its pivot, and the pose turns about that.
    const auto anchor = space.rect(juce::String(st.poseName) + "Anchor").getPosition();
    return juce::AffineTransform::translation(st.pivotX - anchor.x, st.pivotY - anchor.y)
        .followedBy(rotationAbout(st.degrees, { st.pivotX, st.pivotY }));
}

void PlateLogo::paintTilt(juce::Graphics& g, float pixelScale, double t, const PlatePlacement& place) const
{
    const auto d = place.transform();
    auto draw = [&](const TiltPose& st, double opacity)
    {
        if (space.layer(st.poseName) == nullptr || opacity <= 0.0)
            return;
        juce::Graphics::ScopedSaveState state(g);
        g.addTransform(d.inverted().followedBy(tiltMotion(st)).followedBy(d));
        g.setOpacity((float) juce::jmin(opacity, 1.0));
        space.drawArt(g, st.poseName, place.toLocal(space.rect(st.poseName)), pixelScale);
    };

    const double starts[5] = { 0.0, 0.35, 0.8, 1.35, 1.8 };
    int current = 0;
    // This finds the latest pose whose start has passed. At t = 1.0 s, current is 2.
    while (current < 4 && t >= starts[current + 1])
        ++current;

    // Each pose fades in over 0.09 s. At t = 0.38 s, k is about 0.33, so pose 1 is drawn at 0.33
    // opacity and pose 0, frozen at 0.35 s, at about 0.67.
    const double k = (t - starts[current]) / 0.09;
    if (current > 0 && k < 1.0)
    {
        // Cross-fade from the previous pose, held in its final state.
        draw(tiltPose(current - 1, starts[current]), 1.0 - k);
        draw(tiltPose(current, t), k);
    }
    else
        draw(tiltPose(current, t), 1.0);
}
