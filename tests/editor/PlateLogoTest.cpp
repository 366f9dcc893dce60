/*
 * Tests plate logos: run lengths per plate, hit testing in design coordinates, run ending and
 * restarting, clicks on a moved plate, and a logo set up on a bare design space. LogoFrames sets a
 * plate's logo to a chosen time with setLogoTime, paints only that logo into a RecordingContext,
 * and checks the recorded images, transforms, opacities, layers and fills. Positions are compared
 * by mapping design points through the plate's toLocal and, for art, into the layer image's own
 * pixel coordinates.
 */
#include "EditorTestSupport.h"

#include "MouseEvents.h"
#include "RecordingContext.h"

#include <cmath>

struct PlateLogos : EditorFixture
{
    // Section 2 is the plate whose logo hit rect, logoTollHit, the click tests use.
    SectionPlate& gate() { return probe().plate(2); }

    // Left click at a design point on a plate.
    void click(SectionPlate& plate, float x, float y, juce::ModifierKeys mods = leftButton)
    {
        // A zero-size design rectangle is mapped so that only its position, now in plate-local
        // pixels, is used.
        const auto local = plate.toLocal({ x, y, 0.0f, 0.0f }).getPosition();
        // The down point equals the position and the event is not a drag, so this is a plain
        // press.
        plate.mouseDown(mouseAt(plate, local, mods, local));
    }
};

TEST_F(PlateLogos, LengthsByKind)
{
    auto p = probe();
    // Sections 0 to 4 in order; each plate's logo kind sets its run length in seconds.
    EXPECT_DOUBLE_EQ(p.plate(0).getLogo().length(), 1.1);
    EXPECT_DOUBLE_EQ(p.plate(1).getLogo().length(), 0.75);
    EXPECT_DOUBLE_EQ(p.plate(2).getLogo().length(), 1.4);
    EXPECT_DOUBLE_EQ(p.plate(3).getLogo().length(), 2.3);
    EXPECT_DOUBLE_EQ(p.plate(4).getLogo().length(), 1.25);
}

TEST_F(PlateLogos, HitRectIncludesLeftAndTopEdgesOnly)
{
    // logoTollHit: (495.95, 383, 78, 65) on the gate plate at home.
    click(gate(), 495.95f + 78.0f, 400.0f); // right edge: outside
    EXPECT_FALSE(gate().getLogo().running());
    click(gate(), 500.0f, 383.0f + 65.0f); // bottom edge: outside
    EXPECT_FALSE(gate().getLogo().running());
    // A right-button press inside the rect does not start a run.
    click(gate(), 500.0f, 400.0f, juce::ModifierKeys::rightButtonModifier);
    EXPECT_FALSE(gate().getLogo().running());
    click(gate(), 496.0f, 383.0f); // top edge: inside
    EXPECT_TRUE(gate().getLogo().running());
}

TEST_F(PlateLogos, RunEndsAfterItsLength)
{
    click(gate(), 520.0f, 400.0f);
    ASSERT_TRUE(gate().getLogo().running());
    // Read just after the click, so it is at or slightly after the real start: start + 1.0 is
    // still inside the 1.4 s run and start + 1.5 is past it.
    const double start = juce::Time::getMillisecondCounterHiRes() * 0.001;
    EXPECT_TRUE(gate().logoTick(start + 1.0));
    EXPECT_FALSE(gate().logoTick(start + 1.5));
    EXPECT_FALSE(gate().getLogo().running());
}

TEST_F(PlateLogos, ClickFollowsAMovedPlate)
{
    // Move the gate to the top: its hit rect moves up with it.
    editor->getRack().moveSectionTo(2, 0);
    for (int i = 1; i <= 60; ++i)
        probe().step(1000.0 + 33.0 * i);
    ASSERT_FLOAT_EQ(gate().getCurrentY(), 200.0f);
    // The arm is now drawn 175 design px higher on screen; a click there hits.
    const auto onScreen = editor->toScreen({ 520.0f, 400.0f - 175.0f, 0.0f, 0.0f }).getPosition();
    const auto local = onScreen - gate().getPosition().toFloat();
    gate().mouseDown(mouseAt(gate(), local, leftButton, local));
    EXPECT_TRUE(gate().getLogo().running());
}

namespace
{
// A design space with the hit rect only and no art: enough for a logo on its own.
struct BareDesignSpace : DesignSpace
{
    // Only "hit" has a rectangle and nothing has art, so a logo can be set up and run with no
    // plate or skin.
    juce::Rectangle<float> rect(const juce::String& name) const override
    {
        return name == "hit" ? juce::Rectangle<float>(10.0f, 20.0f, 30.0f, 40.0f) : juce::Rectangle<float>();
    }
    bool hasRect(const juce::String& name) const override { return name == "hit"; }
    const vy::ArtImage* layer(const juce::String&) const override { return nullptr; }
    void drawLayer(juce::Graphics&, const juce::String&, juce::Rectangle<float>, juce::AffineTransform,
                   float) const override
    {
    }
    tarnwick::DesignMap designMap() const override { return {}; }
    juce::Rectangle<float> toScreen(juce::Rectangle<float> d) const override { return d; }
    juce::Rectangle<int> toScreenInt(juce::Rectangle<float> d) const override { return d.getSmallestIntegerContainer(); }
    void repaintDesign(juce::Rectangle<float>, float) override {}
    void repaintScreen(juce::Rectangle<int>) override {}
    bool clipMeets(juce::Graphics&, juce::Rectangle<float>) const override { return true; }
    float pixelScale(juce::Graphics&) const override { return 1.0f; }
};
} // namespace

TEST(PlateLogoAlone, RunsOnceAtATimeForItsLengthWithNoPlate)
{
    BareDesignSpace space;
    PlateLogo logo(space);
    // Before setUp the logo has nothing to run: start refuses and the length is zero.
    EXPECT_FALSE(logo.start(5.0)); // no emblem: no run
    EXPECT_DOUBLE_EQ(logo.length(), 0.0);

    logo.setUp(PlateLogo::Kind::tollArm, "hit", { "arm" });
    EXPECT_EQ(logo.getHit(), juce::Rectangle<float>(10.0f, 20.0f, 30.0f, 40.0f));
    ASSERT_TRUE(logo.start(10.0));
    // A second start while running returns false and leaves the start at 10.0.
    EXPECT_FALSE(logo.start(10.5)); // a run on keeps its start
    EXPECT_DOUBLE_EQ(logo.getStart(), 10.0);
    // The toll arm runs 1.4 s: 11.39 is 1.39 s in and still running, and 11.41 is past the end.
    EXPECT_TRUE(logo.tick(11.39));
    EXPECT_FALSE(logo.tick(11.41));
    EXPECT_FALSE(logo.running());
    // Once the run has ended, a new start is accepted.
    EXPECT_TRUE(logo.start(12.0));
}

TEST_F(PlateLogos, ViceTurnProfile)
{
    // The vice turn is zero before the run, 10 at 0.06 s, 40 at 0.12 s, settles back to 40 by 0.5
    // s, is 20 at 0.75 s and is back to zero at 1.0 s.
    EXPECT_DOUBLE_EQ(PlateLogo::viceTurn(-0.1), 0.0);
    EXPECT_DOUBLE_EQ(PlateLogo::viceTurn(0.06), 10.0);
    EXPECT_NEAR(PlateLogo::viceTurn(0.12), 40.0, 1e-9);
    EXPECT_NEAR(PlateLogo::viceTurn(0.5), 40.0, 1e-2); // the judder has died away
    EXPECT_NEAR(PlateLogo::viceTurn(0.75), 20.0, 1e-9);
    EXPECT_DOUBLE_EQ(PlateLogo::viceTurn(1.0), 0.0);
}

TEST_F(PlateLogos, RunningLogosPaint)
{
    for (int s = 0; s < 5; ++s)
        probe().plate(s).mouseDown(mouseAt(probe().plate(s), {}, leftButton, {})); // misses: nothing starts
    // Design points inside the eq and comp plates' hit rects start both of those logos.
    click(probe().plate(3), 80.0f, 500.0f);
    click(probe().plate(4), 180.0f, 630.0f);
    EXPECT_TRUE(probe().plate(3).getLogo().running());
    EXPECT_TRUE(probe().plate(4).getLogo().running());
    const auto image = render(); // draws every running logo without art: nothing may fail
    EXPECT_EQ(image.getWidth(), 634);
}

TEST_F(PlateLogos, BellShowsItsPressedArtExactlyWhileHeld)
{
    auto& eq = probe().plate(3);
    auto& bell = probe().loBell();
    // The pressed-art rect is made plate-local, rounded out to whole pixels, then shifted by the
    // plate's position into the editor image's coordinates that render() produces at scale 1.
    const auto down = eq.toLocal(editor->rect("loBellDown")).getSmallestIntegerContainer() + eq.getPosition();
    auto differing = [&](const juce::Image& a, const juce::Image& b)
    {
        int n = 0;
        for (int y = down.getY(); y < down.getBottom(); ++y)
            for (int x = down.getX(); x < down.getRight(); ++x)
                n += a.getPixelAt(x, y) != b.getPixelAt(x, y) ? 1 : 0;
        return n;
    };
    const auto up = render();
    bell.setState(juce::Button::buttonDown);
    const auto held = render();
    bell.setState(juce::Button::buttonNormal);
    const auto released = render();
    // Holding must change over 100 pixels, and releasing must restore every pixel.
    EXPECT_GT(differing(up, held), 100);
    EXPECT_EQ(differing(up, released), 0);
}

TEST_F(PlateLogos, ASecondClickDuringTheRunKeepsItsStartAndOneAfterItStartsAgain)
{
    click(gate(), 520.0f, 400.0f);
    const double start = probe().logoStart(2);
    ASSERT_GE(start, 0.0);
    // Sleeping 2 ms makes any restart carry a visibly later start, so equality on the next line
    // proves the start was kept.
    juce::Thread::sleep(2);
    click(gate(), 520.0f, 400.0f);
    EXPECT_EQ(probe().logoStart(2), start);
    // start + 1.5 is past the 1.4 s run, so this tick ends it and the next click starts a fresh
    // run.
    EXPECT_FALSE(gate().logoTick(start + 1.5));
    click(gate(), 520.0f, 400.0f);
    EXPECT_GT(probe().logoStart(2), start);
}

// What a plate's logo draws t seconds into its run, recorded draw by draw.
struct LogoFrames : PlateLogos
{
    RecordingContext frame(int section, double t)
    {
        // Each frame uses a new recorder, so only this logo's draws are in it.
        RecordingContext rec;
        probe().setLogoTime(section, t);
        juce::Graphics g(rec);
        probe().paintLogo(section, g);
        return rec;
    }

    // The layer's image at scale 1, the one painting at scale 1 draws, so images can be compared
    // by equality.
    const juce::Image& art(const char* name) const { return editor->layer(name)->forScale(1.0f); }

    // The point of a layer's image that shows the design point p when the
    // layer is drawn unmoved at its rect.
    juce::Point<float> imagePointOf(SectionPlate& plate, const char* layer, juce::Point<float> p) const
    {
        // Maps the design point through the layer's placed rect into the image's pixels in
        // proportion: a point halfway across the rect lands halfway across the image.
        const auto placed = plate.toLocal(editor->rect(layer));
        const auto at = plate.toLocal({ p.x, p.y, 0.0f, 0.0f }).getPosition();
        const auto& image = art(layer);
        return { (at.x - placed.getX()) * (float) image.getWidth() / placed.getWidth(),
                 (at.y - placed.getY()) * (float) image.getHeight() / placed.getHeight() };
    }

    // The rotation angle of a rotate-and-translate transform in degrees, read from its first
    // column.
    static double degrees(const juce::AffineTransform& t) { return std::atan2(t.mat10, t.mat00) * 180.0 / juce::MathConstants<double>::pi; }
};

TEST_F(LogoFrames, TheTollArmRestsRaisedOnItsBaseAndTurnsAboutItsShiftedPivot)
{
    const auto rest = editor->rect("logoTollArmRest").getPosition();
    ASSERT_FLOAT_EQ(rest.y, -10.3f);

    // A negative time stops the logo, so this is the resting frame: base then arm.
    const auto still = frame(2, -1.0);
    ASSERT_EQ(still.images.size(), 2u);
    EXPECT_TRUE(still.images[0].image == art("logoTollArmBase"));
    EXPECT_TRUE(still.images[1].image == art("logoTollArm"));
    const auto armTopLeft = gate().toLocal(editor->rect("logoTollArm")).getPosition();
    const auto drawnAt = juce::Point<float>().transformedBy(still.images[1].transform);
    // The arm is drawn offset by the rest value, 0 in x and -10.3 in y.
    EXPECT_NEAR(drawnAt.x, armTopLeft.x + rest.x, 1e-3);
    EXPECT_NEAR(drawnAt.y, armTopLeft.y - 10.3f, 1e-3);

    // Held fully up between 0.5 and 0.8 s: 16.5 degrees about the pivot, which
    // sits where the raised arm has it.
    const auto up = frame(2, 0.65);
    ASSERT_EQ(up.images.size(), 2u);
    const auto& arm = up.images[1];
    EXPECT_NEAR(degrees(arm.transform), 16.5, 1e-3);
    const auto pivot = editor->rect("logoTollArmPivot").getPosition() + rest;
    // Subtracting the rest gives the pivot's place on the unraised arm art, and the drawn
    // transform must carry it to the raised pivot on the plate.
    const auto pivotOnArt = imagePointOf(gate(), "logoTollArm", pivot - rest);
    const auto pivotShown = pivotOnArt.transformedBy(arm.transform);
    const auto pivotLocal = gate().toLocal({ pivot.x, pivot.y, 0.0f, 0.0f }).getPosition();
    EXPECT_NEAR(pivotShown.x, pivotLocal.x, 1e-2);
    EXPECT_NEAR(pivotShown.y, pivotLocal.y, 1e-2);
}

TEST_F(LogoFrames, TheTiltFigureCrossFadesFromPoseBIntoPoseC)
{
    // 0.4 s: pose B in its final state at 4/9 under pose C at 5/9.
    const auto rec = frame(3, 0.4);
    // Three images in order: the figure beneath, then pose B, then pose C on top.
    ASSERT_EQ(rec.images.size(), 3u);
    EXPECT_TRUE(rec.images[0].image == art("logoTiltFigureUnder"));
    EXPECT_TRUE(rec.images[1].image == art("logoTiltPoseB"));
    EXPECT_TRUE(rec.images[2].image == art("logoTiltPoseC"));
    EXPECT_NEAR(rec.images[1].opacity, 4.0 / 9.0, 0.03); // the clock moves on while the test paints
    EXPECT_NEAR(rec.images[2].opacity, 5.0 / 9.0, 0.03);

    auto& eq = probe().plate(3);
    const auto p = editor->rect("logoTiltFigurePivot").getPosition();
    const auto anchor = editor->rect("logoTiltPoseBAnchor").getPosition();
    // Pose B's anchor must land 4 design px right of the figure's pivot, with the pose turned 14
    // degrees.
    const auto shown = imagePointOf(eq, "logoTiltPoseB", anchor).transformedBy(rec.images[1].transform);
    const auto expected = eq.toLocal({ p.x + 4.0f, p.y, 0.0f, 0.0f }).getPosition();
    EXPECT_NEAR(shown.x, expected.x, 1e-2);
    EXPECT_NEAR(shown.y, expected.y, 1e-2);
    EXPECT_NEAR(degrees(rec.images[1].transform), 14.0, 1e-3);
}

TEST_F(LogoFrames, TheViceFadesIntoThePlateArtOverItsLastThirdOfASecond)
{
    // 0.9 s: drawn whole: three covers, 48 body strips, handle, knob and hub.
    const auto whole = frame(4, 0.9);
    // With the vice drawn whole, no transparency layer is opened.
    EXPECT_TRUE(whole.layers.empty());
    // 54 images: 3 covers, 48 body strips, and the handle, knob and hub.
    EXPECT_EQ(whole.images.size(), 54u);

    const auto half = frame(4, 1.1); // 1 - smooth(0.5)
    // During the fade the vice is drawn inside one transparency layer whose opacity is recorded.
    ASSERT_EQ(half.layers.size(), 1u);
    EXPECT_NEAR(half.layers[0], 0.5f, 0.02f);
    EXPECT_EQ(half.images.size(), 54u);
    // Depth 1 shows the images are drawn inside that layer.
    EXPECT_EQ(half.images.front().layerDepth, 1);

    // 1.26 s is past the 1.25 s run, so nothing is drawn.
    const auto gone = frame(4, 1.26);
    EXPECT_TRUE(gone.images.empty());
    EXPECT_TRUE(gone.layers.empty());
}

struct DropletCase
{
    double t;
    size_t shown;
};

// Combines the frame helpers with a parameter, so each case gets a fresh editor.
class PotDroplets : public LogoFrames, public ::testing::WithParamInterface<DropletCase>
{
};

TEST_P(PotDroplets, AreThrownEvery70msAndFlyFor650ms)
{
    const auto rec = frame(0, GetParam().t);
    size_t drops = 0;
    for (const auto& f : rec.fills)
        drops += f.colour.withAlpha((juce::uint8) 255) == juce::Colour(0xfff4ecd6) ? 1 : 0;
    EXPECT_EQ(drops, GetParam().shown);
}

// Droplet j flies from 0.08 + 0.07 j s for 0.65 s.
INSTANTIATE_TEST_SUITE_P(Times, PotDroplets,
                         ::testing::Values(DropletCase { 0.05, 0 }, DropletCase { 0.10, 1 }, DropletCase { 0.70, 9 },
                                           DropletCase { 0.75, 8 }, DropletCase { 1.05, 4 }),
                         [](const auto& info) { return "at" + std::to_string(juce::roundToInt(info.param.t * 1000.0)) + "ms"; });
