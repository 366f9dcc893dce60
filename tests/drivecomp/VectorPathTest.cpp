// The vector paths against the baseline path (the C library one sample at a
// time): kernel by kernel, and through the drive stages and the compressor.
// A path the processor lacks runs the best one below it, down to the
// baseline, which agrees with itself exactly.

#include <gtest/gtest.h>

#include "Measure.h"
#include "cstrip/CompSection.h"
#include "cstrip/DriveSection.h"
#include "cstrip/VectorMath.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

namespace
{
using cstrip::vecmath::Path;

// Restores the start-up path after each test.
struct VectorPath : ::testing::Test
{
    // Each test gets a new fixture object, so this holds the path active when that test began, and
    // TearDown puts it back even after a failed assertion.
    const Path before = cstrip::vecmath::activePath();

    void TearDown() override { cstrip::vecmath::usePath(before); }

    // The path stays switched after fn returns, so each call in a test sets its own path rather
    // than relying on the one before it.
    template <typename Fn>
    static std::vector<double> onPath(Path path, Fn&& fn)
    {
        cstrip::vecmath::usePath(path);
        return fn();
    }
};

// The baseline is left out because every comparison runs against it; where the processor lacks a
// path, usePath falls back as the next test shows, and the comparison then matches the baseline
// against a lower path or itself.
const Path vectorPaths[] = { Path::avx2, Path::avx512 };

TEST_F(VectorPath, AskedPathFallsBackToWhatTheProcessorRuns)
{
    cstrip::vecmath::usePath(Path::avx512);
    EXPECT_EQ(cstrip::vecmath::activePath(), cstrip::vecmath::bestPath());
    cstrip::vecmath::usePath(Path::avx2);
    // The test relies on Path being ordered from baseline up through avx2 to avx512, so std::min
    // picks whichever is lower of the path asked for and the best one available.
    EXPECT_EQ(cstrip::vecmath::activePath(), std::min(Path::avx2, cstrip::vecmath::bestPath()));
    cstrip::vecmath::usePath(Path::baseline);
    EXPECT_EQ(cstrip::vecmath::activePath(), Path::baseline);
}

// Inputs across each function's range, its edges, odd counts for the tails.
struct KernelCase
{
    const char* name;
    void (*const cstrip::vecmath::Kernels::*kernel)(const double*, double*, int) noexcept;
    double from;
    double to;
    // It is scaled by the reference's magnitude in the EXPECT_NEAR bound below.
    double relativeTolerance;
};

const KernelCase kernelCases[] = {
    { "lnCosh", &cstrip::vecmath::Kernels::lnCosh, -60.0, 60.0, 4e-16 },
    { "log10", &cstrip::vecmath::Kernels::log10, 1e-6, 30.0, 4e-16 },
    { "exp", &cstrip::vecmath::Kernels::exp, -80.0, 10.0, 4e-16 },
    // Its smallest values (about 0.02 near zero) keep the log1p term's
    // rounding, hence a wider relative margin.
    { "tanhAnti", &cstrip::vecmath::Kernels::tanhAnti, -60.0, 60.0, 1e-15 },
};

TEST_F(VectorPath, KernelsAgreeWithTheCLibrary)
{
    for (const auto& c : kernelCases)
    {
        SCOPED_TRACE(c.name);
        // 32 fills whole four- and eight-double vectors, while 31 leaves a remainder of 3 or 7,
        // and 1 and 3 never fill a vector at all.
        for (const int n : { 1, 3, 4, 31, 32 })
        {
            std::vector<double> x(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i)
                x[static_cast<size_t>(i)] = c.from + (c.to - c.from) * (i + 0.37) / n;
            const auto run = [&] {
                std::vector<double> y(x.size());
                (cstrip::vecmath::kernels().*c.kernel)(x.data(), y.data(), n);
                return y;
            };
            // The reference is worked out once for each count, and run allocates a fresh y on
            // every call.
            const auto reference = onPath(Path::baseline, run);
            for (const Path path : vectorPaths)
            {
                const auto vector = onPath(path, run);
                // The added 1e-300 keeps the bound above zero where the reference is exactly zero,
                // so only a difference of about that size passes there.
                for (size_t i = 0; i < x.size(); ++i)
                    EXPECT_NEAR(vector[i], reference[i], c.relativeTolerance * std::abs(reference[i]) + 1e-300)
                        << cstrip::vecmath::pathName(path) << " at " << x[i];
            }
        }
    }
}

TEST_F(VectorPath, LnCoshKeepsItsEdges)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Beyond 20 in magnitude, ln cosh x differs from |x| - ln2 by ln(1 + e^-2|x|), about 4e-18 at
    // 20, well inside the 1e-14 margin; 1e-300 gives x²/2, which underflows to 0.
    const double x[] = { 0.0, -0.0, 20.0, std::nextafter(20.0, 30.0), -25.0, inf, -inf, 1e-300 };
    const double expected[] = { 0.0, 0.0, 20.0 - cstrip::curves::ln2, 20.0 - cstrip::curves::ln2,
                                25.0 - cstrip::curves::ln2, inf, inf, 0.0 };
    constexpr int n = static_cast<int>(std::size(x));
    for (const Path path : { Path::baseline, Path::avx2, Path::avx512 })
    {
        cstrip::vecmath::usePath(path);
        double y[n];
        cstrip::vecmath::kernels().lnCosh(x, y, n);
        for (int i = 0; i < n; ++i)
        {
            // Infinities need exact equality, because inf - inf is NaN and EXPECT_NEAR would
            // always fail on it.
            if (std::isinf(expected[i]))
                EXPECT_EQ(y[i], expected[i]) << cstrip::vecmath::pathName(path) << " at " << x[i];
            else
                EXPECT_NEAR(y[i], expected[i], 1e-14) << cstrip::vecmath::pathName(path) << " at " << x[i];
        }
        // NaN is checked on its own with isnan, since NaN compares unequal to every value, itself
        // included.
        double nan = std::nan("");
        double out = 0.0;
        cstrip::vecmath::kernels().lnCosh(&nan, &out, 1);
        EXPECT_TRUE(std::isnan(out));
    }
}

// Quiet, loud and clipping stretches with steps small enough for the
// midpoint forms, in stereo blocks of varying length across the tick grid.
std::vector<double> testInput(int n, std::uint64_t seed)
{
    measure::Noise noise(seed);
    std::vector<double> x(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        // (i / 1500) % 7 steps k through 0 to 6 every 1500 samples, giving -80 + 15k dB; k = 6 is
        // +10 dB, about 3.16 in level, past full scale, and 12000 samples run through the cycle
        // once and start it again.
        const double level = std::pow(10.0, (-80.0 + 90.0 * ((i / 1500) % 7) / 6.0) / 20.0);
        x[static_cast<size_t>(i)] = level * (0.7 * std::sin(2.0 * measure::pi * 180.0 * i / sr) + 0.3 * noise.next(1.0));
    }
    return x;
}

template <typename Section>
std::vector<double> runStereo(Section& section)
{
    const int n = 12000;
    // Different seeds keep the two channels from being identical.
    auto l = testInput(n, 3);
    auto r = testInput(n, 4);
    int phase = 0;
    for (int start = 0, k = 0; start < n; ++k)
    {
        // Block lengths run 1, 38, 75 and so on, between 1 and 300, and the last block is cut to
        // the samples that remain.
        const int m = std::min(n - start, 1 + (k * 37) % 300);
        section.process(l.data() + start, r.data() + start, m, phase);
        // Each block starts at the tick phase where the previous one stopped.
        phase = (phase + m) % cstrip::tickLength;
        start += m;
    }
    // The result is the left channel followed by the right, 24000 values.
    l.insert(l.end(), r.begin(), r.end());
    return l;
}

double largestDifference(const std::vector<double>& a, const std::vector<double>& b)
{
    double d = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        d = std::max(d, std::abs(a[i] - b[i]));
    return d;
}

TEST_F(VectorPath, DriveStagesMatchTheBaseline)
{
    for (int stage = 0; stage < cstrip::DriveSection::numStages; ++stage)
        for (const double amount : { 5.0, 60.0, 100.0 })
        {
            SCOPED_TRACE(testing::Message() << "stage " << stage << ", amount " << amount);
            const auto run = [&] {
                // A new section for each run means nothing carries over from one path's run to the
                // next, and both runs go through the same prepare, setTargets and snapToTargets
                // steps.
                cstrip::DriveSection drive;
                drive.prepare(sr);
                cstrip::Params p;
                p.driveIn = true;
                p.drive = amount;
                p.driveStage = stage;
                drive.setTargets(p, true);
                drive.snapToTargets();
                return runStereo(drive);
            };
            const auto reference = onPath(Path::baseline, run);
            for (const Path path : vectorPaths)
                EXPECT_LE(largestDifference(onPath(path, run), reference), 1e-9) << cstrip::vecmath::pathName(path);
        }
}

TEST_F(VectorPath, CompressorMatchesTheBaseline)
{
    for (const bool autoMakeup : { false, true })
    {
        SCOPED_TRACE(autoMakeup ? "automatic makeup" : "manual makeup");
        // runs counts up inside run, so slot 0 holds the baseline run and slots 1 and 2 the two
        // vector runs; both are set back to zero for each makeup mode.
        double matchDb[3] = {}; // baseline, then the vector paths
        int runs = 0;
        const auto run = [&] {
            cstrip::CompSection comp;
            comp.prepare(sr);
            cstrip::Params p;
            p.compIn = true;
            p.compThr = -40.0;
            p.compRatio = 6.0;
            p.compAuto = autoMakeup;
            comp.setTargets(p, true);
            comp.snapToTargets();
            auto out = runStereo(comp);
            matchDb[runs++] = comp.matchDb;
            return out;
        };
        const auto reference = onPath(Path::baseline, run);
        for (const Path path : vectorPaths)
        {
            EXPECT_LE(largestDifference(onPath(path, run), reference), 1e-12) << cstrip::vecmath::pathName(path);
            // runs - 1 is the slot of the run that onPath has just made.
            EXPECT_NEAR(matchDb[runs - 1], matchDb[0], 1e-9) << cstrip::vecmath::pathName(path);
        }
    }
}
} // namespace
