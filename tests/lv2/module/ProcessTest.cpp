// The plug-in as an LV2 host runs it: blocks of any length, in place or with
// separate buffers, control ports that move between blocks.

#include "Lv2TestSupport.h"

#include "ClapTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#ifdef TARNWICK_ALLOC_GUARD
#include "AllocationGuard.h"
#endif

using lv2test::makeTarnwick;
using lv2test::port;

namespace
{
constexpr size_t frames = 12000;

// Every section in, with settings that make each one work.
void allSectionsIn(lv2host::Lv2Plugin& p)
{
    for (const char* id : { "drive_in", "filt_in", "gate_in", "eq_in", "comp_in", "comp_auto" })
        p.control(port(id)) = 1.0f;
    p.control(port("drive")) = 40.0f;
    p.control(port("hpf")) = 80.0f;
    p.control(port("gate_thr")) = -60.0f;
    p.control(port("eq_lmf_gain")) = 4.0f;
    p.control(port("comp_thr")) = -30.0f;
    p.control(port("order")) = 57.0f;
}

enum class Buffers
{
    separate,
    inPlace,
    crossed, // each input lies in the other channel's output
    fanned   // one buffer feeds both inputs and takes the left output (a mono track)
};

struct LayoutCase
{
    Buffers buffers;
    std::vector<uint32_t> blocks;
    bool sectionsIn = true; // else at the defaults, where the processor copies its input through
};

std::vector<float> runAs(const LayoutCase& c, const std::vector<float>& inL, const std::vector<float>& inR)
{
    auto p = makeTarnwick();
    if (c.sectionsIn)
        allSectionsIn(*p);
    p->activate();
    std::vector<float> a(inL), b(inR);
    std::vector<float> outL(frames), outR(frames);
    size_t k = 0;
    for (size_t pos = 0; pos < frames; ++k)
    {
        const auto n = static_cast<uint32_t>(std::min<size_t>(c.blocks[k % c.blocks.size()], frames - pos));
        switch (c.buffers)
        {
            case Buffers::separate: p->connectAudio(&a[pos], &b[pos], &outL[pos], &outR[pos]); break;
            case Buffers::inPlace: p->connectAudio(&a[pos], &b[pos], &a[pos], &b[pos]); break;
            case Buffers::crossed: p->connectAudio(&a[pos], &b[pos], &b[pos], &a[pos]); break;
            case Buffers::fanned: p->connectAudio(&a[pos], &a[pos], &a[pos], &outR[pos]); break;
        }
        p->run(n);
        pos += n;
    }
    std::vector<float> both;
    switch (c.buffers)
    {
        case Buffers::separate: both = outL; both.insert(both.end(), outR.begin(), outR.end()); break;
        case Buffers::inPlace: both = a; both.insert(both.end(), b.begin(), b.end()); break;
        case Buffers::crossed: both = b; both.insert(both.end(), a.begin(), a.end()); break;
        case Buffers::fanned: both = a; both.insert(both.end(), outR.begin(), outR.end()); break;
    }
    return both;
}
} // namespace

TEST(Lv2Process, SeparateBuffersInPlaceAndCrossedAtAnyBlockLengthGiveTheSameOutput)
{
    const auto inL = lv2test::signal(frames, 1);
    const auto inR = lv2test::signal(frames, 2);
    const auto reference = runAs({ Buffers::separate, { 256 } }, inL, inR);
    double energy = 0.0;
    for (float v : reference)
        energy += static_cast<double>(v) * v;
    ASSERT_GT(energy, 1.0);

    const LayoutCase cases[] = {
        { Buffers::separate, { 1, 7, 1024, 1025, 4999 } },
        { Buffers::inPlace, { 256 } },
        { Buffers::inPlace, { 8192 } },
        { Buffers::crossed, { 256 } },
        { Buffers::crossed, { 3000, 13 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.buffers));
        SCOPED_TRACE(c.blocks.front());
        const auto out = runAs(c, inL, inR);
        ASSERT_EQ(out.size(), reference.size());
        EXPECT_EQ(std::memcmp(out.data(), reference.data(), out.size() * sizeof(float)), 0);
    }

    // At the defaults every layout gives the input itself.
    for (const auto buffers : { Buffers::separate, Buffers::inPlace, Buffers::crossed })
    {
        SCOPED_TRACE(static_cast<int>(buffers));
        auto out = runAs({ buffers, { 300 }, false }, inL, inR);
        EXPECT_EQ(std::memcmp(out.data(), inL.data(), frames * sizeof(float)), 0);
        EXPECT_EQ(std::memcmp(out.data() + frames, inR.data(), frames * sizeof(float)), 0);
    }

    // One signal on both inputs, read from the buffer the left output goes to.
    const auto mono = runAs({ Buffers::separate, { 256 } }, inL, inL);
    for (const auto& blocks : { std::vector<uint32_t> { 256 }, std::vector<uint32_t> { 4999, 3 } })
    {
        const auto out = runAs({ Buffers::fanned, blocks }, inL, inL);
        EXPECT_EQ(std::memcmp(out.data(), mono.data(), out.size() * sizeof(float)), 0);
    }
}

// A port that moves between blocks is heard exactly as the same move sent
// to the CLAP plug-in as a parameter event at the start of that block: the
// processor's own ramps carry it, with no step.
TEST(Lv2Process, PortMovesSoundExactlyAsClapParameterEvents)
{
    constexpr uint32_t block = 480;
    constexpr int blocks = 40;
    const auto inL = lv2test::signal(block * blocks, 3);
    const auto inR = lv2test::signal(block * blocks, 4);

    auto lv2 = makeTarnwick();
    lv2->activate();
    claptest::Rig clap;
    clap.start(lv2test::sampleRate, block);

    std::vector<float> lv2L(block), lv2R(block), clapL(block), clapR(block);
    std::vector<float> lv2Out, clapOut;
    claphost::EventList events;
    // Input gain from 0 to +12 dB and back to -8 dB, the EQ's low-mid gain to
    // +9 dB (a glide in dB), at blocks 5, 6 and 20.
    for (int b = 0; b < blocks; ++b)
    {
        events.clear();
        if (b == 5)
        {
            lv2->control(port("input")) = 12.0f;
            events.addParamValue(claptest::paramId("input"), (12.0 + 20.0) / 40.0);
            lv2->control(port("eq_in")) = 1.0f;
            events.addParamValue(claptest::paramId("eq_in"), 1.0);
        }
        if (b == 6)
        {
            lv2->control(port("eq_lmf_gain")) = 9.0f;
            events.addParamValue(claptest::paramId("eq_lmf_gain"), (9.0 + 15.0) / 30.0);
        }
        if (b == 20)
        {
            lv2->control(port("input")) = -8.0f;
            events.addParamValue(claptest::paramId("input"), (-8.0 + 20.0) / 40.0);
        }
        const float* in[2] = { &inL[b * block], &inR[b * block] };
        float* clapOuts[2] = { clapL.data(), clapR.data() };
        lv2->connectAudio(in[0], in[1], lv2L.data(), lv2R.data());
        lv2->run(block);
        ASSERT_EQ(clap.instance.process(in, clapOuts, 2, block, &events), CLAP_PROCESS_CONTINUE);
        lv2Out.insert(lv2Out.end(), lv2L.begin(), lv2L.end());
        clapOut.insert(clapOut.end(), clapL.begin(), clapL.end());
    }
    ASSERT_EQ(lv2Out.size(), clapOut.size());
    for (size_t i = 0; i < lv2Out.size(); ++i)
        ASSERT_EQ(lv2Out[i], clapOut[i]) << "sample " << i;

    // The +12 dB move is spread over the input ramp (20 ms), not one step:
    // the first millisecond after it is still near unity.
    EXPECT_LT(lv2test::gainDb(inL, lv2Out, 5 * block, 5 * block + 48), 1.5);
    EXPECT_GT(lv2test::gainDb(inL, lv2Out, 10 * block, 12 * block), 12.0 + 3.0);
}

struct PortCase
{
    const char* name;
    float value;
    double expectedDb;
};

// Out of range, a port is clamped to its parameter's range; NaN leaves the
// parameter as it was.
TEST(Lv2Process, PortValuesOutsideTheRangeAreClampedAndNaNIsIgnored)
{
    const PortCase cases[] = {
        { "within", -6.0f, -6.0 },
        { "above", 35.0f, 20.0 },
        { "below", -1000.0f, -20.0 },
        { "nan after +3", std::nanf(""), 3.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto p = makeTarnwick();
        p->control(port("input")) = 3.0f;
        p->activate();
        std::vector<float> in = lv2test::signal(4800, 5), outL, outR;
        lv2test::runSeparate(*p, in, in, outL, outR, { 480 });
        p->control(port("input")) = c.value;
        lv2test::runSeparate(*p, in, in, outL, outR, { 480 });
        EXPECT_NEAR(lv2test::gainDb(in, outL, 2400, 4800), c.expectedDb, 0.005);
    }
}

// A toggled port is on above zero, off at zero and below.
TEST(Lv2Process, SwitchPortsAreOnAboveZero)
{
    const std::pair<float, bool> cases[] = { { 0.0f, false }, { -1.0f, false }, { 0.2f, true }, { 1.0f, true } };
    for (const auto& [value, on] : cases)
    {
        SCOPED_TRACE(value);
        auto p = makeTarnwick();
        p->control(port("eq_lmf_gain")) = 12.0f;
        p->control(port("eq_lmf_freq")) = 500.0f;
        p->control(port("eq_in")) = value;
        p->activate();
        std::vector<float> in = lv2test::signal(9600, 0), outL, outR; // 440 Hz
        lv2test::runSeparate(*p, in, in, outL, outR, { 512 });
        const double gain = lv2test::gainDb(in, outL, 4800, 9600);
        if (on)
            EXPECT_GT(gain, 6.0);
        else
            EXPECT_NEAR(gain, 0.0, 1e-4);
    }
}

TEST(Lv2Process, WithoutAUridMapItRunsButKeepsNoState)
{
    auto p = makeTarnwick({ false });
    ASSERT_TRUE(p->valid());
    p->control(port("input")) = 6.0f;
    p->activate();
    std::vector<float> in = lv2test::signal(4800, 6), outL, outR;
    lv2test::runSeparate(*p, in, in, outL, outR, { 4800 });
    EXPECT_NEAR(lv2test::gainDb(in, outL, 0, 4800), 6.0, 0.005);
    std::vector<lv2host::Lv2Plugin::Property> properties;
    EXPECT_EQ(p->save(properties), LV2_STATE_ERR_NO_FEATURE);
    EXPECT_TRUE(properties.empty());
}

#ifdef TARNWICK_ALLOC_GUARD
// Every block moves a port and is longer than the processor's slice.
TEST(Lv2Process, RunAllocatesNothingWhilePortsMoveEveryBlock)
{
    auto p = makeTarnwick();
    allSectionsIn(*p);
    p->activate();
    std::vector<float> inL = lv2test::signal(4096, 7), inR = lv2test::signal(4096, 8), outL(4096), outR(4096);
    p->connectAudio(inL.data(), inR.data(), outL.data(), outR.data());
    p->run(4096); // the framework's first-use work happens outside the count
    allocguard::arm();
    for (int b = 0; b < 50; ++b)
    {
        p->control(port("input")) = static_cast<float>(b % 9) - 4.0f;
        p->control(port("eq_hmf_freq")) = 500.0f + 100.0f * static_cast<float>(b % 7);
        p->control(port("order")) = static_cast<float>(b % 120);
        p->run(4096);
    }
    const auto counts = allocguard::disarm();
    EXPECT_EQ(counts.allocations, 0);
    EXPECT_EQ(counts.frees, 0);
    EXPECT_EQ(counts.locks, 0);
}
#endif
