/*
 * Drives the editor's animation clock through the probe: step takes a wall-clock time in
 * milliseconds and advances the clock's total. The tests feed meters by storing into the
 * processor's atomics and bumping blockCounter, which marks the values fresh. They then check the
 * clamped step size, meter staleness, lamp and needle ballistics, busy state, lit layers, feeler
 * sway, blink and glance scheduling, and the timer interval.
 */
#include "EditorTestSupport.h"

struct EditorClock : EditorFixture
{
    // Without this before a step, the step counts as a stale tick, and from the seventh such tick
    // the meters fall.
    void newBlock() { processor.blockCounter.fetch_add(1); }
    // Plate 2 is the gate section's plate, which holds the gateLed layer.
    SectionPlate& gate() { return probe().plate(2); }
};

TEST_F(EditorClock, FirstTickStepsOneThirtiethAndStepsAreClamped)
{
    auto p = probe();
    p.step(5000.0);
    // The first step has no earlier time to compare with, so it advances exactly 1/30 s whatever
    // time it is given; the cast makes the float comparison exact.
    EXPECT_EQ((float) p.total(), 1.0f / 30.0f);
    p.step(5300.0); // a stall steps by at most 0.1 s
    EXPECT_NEAR(p.total(), 1.0 / 30.0 + 0.1, 1e-6);
    p.step(5300.2); // and by at least 1 ms
    EXPECT_NEAR(p.total(), 1.0 / 30.0 + 0.1 + 0.001, 1e-6);
}

TEST_F(EditorClock, MetersGoStaleOnTheSeventhUnchangedTick)
{
    auto p = probe();
    // Together with the -3 dB to 0.5 case below, this implies -6 dB lights the lamp fully.
    processor.gateGrDb.store(-6.0f);
    double t = 1000.0;
    // No newBlock is called in this loop, so each step adds one stale tick.
    for (int i = 1; i <= 6; ++i)
    {
        p.step(t += 33.0);
        EXPECT_EQ(p.staleTicks(), i);
    }
    EXPECT_FLOAT_EQ(p.gateLamp(), 1.0f); // still live at the sixth
    p.step(t += 33.0);
    EXPECT_EQ(p.staleTicks(), 7);
    EXPECT_LT(p.gateLamp(), 1.0f); // stale: the lamp falls
    newBlock();
    p.step(t += 33.0);
    EXPECT_EQ(p.staleTicks(), 0);
    EXPECT_FLOAT_EQ(p.gateLamp(), 1.0f);
}

TEST_F(EditorClock, GateLampLightsAtOnceAndDecays)
{
    auto p = probe();
    processor.gateGrDb.store(-3.0f);
    newBlock();
    p.step(1000.0);
    EXPECT_FLOAT_EQ(p.gateLamp(), 0.5f);
    EXPECT_FLOAT_EQ(gate().getLevel(p.layerIndex("gateLed")), 0.5f);

    processor.gateGrDb.store(0.0f);
    newBlock();
    p.step(1033.0);
    // The decay has an 80 ms time constant, so after 33 ms the lamp is 0.5·e^-0.4125, about 0.331.
    EXPECT_NEAR(p.gateLamp(), 0.5f * std::exp(-0.033f / 0.08f), 1e-5f);
    double t = 1033.0;
    for (int i = 0; i < 30; ++i)
    {
        newBlock();
        p.step(t += 33.0);
    }
    // 0.5·e^(-t/0.08) drops below 0.01 after about 0.31 s, roughly ten ticks, well within the 31
    // steps made here.
    EXPECT_EQ(p.gateLamp(), 0.0f); // snapped to 0 below 0.01
}

TEST_F(EditorClock, GainReductionNeedleRisesFastFallsSlow)
{
    auto p = probe();
    const float rest = -71.8f, full = 71.6f;
    proc().set("comp_in", 1.0f);
    processor.compGrDb.store(-5.0f);
    newBlock();
    p.step(1000.0);
    const float target = rest + (full - rest) * 0.5f;
    // The rise has a 20 ms time constant; the target is -0.1 degrees, and the first 1/30 s tick
    // covers about 81% of the 71.7-degree gap, giving about -13.6.
    EXPECT_NEAR(p.grAngle(), rest + (target - rest) * (1.0f - std::exp(-(1.0f / 30.0f) / 0.02f)), 1e-3f);

    processor.compGrDb.store(1.0f);
    newBlock();
    const float before = p.grAngle();
    p.step(1033.0);
    // With no reduction the needle falls back toward rest with a 300 ms time constant, covering
    // about 10% of the gap in 33 ms.
    EXPECT_NEAR(p.grAngle(), before + (rest - before) * (1.0f - std::exp(-0.033f / 0.3f)), 1e-3f);
}

TEST_F(EditorClock, BusyFollowsActivity)
{
    auto p = probe();
    double t = 1000.0;
    // Live meters with the compressor in keep it busy.
    proc().set("comp_in", 1.0f);
    newBlock();
    p.step(t += 33.0);
    EXPECT_TRUE(p.busy());
    // Stale meters, needle at rest, nothing lit: idle.
    for (int i = 0; i < 8; ++i)
        p.step(t += 33.0);
    EXPECT_FALSE(p.busy());
}

TEST_F(EditorClock, StageThreeNeedsTheDriveIn)
{
    auto p = probe();
    // drive_stage counts from zero, so 2 is the third stage.
    proc().set("drive_stage", 2.0f);
    p.step(1000.0);
    EXPECT_FALSE(p.stage3On());
    EXPECT_EQ(p.plate(0).getLevel(p.layerIndex("scorch")), 0.0f);

    proc().set("drive_in", 1.0f);
    p.step(1033.0);
    EXPECT_TRUE(p.stage3On());
    EXPECT_TRUE(p.busy());
    EXPECT_EQ(p.plate(0).getLevel(p.layerIndex("scorch")), 1.0f);
    EXPECT_GT(p.plate(0).getLevel(p.layerIndex("lamp")), 0.0f);
    EXPECT_TRUE(p.glitchOn());

    proc().set("drive_in", 0.0f);
    p.step(1066.0);
    EXPECT_FALSE(p.stage3On());
    EXPECT_EQ(p.plate(0).getLevel(p.layerIndex("scorch")), 0.0f);
    EXPECT_EQ(p.plate(0).getLevel(p.layerIndex("lamp")), 0.0f);
    EXPECT_FALSE(p.glitchOn());
}

TEST_F(EditorClock, LitLayersFollowTheParameters)
{
    auto p = probe();
    proc().set("drive_stage", 1.0f);
    proc().set("drive_in", 1.0f);
    proc().set("eq_lf_bell", 1.0f);
    p.step(1000.0);
    auto& drive = p.plate(0);
    EXPECT_EQ(drive.getLevel(p.layerIndex("stage1")), 0.0f);
    EXPECT_EQ(drive.getLevel(p.layerIndex("stage2")), 1.0f);
    EXPECT_EQ(drive.getLevel(p.layerIndex("stage3")), 0.0f);
    EXPECT_EQ(drive.getLevel(p.layerIndex("driveIn")), 1.0f);
    EXPECT_EQ(p.plate(3).getLevel(p.layerIndex("loBell")), 1.0f);
    EXPECT_EQ(p.plate(4).getLevel(p.layerIndex("auto")), 0.0f);
}

TEST_F(EditorClock, LevelDeadBandAndClamp)
{
    auto& plate = gate();
    const int i = probe().layerIndex("gateLed");
    plate.setLevel(i, 0.5f);
    // A change of 0.003 falls inside the dead band and is ignored.
    plate.setLevel(i, 0.503f);
    EXPECT_FLOAT_EQ(plate.getLevel(i), 0.5f);
    plate.setLevel(i, 0.002f);
    // A level near zero still ends at exactly 0.
    plate.setLevel(i, 0.0f);
    EXPECT_FLOAT_EQ(plate.getLevel(i), 0.0f);
    plate.setLevel(i, 1.2f);
    EXPECT_FLOAT_EQ(plate.getLevel(i), 1.0f);
    plate.setLevel(i, -0.3f);
    EXPECT_FLOAT_EQ(plate.getLevel(i), 0.0f);
    plate.setLevel(99, 1.0f); // out of range: nothing
}

TEST_F(EditorClock, FeelersSwayWithinTheirRange)
{
    auto p = probe();
    double t = 1000.0;
    for (int i = 0; i < 400; ++i)
    {
        // 100 ms is the largest step, so 400 steps bring the total to about 40 s; the bound of 5.8
        // is the sum of the two sway amplitudes, 4.3 and 1.5.
        p.step(t += 100.0);
        ASSERT_LE(std::abs(p.feelerL()), 5.8f);
        ASSERT_LE(std::abs(p.feelerR()), 5.8f);
    }
    const float pp = (float) p.total() * juce::MathConstants<float>::twoPi;
    EXPECT_FLOAT_EQ(p.feelerL(), 4.3f * std::sin(pp / 5.3f) + 1.5f * std::sin(pp / 2.9f + 0.7f));
}

TEST_F(EditorClock, GlanceBeatsABlinkDueOnTheSameTick)
{
    auto p = probe();
    // Both are due in 10 ms, and the first 1/30 s tick passes both of them.
    p.setNextBlink(0.01f);
    p.setNextGlance(0.01f);
    p.step(1000.0);
    EXPECT_TRUE(p.alienRunning());
    EXPECT_GE(p.pose(), p.glanceBase()); // a glance, fading in over 25 ms
    EXPECT_FLOAT_EQ(p.alienFade(), 1.0f); // dt 1/30 > 25 ms: the fade is complete at once
    EXPECT_GE(p.nextBlink(), 1.0f);
    // The glance ends within 1.25 s and the face returns to rest.
    double t = 1000.0;
    // 50 ticks of 33 ms give about 1.65 s, enough for a glance of up to 1.25 s.
    for (int i = 0; i < 50 && p.alienRunning(); ++i)
        p.step(t += 33.0);
    EXPECT_FALSE(p.alienRunning());
    EXPECT_EQ(p.pose(), 0);
}

TEST_F(EditorClock, HiddenEditorRunsSlowly)
{
    editor->updateAnimation();
    EXPECT_EQ(probe().interval(), 500); // never shown on a desktop here
}

TEST_F(EditorClock, BlinkRunsThroughItsFramesAndBack)
{
    auto p = probe();
    const int n = p.blinkFrames();
    if (n != 4)
        GTEST_SKIP() << "the art set has " << n << " blink frames";
    // The glance is pushed 100 s away so that only the blink runs.
    p.setNextGlance(100.0f);
    p.setNextBlink(0.001f);
    std::vector<int> seen;
    double t = 1000.0;
    p.step(t);
    seen.push_back(p.pose());
    int ticks = 0;
    while (p.alienRunning() && ticks < 100)
    {
        p.step(t += 5.0); // 5 ms ticks resolve every frame
        if (seen.back() != p.pose())
            seen.push_back(p.pose());
        EXPECT_FLOAT_EQ(p.alienFade(), 1.0f); // blink frames never cross-fade
        ++ticks;
    }
    EXPECT_EQ(seen, (std::vector<int> { 1, 2, 3, 4, 3, 2, 1, 0 }));
    // The starting tick takes no time off: the blink lasts 0.175 s after it.
    EXPECT_NEAR(0.005 * ticks, 0.175, 0.0051);
}

TEST_F(EditorClock, TwoGlancesFromAFreshBagLookBothWays)
{
    auto p = probe();
    std::vector<int> glances;
    double t = 1000.0;
    // The blink is pushed back again after each glance, so no blink can start between the two
    // glances.
    p.setNextBlink(100.0f);
    for (int g = 0; g < 2; ++g)
    {
        p.setNextGlance(0.001f);
        p.step(t += 33.0);
        ASSERT_TRUE(p.alienRunning());
        glances.push_back(p.pose());
        while (p.alienRunning())
            p.step(t += 33.0);
        p.setNextBlink(100.0f);
    }
    EXPECT_NE(glances[0], glances[1]);
    EXPECT_GE(std::min(glances[0], glances[1]), p.glanceBase());
    // The two glance poses are glanceBase and glanceBase + 1.
    EXPECT_LE(std::max(glances[0], glances[1]), p.glanceBase() + 1);
}
