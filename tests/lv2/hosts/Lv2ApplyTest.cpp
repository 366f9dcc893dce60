// lilv's lv2apply runs the plug-in over a WAV file: a host with no URID map,
// no options and control values given on its command line.

#include "HostRun.h"
#include "Lv2TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr int rate = 48000;

// A second of a 1 kHz sine at -12 dBFS in both channels (the right one
// inverted, so that a mix-up of channels shows).
void writeSine(const std::string& path, std::vector<float>& left, std::vector<float>& right)
{
    left.resize(rate);
    right.resize(rate);
    for (int i = 0; i < rate; ++i)
    {
        left[(size_t) i] = 0.25f * static_cast<float>(std::sin(2.0 * M_PI * 1000.0 * i / rate));
        right[(size_t) i] = -left[(size_t) i];
    }
    lv2test::writeWav(path, left, right, rate);
}

struct ApplyCase
{
    const char* controls;
    double expectedDb; // by RMS, after the first tenth of a second
    double tolerance;
};
} // namespace

TEST(Lv2Apply, AtDefaultsTheOutputIsTheInput)
{
    LV2TEST_SKIP_IF_INSTRUMENTED();
    lv2test::PrivateHome home;
    std::vector<float> inL, inR;
    writeSine(home.path("in.wav"), inL, inR);
    const auto r = lv2test::run(home.command("lv2apply -i in.wav -o out.wav " + std::string(lv2test::pluginUri), 60));
    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<std::vector<float>> out;
    ASSERT_TRUE(lv2test::readWav(home.path("out.wav"), out));
    ASSERT_EQ(out.size(), 2u);
    const auto& outL = out[0];
    const auto& outR = out[1];
    ASSERT_EQ(outL.size(), inL.size());
    for (size_t i = 0; i < inL.size(); ++i)
    {
        ASSERT_NEAR(outL[i], inL[i], 1e-7f) << i;
        ASSERT_NEAR(outR[i], inR[i], 1e-7f) << i;
    }
}

TEST(Lv2Apply, ControlValuesOnTheCommandLineSetTheGains)
{
    LV2TEST_SKIP_IF_INSTRUMENTED();
    const ApplyCase cases[] = {
        { "-c input 6", 6.0, 0.005 },
        { "-c input -30", -20.0, 0.005 }, // clamped to the range
        { "-c fader 1", 10.0, 0.005 },
        { "-c eq_in 1 -c eq_lmf_freq 1000 -c eq_lmf_gain 6", 6.0, 0.05 },
        { "-c eq_in 1 -c eq_hmf_freq 1000 -c eq_hmf_gain -6", -6.0, 0.05 },
        { "-c eq_in 0 -c eq_lmf_freq 1000 -c eq_lmf_gain 6", 0.0, 1e-6 },
    };
    lv2test::PrivateHome home;
    std::vector<float> inL, inR;
    writeSine(home.path("in.wav"), inL, inR);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.controls);
        const auto r = lv2test::run(home.command("lv2apply -i in.wav -o out.wav " + std::string(c.controls) + " "
                                                     + lv2test::pluginUri, 60));
        ASSERT_EQ(r.status, 0) << r.output;
        std::vector<std::vector<float>> out;
        ASSERT_TRUE(lv2test::readWav(home.path("out.wav"), out));
        ASSERT_EQ(out.size(), 2u);
        const auto& outL = out[0];
        const auto& outR = out[1];
        ASSERT_EQ(outL.size(), inL.size());
        EXPECT_NEAR(lv2test::gainDb(inL, outL, rate / 10, rate), c.expectedDb, c.tolerance);
        EXPECT_NEAR(lv2test::gainDb(inR, outR, rate / 10, rate), c.expectedDb, c.tolerance);
        std::printf("%-50s %+.4f dB\n", c.controls, lv2test::gainDb(inL, outL, rate / 10, rate));
    }
}
