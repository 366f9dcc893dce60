// The drive and compressor heard through the whole processor: the gain
// reduction meter, and the learnt loudness match carried by the state blob.

#include <gtest/gtest.h>

#include "Measure.h"
#include "PluginProcessor.h"

#include <cmath>
#include <memory>

namespace
{
// Every run processes whole blocks, so a count that is not a multiple rounds up: run(4800) covers
// 10 blocks, or 5120 samples.
constexpr int blockSize = 512;

struct ProcessorFixture : ::testing::Test
{
    std::unique_ptr<TarnwickProcessor> make()
    {
        // The dynamic_cast gives null if the created filter is not a TarnwickProcessor; only the
        // gain reduction test asserts on that.
        std::unique_ptr<TarnwickProcessor> p(dynamic_cast<TarnwickProcessor*>(createPluginFilter()));
        return p;
    }

    static void set(TarnwickProcessor& p, const char* id, float value)
    {
        auto* param = p.apvts.getParameter(id);
        // Takes a value in the parameter's own units and maps it through its range to the 0..1
        // form the host sees, notifying listeners as a host automation change would.
        param->setValueNotifyingHost(param->convertTo0to1(value));
    }

    // Processes n samples (whole blocks) of noise at the amplitude, or of
    // silence at amplitude 0; returns the largest output magnitude.
    float run(TarnwickProcessor& p, int n, float amplitude)
    {
        // One buffer is refilled with fresh noise before every block, so no processed output feeds
        // the next block's input.
        juce::AudioBuffer<float> buffer(2, blockSize);
        juce::MidiBuffer midi;
        float peak = 0.0f;
        for (int done = 0; done < n; done += blockSize)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample(ch, i, static_cast<float>(noise.next(amplitude)));
            p.processBlock(buffer, midi);
            // Only channel 0 counts towards the peak.
            peak = std::fmax(peak, buffer.getMagnitude(0, blockSize));
        }
        return peak;
    }

    // Reads the learnt match back out of a real state save, not from a member, so it checks what a
    // host would store; a missing blob or attribute records a failure and yields 0.
    static double savedMatch(TarnwickProcessor& p)
    {
        juce::MemoryBlock blob;
        p.getStateInformation(blob);
        const auto xml = juce::AudioProcessor::getXmlFromBinary(blob.getData(), static_cast<int>(blob.getSize()));
        EXPECT_NE(xml, nullptr);
        EXPECT_TRUE(xml != nullptr && xml->hasAttribute("autoMatchDb"));
        return xml != nullptr ? xml->getDoubleAttribute("autoMatchDb") : 0.0;
    }

    // A fixed seed; the sequence carries on across runs within one test.
    measure::Noise noise { 5 };
};

TEST_F(ProcessorFixture, GainReductionMeterMovesWithTheCompressor)
{
    auto p = make();
    ASSERT_NE(p, nullptr);
    set(*p, "comp_in", 1.0f);
    set(*p, "comp_thr", -30.0f);
    // Parameters are set before prepareToPlay, so the sections start at their targets.
    p->prepareToPlay(sr, blockSize);

    // 24 blocks is 12288 samples, about 256 ms at 48 kHz.
    run(*p, 24 * blockSize, 0.5f);
    const float reduction = p->compGrDb.load();
    EXPECT_LT(reduction, -3.0f);
    EXPECT_GT(reduction, -30.0f);

    // Switched off, the meter follows the section's 10 ms fade down to 0.
    set(*p, "comp_in", 0.0f);
    // One block is 512 samples, about 10.7 ms: just past the 10 ms fade.
    run(*p, blockSize, 0.5f);
    EXPECT_EQ(p->compGrDb.load(), 0.0f);
}

TEST_F(ProcessorFixture, DriveSaturatesAndKeepsSilenceSilent)
{
    for (const int stage : { 0, 1, 2 })
    {
        auto p = make();
        set(*p, "drive_in", 1.0f);
        set(*p, "drive", 100.0f);
        set(*p, "drive_stage", static_cast<float>(stage));
        p->prepareToPlay(sr, blockSize);

        EXPECT_EQ(run(*p, 8 * blockSize, 0.0f), 0.0f) << "stage " << stage + 1;
        const float peak = run(*p, 48 * blockSize, 1.0f);
        EXPECT_GT(peak, 0.1f) << "stage " << stage + 1;
        EXPECT_LT(peak, 8.0f) << "stage " << stage + 1;
    }
}

TEST_F(ProcessorFixture, StateCarriesTheLearntMatchAndRestoresIt)
{
    auto learner = make();
    set(*learner, "comp_in", 1.0f);
    set(*learner, "comp_thr", -30.0f);
    set(*learner, "comp_auto", 1.0f);
    learner->prepareToPlay(sr, blockSize);
    EXPECT_EQ(savedMatch(*learner), 0.0);

    // 480000 samples round up to 938 blocks, a little over 10 s.
    run(*learner, 10 * 48000, 0.5f);
    const double learnt = savedMatch(*learner);
    EXPECT_GT(std::abs(learnt), 1.0) << "noise needs a correction to the table estimate";

    juce::MemoryBlock blob;
    learner->getStateInformation(blob);

    auto restored = make();
    restored->setStateInformation(blob.getData(), static_cast<int>(blob.getSize()));
    EXPECT_NEAR(savedMatch(*restored), learnt, 1e-6) << "waiting for the audio thread, it is still what a save holds";

    restored->prepareToPlay(sr, blockSize);
    run(*restored, 4 * blockSize, 0.0f); // applied at the next block; silence learns nothing
    EXPECT_NEAR(savedMatch(*restored), learnt, 1e-6);

    // With signal the measurement starts from the restored value.
    run(*restored, 4800, 0.5f);
    EXPECT_NEAR(savedMatch(*restored), learnt, 0.5);
}

} // namespace
