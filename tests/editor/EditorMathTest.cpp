/*
 * Unit tests for the editor's math helpers, each called directly with fixed inputs and no editor
 * or processor. They cover the codec between an order index and a five-section permutation, and
 * the design-to-screen map with its half-to-even rounding. They also cover the VU and
 * gain-reduction needle targets, the VU spring, the rule choosing the animation interval, the
 * clamped tick step, and the choice of drop slot while dragging plates.
 */
#include <gtest/gtest.h>

#include "cstrip/Order.h"
#include "editor/EditorMath.h"

using namespace tarnwick;

// Every row of the processor's table must decode from its index and encode back to it, so the
// codec and the table agree both ways.
TEST(OrderCodec, MatchesTheProcessorsTable)
{
    for (int index = 0; index < cstrip::numOrders; ++index)
    {
        const auto order = decodeOrder(index);
        for (int pos = 0; pos < 5; ++pos)
            EXPECT_EQ(order[(size_t) pos], cstrip::orderTable[index][pos]) << index;
        EXPECT_EQ(encodeOrder(order), index);
    }
}

// Negative indices clamp to the identity order, and 119 and 500 both give the reversed order.
TEST(OrderCodec, ClampsOutOfRangeIndices)
{
    EXPECT_EQ(decodeOrder(-3), (Order { 0, 1, 2, 3, 4 }));
    EXPECT_EQ(decodeOrder(119), (Order { 4, 3, 2, 1, 0 }));
    EXPECT_EQ(decodeOrder(500), (Order { 4, 3, 2, 1, 0 }));
}

// With origin x 10 and scale 1.5, x 100 becomes 10 + 150 = 160 and y 200 becomes 300. Sizes become
// 15 and 30, and toDesignY(300) maps back to 200.
TEST(DesignMap, MapsRectsBothWays)
{
    const DesignMap map { { 10, 0, 951, 1260 }, 1.5f };
    EXPECT_EQ(map.toScreen({ 100, 200, 10, 20 }), juce::Rectangle<float>(160, 300, 15, 30));
    EXPECT_EQ(map.toScreenInt({ 100, 200, 10, 20 }), juce::Rectangle<int>(160, 300, 15, 30));
    EXPECT_FLOAT_EQ(map.toDesignY(300), 200.0f);
}

TEST(DesignMap, RoundsEdgesHalfToEven)
{
    const DesignMap map { { 0, 0, 634, 840 }, 1.0f };
    // Left 0.5 -> 0, right 2.5 -> 2, top 1.5 -> 2, bottom 3.5 -> 4.
    EXPECT_EQ(map.toScreenInt({ 0.5f, 1.5f, 2.0f, 2.0f }), juce::Rectangle<int>(0, 2, 2, 2));
}

// A margin of 2 takes the left edge 10.2 - 2 = 8.2 down to 8 and the right edge 11.2 + 2 = 13.2 up
// to 14, giving width 6; the top and bottom work the same way.
TEST(DesignMap, RepaintAreaEnclosesTheMargin)
{
    const DesignMap map { { 0, 0, 634, 840 }, 1.0f };
    EXPECT_EQ(map.enclosing({ 10.2f, 10.2f, 1.0f, 1.0f }, 2.0f), juce::Rectangle<int>(8, 8, 6, 6));
}

TEST(RoundHalfEven, TiesGoToEven)
{
    EXPECT_EQ(roundHalfEven(0.5f), 0);
    EXPECT_EQ(roundHalfEven(1.5f), 2);
    EXPECT_EQ(roundHalfEven(2.5f), 2);
    EXPECT_EQ(roundHalfEven(-0.5f), 0);
    EXPECT_EQ(roundHalfEven(2.4999f), 2);
}

namespace
{
// Angles by calibration role, as CalibrationPoints uses them: rest, the -20 mark, the 0 mark and
// the +3 mark.
constexpr float vuAngles[4] = { -72.7f, -68.7f, 36.6f, 70.9f };

// Runs 200 spring steps of 0.033 s from rest and returns where the needle ends.
float settle(float target)
{
    float angle = vuAngles[0], velocity = 0.0f;
    for (int i = 0; i < 200; ++i)
        vuSpring(angle, velocity, target, 0.033f);
    return angle;
}
} // namespace

// Silence, a stale reading and a vanishing mean square all give the same target, a tiny fraction
// of the way from rest toward the -20 mark.
TEST(VuNeedle, SilenceRestsJustAboveRest)
{
    const float expected = vuAngles[0] + (vuAngles[1] - vuAngles[0]) * 7.943284e-5f;
    EXPECT_FLOAT_EQ(vuTarget(0.0f, true, false, vuAngles), expected);
    EXPECT_FLOAT_EQ(vuTarget(0.5f, false, false, vuAngles), expected); // stale
    EXPECT_FLOAT_EQ(vuTarget(1.0e-13f, true, false, vuAngles), expected);
}

TEST(VuNeedle, CalibrationPoints)
{
    // Inputs are mean squares, 10^(dB/10). -18 dB lands on the 0 mark, so the meter reads dB + 18.
    // -12 dB is +6 and -8 dB is +10, and both give the capped angle.
    const float minus18 = std::pow(10.0f, -18.0f / 10.0f); // mean square of -18 dB RMS
    EXPECT_NEAR(vuTarget(minus18, true, false, vuAngles), vuAngles[2], 1.0e-3f);
    const float minus38 = std::pow(10.0f, -38.0f / 10.0f); // -20 on the meter
    EXPECT_NEAR(vuTarget(minus38, true, false, vuAngles), vuAngles[1], 1.0e-3f);
    const float minus15 = std::pow(10.0f, -15.0f / 10.0f); // +3 on the meter
    EXPECT_NEAR(vuTarget(minus15, true, false, vuAngles), vuAngles[3], 1.0e-3f);
    // +10 dB reads like the +6 dB cap: factor 2.4125376 past the 0 mark.
    const float capped = vuAngles[2] + (vuAngles[3] - vuAngles[2]) * 2.4125376f;
    EXPECT_NEAR(vuTarget(std::pow(10.0f, -8.0f / 10.0f), true, false, vuAngles), capped, 1.0e-3f);
    EXPECT_NEAR(vuTarget(std::pow(10.0f, -12.0f / 10.0f), true, false, vuAngles), capped, 1.0e-3f);
}

TEST(VuNeedle, StageThreePinsPastTheScale)
{
    // In stage three the target sits 9 past the +3 angle, whatever the level.
    EXPECT_FLOAT_EQ(vuTarget(0.0f, false, true, vuAngles), vuAngles[3] + 9.0f);
}

TEST(VuNeedle, SpringSettlesWithoutOvershoot)
{
    // Tracks the highest angle reached, so any overshoot past the 0 mark beyond 0.01 fails.
    float angle = vuAngles[0], velocity = 0.0f, peak = angle;
    for (int i = 0; i < 100; ++i)
    {
        vuSpring(angle, velocity, vuAngles[2], 0.016f);
        peak = std::max(peak, angle);
    }
    EXPECT_NEAR(angle, vuAngles[2], 0.01f);
    EXPECT_LE(peak, vuAngles[2] + 0.01f); // critically damped
    EXPECT_NEAR(settle(10.0f), 10.0f, 1.0e-3f);
}

TEST(VuNeedle, SubStepsAddUpToTheTimeStep)
{
    // 0.005 s = 2 ms + 2 ms + 1 ms.
    float a = 0.0f, v = 0.0f;
    vuSpring(a, v, 10.0f, 0.005f);
    float b = 0.0f, w = 0.0f;
    // The reference loop updates velocity first and then moves the angle by the new velocity.
    // Stiffness is 488.41 and damping 44.2; 44.2² = 1953.64 = 4 × 488.41, the critical-damping
    // condition. vuSpring must split 0.005 s into the same 2, 2 and 1 ms sub-steps to match bit
    // for bit.
    for (float h : { 0.002f, 0.002f, 0.001f })
    {
        w += ((10.0f - b) * 488.41f - w * 44.2f) * h;
        b += w * h;
    }
    EXPECT_FLOAT_EQ(a, b);
    EXPECT_FLOAT_EQ(v, w);
}

TEST(GrNeedle, TargetFollowsReduction)
{
    const float rest = -71.8f, full = 71.6f;
    // -5 dB lands half-way between rest and full, -30 dB clamps at full, and a positive value
    // stays at rest. Either flag false also gives rest.
    EXPECT_FLOAT_EQ(grTarget(rest, full, true, true, -5.0f), rest + (full - rest) * 0.5f);
    EXPECT_FLOAT_EQ(grTarget(rest, full, true, true, -30.0f), full);
    EXPECT_FLOAT_EQ(grTarget(rest, full, true, true, 1.0f), rest);
    EXPECT_FLOAT_EQ(grTarget(rest, full, false, true, -10.0f), rest);
    EXPECT_FLOAT_EQ(grTarget(rest, full, true, false, -10.0f), rest);
}

// Inputs to chooseInterval and the interval in milliseconds it must return.
struct IntervalCase
{
    bool showing, alien, logo, busy;
    int ms;
};

class Interval : public ::testing::TestWithParam<IntervalCase>
{
};

TEST_P(Interval, FollowsWhatMoves)
{
    const auto& c = GetParam();
    EXPECT_EQ(chooseInterval(c.showing, c.alien, c.logo, c.busy), c.ms);
}

// Per these cases: not showing gives 500 ms; showing with the alien or a logo moving gives 16 ms;
// busy alone gives 33 ms; showing with nothing else gives 66 ms.
INSTANTIATE_TEST_SUITE_P(Rules, Interval,
                         ::testing::Values(IntervalCase { true, true, false, false, 16 },
                                           IntervalCase { false, true, true, true, 500 },
                                           IntervalCase { false, false, true, true, 500 },
                                           IntervalCase { true, false, true, false, 16 },
                                           IntervalCase { true, false, false, true, 33 },
                                           IntervalCase { true, false, false, false, 66 }));

TEST(TickStep, FirstTickAndClamps)
{
    // A previous time of 0 marks the first tick and yields 1/30 s. Otherwise the step is the
    // difference in seconds, clamped to 0.001–0.1 s, which also covers a clock that stepped back.
    EXPECT_EQ(tickStep(1000.0, 0.0), 1.0f / 30.0f);
    EXPECT_FLOAT_EQ(tickStep(1300.0, 1000.0), 0.1f);
    EXPECT_FLOAT_EQ(tickStep(1000.2, 1000.0), 0.001f);
    EXPECT_FLOAT_EQ(tickStep(900.0, 1000.0), 0.001f); // clock stepped back
    EXPECT_FLOAT_EQ(tickStep(1033.0, 1000.0), 0.033f);
}

TEST(DropSlot, NearestSlotTopWinsTiesGoUp)
{
    // Others stacked from 200: heights 77, 80, 140, 92 give slot tops 200, 277, 357, 497, 589.
    const std::array<float, 4> heights { 77.0f, 80.0f, 140.0f, 92.0f };
    EXPECT_EQ(dropSlot(150.0f, 200.0f, heights), 0);
    // 238.5 is exactly half-way between the tops 200 and 277, so the upper slot wins. 601 lies
    // past the last top (589) and gives slot 4.
    EXPECT_EQ(dropSlot(238.5f, 200.0f, heights), 0); // half-way: the upper slot
    EXPECT_EQ(dropSlot(238.6f, 200.0f, heights), 1);
    EXPECT_EQ(dropSlot(500.0f, 200.0f, heights), 3);
    EXPECT_EQ(dropSlot(601.0f, 200.0f, heights), 4);
}
