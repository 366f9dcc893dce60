#include "ChainTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace
{

using chaintest::busyParams;
using chaintest::noise;
using chaintest::preparedChain;

cstrip::Params allOnParams()
{
    cstrip::Params p = busyParams();
    p.driveIn = true;
    p.drive = 60.0;
    p.compIn = true;
    p.compAuto = true;
    return p;
}

// Parameter changes by block index, each taken before its block.
using Script = std::vector<std::pair<int, std::function<void(cstrip::Params&)>>>;

// Runs one chain that takes the record every block and one that skips the call
// whenever the record is unchanged and holdsTargets says the call would change
// nothing; both must give the same samples, bit for bit. Returns the skips.
int compareWithSkips(const Script& script, int blocks, int blockSize)
{
    cstrip::Params p = allOnParams();
    cstrip::Chain always = preparedChain(48000.0, p);
    cstrip::Chain skipping = always;

    const auto input = noise(blocks * blockSize * 2, 7);
    std::vector<double> a(input), b(input);
    int phase = 0;
    int skips = 0;
    size_t next = 0;
    for (int block = 0; block < blocks; ++block)
    {
        bool changed = false;
        for (; next < script.size() && script[next].first == block; ++next)
        {
            script[next].second(p);
            changed = true;
        }

        always.setTargets(p, false);
        if (! changed && skipping.holdsTargets(p))
            ++skips;
        else
            skipping.setTargets(p, false);

        const size_t at = static_cast<size_t>(block * blockSize * 2);
        always.process(&a[at], &a[at + static_cast<size_t>(blockSize)], blockSize, phase);
        skipping.process(&b[at], &b[at + static_cast<size_t>(blockSize)], blockSize, phase);
        phase = (phase + blockSize) % cstrip::tickLength;

        for (int i = 0; i < 2 * blockSize; ++i)
            if (a[at + static_cast<size_t>(i)] != b[at + static_cast<size_t>(i)])
            {
                ADD_FAILURE() << "block " << block << " sample " << i << " differs";
                return skips;
            }
    }
    return skips;
}

TEST(HoldsTargets, SkippingUnchangedRecordsAtRestLeavesTheOutputBitExact)
{
    // Requests that arrive during a crossfade wait for a later call; glides,
    // fades in and out and a section going idle all pass while skipping.
    const Script script {
        { 10, [](cstrip::Params& p) { p.driveStage = 2; } },
        { 12, [](cstrip::Params& p) { p.driveStage = 1; } },
        { 80, [](cstrip::Params& p) { p.eqLfBell = true; } },
        { 82, [](cstrip::Params& p) { p.eqLfBell = false; } },
        { 150, [](cstrip::Params& p) { p.hpf = 300.0; p.eqFreq[1] = 900.0; p.drive = 20.0; } },
        { 220, [](cstrip::Params& p) { p.driveIn = false; p.filtIn = false; p.compIn = false; } },
        { 260, [](cstrip::Params& p) { p.lpf = 5000.0; p.compRatio = 8.0; } },
        { 300, [](cstrip::Params& p) { p.driveIn = true; p.filtIn = true; p.gateIn = false; } },
    };
    for (const int blockSize : { 32, 37, 256 })
    {
        SCOPED_TRACE(blockSize);
        const int blocks = 400 * 32 / blockSize;
        EXPECT_GT(compareWithSkips(script, blocks, blockSize), blocks / 4);
    }
}

TEST(HoldsTargets, AStageRequestDuringACrossfadeKeepsTheChainFromResting)
{
    cstrip::Params p = allOnParams();
    cstrip::Chain c = preparedChain(48000.0, p);
    EXPECT_TRUE(c.holdsTargets(p));

    p.driveStage = 2;
    c.setTargets(p, false);
    p.driveStage = 1;
    c.setTargets(p, false);
    std::vector<double> l(2048, 0.1), r(2048, 0.1);
    c.process(l.data(), r.data(), 2048, 0); // longer than the 20 ms crossfade
    EXPECT_EQ(c.drive.stage, 2);
    EXPECT_FALSE(c.holdsTargets(p)); // stage 1 still waits

    c.setTargets(p, false);
    c.process(l.data(), r.data(), 2048, 0);
    c.setTargets(p, false);
    EXPECT_EQ(c.drive.stage, 1);
    EXPECT_TRUE(c.holdsTargets(p));
}

TEST(HoldsTargets, ASectionThatFadedOutToIdleTakesTheNextCall)
{
    cstrip::Params p = allOnParams();
    cstrip::Chain c = preparedChain(48000.0, p);
    p.filtIn = false;
    c.setTargets(p, false);
    std::vector<double> l(1024, 0.1), r(1024, 0.1);
    c.process(l.data(), r.data(), 1024, 0); // past the 10 ms fade
    ASSERT_TRUE(c.filters.isIdle());
    EXPECT_FALSE(c.holdsTargets(p));
    c.setTargets(p, false);
    EXPECT_TRUE(c.holdsTargets(p));
}

} // namespace
