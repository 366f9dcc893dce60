#include <gtest/gtest.h>

#include "ChainTestSupport.h"

#include <cmath>
#include <limits>

using namespace cstrip;

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 256;

struct BadCase
{
    const char* name;
    int section; // a section id, or -1 for all five
    double bad;
    double allowedMs; // one 20 ms fade plus the section's own settling
};

// Only the named section in (or all of them), each with settings that keep it
// busy on the test tone: the drive hard, the filters and equaliser shaping,
// the gate opening and closing, the compressor reducing by about 10 dB.
Params sectionParams(int section)
{
    Params p = chaintest::busyParams();
    p.filtIn = section == filtersId || section < 0;
    p.gateIn = section == gateId || section < 0;
    p.eqIn = section == eqId || section < 0;
    p.driveIn = section == driveId || section < 0;
    p.drive = 70.0;
    p.driveStage = 2;
    p.compIn = section == compId || section < 0;
    p.compThr = -30.0;
    p.compAuto = true;
    return p;
}

class BadInput : public ::testing::TestWithParam<BadCase>
{
};

// A chain fed one NaN or infinite sample (as nothing but the processor's own
// input stage keeps it out) loses at most the rest of that block, then
// starts again clean: its output matches a twin that heard silence in that
// place once the sections' detectors and filters have settled.
TEST_P(BadInput, SectionsStartAgainCleanAfterTheBlockThatCarriedIt)
{
    const auto c = GetParam();
    const Params p = sectionParams(c.section);
    Chain hit = chaintest::preparedChain(rate, p), twin = chaintest::preparedChain(rate, p);

    constexpr int length = 48000, badAt = 24000 + 100;
    std::vector<double> left(length), right(length);
    for (int n = 0; n < length; ++n)
    {
        const double tone = 0.3 * std::sin(2.0 * chaintest::pi * 220.0 * n / rate);
        const bool loud = (n / 4800) % 2 == 0; // 100 ms loud, 100 ms quiet: the gate works
        left[n] = loud ? tone : 0.003 * tone;
        right[n] = -left[n];
    }
    auto hitLeft = left, hitRight = right;
    left[badAt] = right[badAt] = 0.0;
    hitLeft[badAt] = hitRight[badAt] = c.bad;

    int hitPhase = 0, twinPhase = 0;
    chaintest::runBlocks(hit, p, hitLeft.data(), hitRight.data(), length, { block }, hitPhase);
    chaintest::runBlocks(twin, p, left.data(), right.data(), length, { block }, twinPhase);

    const int nextBlock = (badAt / block + 1) * block;
    int settled = nextBlock;
    for (int n = nextBlock; n < length; ++n)
    {
        ASSERT_TRUE(std::isfinite(hitLeft[n]) && std::isfinite(hitRight[n])) << "sample " << n;
        // -40 dB of the loud tone.
        if (std::abs(hitLeft[n] - left[n]) > 0.003 || std::abs(hitRight[n] - right[n]) > 0.003)
            settled = n + 1;
    }
    const double recoveryMs = (settled - nextBlock) * 1000.0 / rate;
    RecordProperty("recovery_ms", std::to_string(recoveryMs));
    std::printf("%s: back to normal %.1f ms after the block\n", c.name, recoveryMs);
    EXPECT_LE(recoveryMs, c.allowedMs);
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Settling after the clean start, measured: drive about 180 ms (the stage-3
// envelope's 300 ms release and the 4 Hz DC blocker), filters and equaliser
// about 4 ms, the gate none; the compressor about 390 ms, as an infinite
// peak drives its reduction to the floor and it releases (150 ms), and the
// automatic makeup measures again from the offset it had.
INSTANTIATE_TEST_SUITE_P(
    Sections, BadInput,
    ::testing::Values(BadCase { "drive", driveId, nan, 20.0 + 200.0 }, BadCase { "drive", driveId, -inf, 20.0 + 200.0 },
                      BadCase { "filters", filtersId, nan, 20.0 }, BadCase { "filters", filtersId, inf, 20.0 },
                      BadCase { "gate", gateId, nan, 20.0 }, BadCase { "gate", gateId, inf, 20.0 },
                      BadCase { "eq", eqId, nan, 20.0 }, BadCase { "eq", eqId, -inf, 20.0 },
                      BadCase { "comp", compId, nan, 20.0 + 400.0 }, BadCase { "comp", compId, inf, 20.0 + 400.0 },
                      BadCase { "all", -1, nan, 20.0 + 400.0 }, BadCase { "all", -1, inf, 20.0 + 400.0 }),
    [](const auto& info) { return std::string(info.param.name) + std::to_string(info.index); });
} // namespace
