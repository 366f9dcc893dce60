// The drive stages' transfer curves and their antiderivatives.

#include <gtest/gtest.h>

#include "cstrip/DriveCurves.h"

#include <cmath>
#include <functional>
#include <string>

namespace
{
using namespace cstrip::curves;
using Fn = std::function<double(double)>;

// Central difference, good to about 1e-9 for these smooth pieces.
double derivative(const Fn& f, double z)
{
    const double h = 1e-6;
    return (f(z + h) - f(z - h)) / (2.0 * h);
}

constexpr double dip = 0.0337; // stage 3's dip width at full amount

struct AntiCase
{
    std::string name;
    Fn curve;
    Fn anti;
};

const AntiCase antiCases[] = {
    { "biasedTanh", biasedTanh, biasedTanhAnti },
    { "softClip", softClip, softClipAnti1 },
    { "softClipAnti1", softClipAnti1, softClipAnti2 },
    { "clipper", [](double z) { return ClipShape(0.6, 0.45).curve(z); },
      [](double z) { return ClipShape(0.6, 0.45).anti(z); } },
    { "lowClipper", [](double z) { return ClipShape(0.3, 0.4).curve(z); },
      [](double z) { return ClipShape(0.3, 0.4).anti(z); } },
    { "clipperWithDip", [](double z) { return ClipShape(0.6, 0.45).curve(z) - dip * std::tanh(z / dip); },
      [](double z) { return ClipShape(0.6, 0.45).anti(z) - dipAnti(z, dip, 1.0 / dip); } },
};

class Antiderivative : public ::testing::TestWithParam<AntiCase>
{
};

TEST_P(Antiderivative, DifferentiatesToItsCurveEverywhere)
{
    const auto& c = GetParam();
    // Points in every piece of every curve, both signs, and far out.
    for (const double z : { -30.0, -3.0, -1.95, -1.2, -0.8, -0.5, -0.3, -0.1, -0.04, -0.01, 0.0, 0.01, 0.04,
                            0.08, 0.15, 0.3, 0.5, 0.7, 0.9, 1.5, 1.89, 2.5, 30.0 })
        EXPECT_NEAR(derivative(c.anti, z), c.curve(z), 2e-8 * std::fmax(1.0, std::abs(z))) << c.name << " at " << z;
}

INSTANTIATE_TEST_SUITE_P(DriveCurves, Antiderivative, ::testing::ValuesIn(antiCases),
                         [](const auto& info) { return info.param.name; });

TEST(DriveCurves, CurvesPassThroughZeroExactly)
{
    EXPECT_EQ(tanhBias, std::tanh(0.2));
    EXPECT_EQ(biasedTanh(0.0), 0.0);
    EXPECT_EQ(softClip(0.0), 0.0);
    EXPECT_EQ(ClipShape(0.6, 0.45).curve(0.0), 0.0);
    // Slope of the biased tanh at zero: what stage 1's output gain divides out.
    EXPECT_NEAR(derivative(biasedTanh, 0.0), 0.9610429829661166, 1e-9);
}

TEST(DriveCurves, LnCoshHoldsFarOut)
{
    EXPECT_NEAR(lnCosh(0.5), std::log(std::cosh(0.5)), 1e-16);
    EXPECT_NEAR(lnCosh(-3.0), std::log(std::cosh(3.0)), 1e-15);
    EXPECT_EQ(lnCosh(19.99), 19.99 + std::log1p(std::exp(-2.0 * 19.99)) - ln2);
    EXPECT_EQ(lnCosh(20.5), 20.5 + std::log1p(std::exp(-41.0)) - ln2);
    EXPECT_EQ(lnCosh(1000.0), 1000.0 - ln2);
}

TEST(DriveCurves, SoftClipKneeJoinsBothLinesSmoothly)
{
    EXPECT_EQ(kneeLow, 0.09999999999999998);
    EXPECT_EQ(softClip(kneeLow), kneeLow);
    EXPECT_EQ(softClip(1.9), 1.0);
    EXPECT_EQ(softClip(-7.0), -1.0);
    EXPECT_NEAR(softClip(1.9 - 1e-12), 1.0, 1e-12);
    EXPECT_NEAR(derivative(softClip, 1.9 - 1e-5), 0.0, 1e-4);
    EXPECT_NEAR(derivative(softClip, 0.1 + 1e-5), 1.0, 1e-4);

    // The antiderivatives meet their outer pieces.
    for (const double edge : { kneeLow, 1.9 })
    {
        EXPECT_NEAR(softClipAnti1(edge - 1e-12), softClipAnti1(edge + 1e-12), 1e-11) << edge;
        EXPECT_NEAR(softClipAnti2(edge - 1e-12), softClipAnti2(edge + 1e-12), 1e-11) << edge;
        EXPECT_NEAR(softClipAnti2(-edge - 1e-12), softClipAnti2(-edge + 1e-12), 1e-11) << edge;
    }
    EXPECT_NEAR(softClipAnti1(1.9 - 1e-15), softClipF1High, 1e-12);
    EXPECT_NEAR(softClipAnti2(1.9 - 1e-15), softClipF2High, 1e-12);
}

TEST(DriveCurves, ClipperSaturatesAtEachCeiling)
{
    const ClipShape shape(0.6, 0.45);
    EXPECT_DOUBLE_EQ(shape.knee, 0.405);
    EXPECT_EQ(shape.curve(0.6 + 0.405), 0.6);
    EXPECT_EQ(shape.curve(3.0), 0.6);
    EXPECT_EQ(shape.curve(-(0.45 + 0.405)), -0.45);
    EXPECT_EQ(shape.curve(-3.0), -0.45);
    EXPECT_EQ(shape.curve(0.195), 0.195);   // linear up to p - k
    EXPECT_EQ(shape.curve(-0.044), -0.044); // and to -(q - k)

    // Value and slope are continuous at all four knee edges.
    for (const double edge : { 0.6 - 0.405, 0.6 + 0.405, -(0.45 - 0.405), -(0.45 + 0.405) })
    {
        const double e = 1e-9;
        EXPECT_NEAR(shape.curve(edge - e), shape.curve(edge + e), 3e-9) << edge;
        EXPECT_NEAR((shape.curve(edge - e) - shape.curve(edge - 2 * e)) / e,
                    (shape.curve(edge + 2 * e) - shape.curve(edge + e)) / e, 1e-5)
            << edge;
        EXPECT_NEAR(shape.anti(edge - e), shape.anti(edge + e), 3e-9) << edge;
    }

    // Lower ceilings (a high envelope) shrink the knee with them.
    const ClipShape low(0.4, 0.3);
    EXPECT_EQ(low.curve(2.0), 0.4);
    EXPECT_EQ(low.curve(-2.0), -0.3);
}

TEST(DriveCurves, DipFlattensTheClipperAroundZero)
{
    const ClipShape shape(0.6, 0.45);
    const auto withDip = [&](double z) { return shape.curve(z) - dip * std::tanh(z / dip); };
    EXPECT_NEAR(derivative(withDip, 0.0), 0.0, 1e-6);
    // Away from zero the dip is a step of d towards zero.
    EXPECT_NEAR(withDip(0.15), 0.15 - dip, 1e-5);
    EXPECT_NEAR(withDip(-0.15), shape.curve(-0.15) + dip, 1e-5);
}

} // namespace
