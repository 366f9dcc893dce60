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

// lv2apply over in.wav with these control values, into out; false (with
// the failure reported) when it did not give two channels as long as the input.
bool apply(const lv2test::PrivateHome& home, const std::string& controls, size_t frames,
           std::vector<std::vector<float>>& out)
{
    const auto r = lv2test::run(home.command("lv2apply -i in.wav -o out.wav " + controls + " " + lv2test::pluginUri, 60));
    EXPECT_EQ(r.status, 0) << r.output;
    const bool read = lv2test::readWav(home.path("out.wav"), out);
    EXPECT_TRUE(read);
    EXPECT_EQ(out.size(), 2u);
    return r.status == 0 && read && out.size() == 2 && out[0].size() == frames;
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
    std::vector<std::vector<float>> out;
    ASSERT_TRUE(apply(home, "", inL.size(), out));
    const auto& outL = out[0];
    const auto& outR = out[1];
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
        std::vector<std::vector<float>> out;
        ASSERT_TRUE(apply(home, c.controls, inL.size(), out));
        const auto& outL = out[0];
        const auto& outR = out[1];
        EXPECT_NEAR(lv2test::gainDb(inL, outL, rate / 10, rate), c.expectedDb, c.tolerance);
        EXPECT_NEAR(lv2test::gainDb(inR, outR, rate / 10, rate), c.expectedDb, c.tolerance);
        std::printf("%-50s %+.4f dB\n", c.controls, lv2test::gainDb(inL, outL, rate / 10, rate));
    }
}
