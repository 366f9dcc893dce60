/*
 * Stresses one processor from two threads. A spawned audio thread processes random stereo blocks.
 * Meanwhile, the test thread randomises parameters, reloads and saves state, and reads the atomic
 * meters. Shared flags and counters are atomics, and the finiteness and block-count checks are
 * read after the join.
 */
#include <gtest/gtest.h>

#include "ProcessorProbe.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
// The message thread changes parameters, loads and saves states and polls the
// meters while an audio thread processes blocks: nothing races (the thread
// sanitizer build runs this) and the output stays finite.
TEST(CrossThread, AudioThreadAlongsideParameterChangesStateLoadsAndMeterPolling)
{
    auto proc = makeProcessor();
    TarnwickProcessorProbe probe(*proc);
    probe.set("drive_in", 1.0f);
    probe.set("drive", 40.0f);
    probe.set("comp_in", 1.0f);
    probe.set("comp_auto", 1.0f);
    probe.set("gate_in", 1.0f);
    proc->setRateAndBufferSizeDetails(48000.0, 256);
    // Both calls use 48 kHz and 256 samples, which matches the two-channel, 256-sample buffer the
    // audio thread fills.
    proc->prepareToPlay(48000.0, 256);

    juce::MemoryBlock state;
    // Taken once after the setup above, this is the state every twentieth round loads back.
    proc->getStateInformation(state);

    std::atomic<bool> stop { false };
    std::atomic<bool> finite { true };
    std::atomic<int> blocks { 0 };

    std::thread audio([&]
    {
        juce::AudioBuffer<float> buffer(2, 256);
        juce::MidiBuffer midi;
        // Fixed seeds (5 here, 9 on the message side) make each thread's random sequence
        // repeatable.
        juce::Random r(5);
        while (! stop.load())
        {
            // The buffer is refilled with noise from -0.5 to 0.5 on every block, because
            // processBlock overwrites it in place.
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    buffer.setSample(ch, i, r.nextFloat() - 0.5f);
            proc->processBlock(buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    if (! std::isfinite(buffer.getSample(ch, i)))
                        finite = false;
            ++blocks;
        }
    });

    juce::Random r(9);
    const char* ids[] = { "order", "drive", "drive_stage", "hpf", "lpf", "eq_hmf_gain", "eq_lf_bell", "fader", "input",
                          "comp_thr", "gate_thr", "filt_in", "eq_in" };
    float meters = 0.0f;
    const auto deadline = juce::Time::getMillisecondCounter() + 1500;
    int round = 0;
    // The loop runs for at least 1.5 seconds and until the audio thread has finished 50 blocks, so
    // a slow audio thread is still exercised.
    while (juce::Time::getMillisecondCounter() < deadline || blocks.load() < 50)
    {
        for (const char* id : ids)
        {
            auto& p = probe.param(id);
            // Random normalised values move every listed parameter, switches and order included,
            // across its whole range.
            p.setValueNotifyingHost(r.nextFloat());
        }
        if (++round % 20 == 0)
            proc->setStateInformation(state.getData(), (int) state.getSize());
        if (round % 7 == 0)
        {
            juce::MemoryBlock saved;
            proc->getStateInformation(saved);
        }
        // Summing the meters keeps the reads in use, and any non-finite reading carries through to
        // the final check.
        meters += proc->compGrDb.load() + proc->gateGrDb.load() + proc->outputPower.load()
                  + (float) proc->blockCounter.load();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }

    // The flag is set before the join, so the audio loop ends and its results are complete when
    // they are read below.
    stop = true;
    audio.join();
    EXPECT_TRUE(finite.load());
    EXPECT_GE(blocks.load(), 50);
    EXPECT_TRUE(std::isfinite(meters));
}
} // namespace
