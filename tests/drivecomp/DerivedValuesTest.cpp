// Derived values (stage gains, compressor curve and time coefficients) are
// recomputed only when their inputs change: a section that went through other
// settings first must end exactly where a fresh one set straight there does.

#include <gtest/gtest.h>

#include "cstrip/CompSection.h"
#include "cstrip/DriveSection.h"
#include "cstrip/InputsKey.h"

#include <cmath>

namespace
{
using cstrip::Params;

// A NaN never compares equal, so a key with a NaN reports a change every time. The stored NaN also
// makes the following return to 1.0 count as a change.
TEST(InputsKey, ReportsTheFirstCallNewInputsAndEveryNaN)
{
    cstrip::InputsKey<2> key;
    EXPECT_TRUE(key.changed({ 1.0, 2.0 }));
    EXPECT_FALSE(key.changed({ 1.0, 2.0 }));
    EXPECT_TRUE(key.changed({ 1.0, 3.0 }));
    EXPECT_FALSE(key.changed({ 1.0, 3.0 }));
    EXPECT_TRUE(key.changed({ std::nan(""), 3.0 }));
    EXPECT_TRUE(key.changed({ std::nan(""), 3.0 }));
    EXPECT_TRUE(key.changed({ 1.0, 3.0 }));
}

Params driveAt(double amount)
{
    // Only the drive section is switched in, so the amount is the one input that varies.
    Params p;
    p.driveIn = true;
    p.drive = amount;
    return p;
}

TEST(DerivedValues, DriveStageGainsFollowTheAmount)
{
    for (const double sampleRate : { 44100.0, 48000.0 })
    {
        cstrip::DriveSection moved, fresh;
        moved.prepare(sampleRate);
        fresh.prepare(sampleRate);
        moved.setTargets(driveAt(80.0), true);
        // The second call at 80 finds nothing changed. Values cached then and not recomputed at 25
        // would show up in the comparison.
        moved.setTargets(driveAt(80.0), true);
        moved.setTargets(driveAt(25.0), true);
        fresh.setTargets(driveAt(25.0), true);
        for (int s = 0; s < cstrip::DriveSection::numStages; ++s)
        {
            // Exact equality is needed: the moved section must compute from the same inputs, not
            // just land close.
            EXPECT_EQ(moved.inGain[s], fresh.inGain[s]) << s;
            EXPECT_EQ(moved.outGain[s], fresh.outGain[s]) << s;
        }
        EXPECT_EQ(moved.dipWidth, fresh.dipWidth);
        EXPECT_EQ(moved.dipInverse, fresh.dipInverse);
    }
}

struct CompChange
{
    const char* what;
    // Changes one compressor input in the copy made from before.
    void (*apply)(Params&);
};

class CompDerivedValues : public ::testing::TestWithParam<CompChange>
{
};

TEST_P(CompDerivedValues, FollowEachInput)
{
    Params before;
    before.compIn = true;
    Params after = before;
    GetParam().apply(after);

    cstrip::CompSection moved, fresh;
    moved.prepare(48000.0);
    fresh.prepare(48000.0);
    moved.setTargets(before, true);
    moved.setTargets(before, true);
    // The last input change must refresh every derived value, not just the ones tied to that
    // input.
    moved.setTargets(after, true);
    fresh.setTargets(after, true);
    EXPECT_EQ(moved.kneeStartPeak, fresh.kneeStartPeak);
    EXPECT_EQ(moved.tableTargetDb, fresh.tableTargetDb);
    EXPECT_EQ(moved.attackCoef, fresh.attackCoef);
    EXPECT_EQ(moved.releaseCoef, fresh.releaseCoef);
}

INSTANTIATE_TEST_SUITE_P(Inputs, CompDerivedValues,
                         ::testing::Values(CompChange { "threshold", [](Params& p) { p.compThr = -35.0; } },
                                           CompChange { "ratio", [](Params& p) { p.compRatio = 8.0; } },
                                           CompChange { "attack", [](Params& p) { p.compAtt = 1.0; } },
                                           CompChange { "release", [](Params& p) { p.compRel = 900.0; } }),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(DerivedValues, CompTimesFollowTheSampleRate)
{
    Params p;
    p.compIn = true;
    cstrip::CompSection moved, fresh;
    moved.prepare(48000.0);
    moved.setTargets(p, true);
    // Only the sample rate changes, with the same params, so the time coefficients must be
    // recomputed from prepare alone.
    moved.prepare(96000.0);
    moved.setTargets(p, true);
    fresh.prepare(96000.0);
    fresh.setTargets(p, true);
    EXPECT_EQ(moved.attackCoef, fresh.attackCoef);
    EXPECT_EQ(moved.releaseCoef, fresh.releaseCoef);
}
} // namespace
