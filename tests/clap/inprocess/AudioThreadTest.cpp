/*
 * Processes blocks of the in-process CLAP plug-in with queued parameter values and a finished
 * drive_stage gesture. It checks that no block allocates, frees or takes a lock. An allocation
 * probe first shows that the guard counts the framework's allocations.
 */
#include "AllocationGuard.h"
#include "InProcessRig.h"

#include <gtest/gtest.h>

TEST(ClapAudioThread, ProcessWithEventsAndGesturesAllocatesNothing)
{
    claptest::Rig rig(claptest::inProcessModule());
    rig.start(48000.0, 512);

    claphost::EventList in, out;
    in.reserve(64);
    out.reserve(64);
    for (const char* id : { "fader", "order", "drive_in", "hpf", "comp_in", "eq_lf_gain" })
        in.addParamValue(claptest::paramId(id), 1.0);
    auto& stage = claptest::parameterOf(rig.instance, "drive_stage");
    stage.beginChangeGesture();
    stage.setValueNotifyingHost(1.0f);
    stage.endChangeGesture();

    // The guard sees the framework's allocations.
    allocguard::arm();
    juce::MemoryBlock probe(16);
    // Without this check, the zero counts below could come from a guard that sees nothing.
    ASSERT_EQ(allocguard::disarm().allocations, 1);

    claptest::StereoBlock block(512);
    claptest::fillSignal(block.left, 48000.0, 5, 0);
    claptest::fillSignal(block.right, 48000.0, 6, 0);
    for (int b = 0; b < 4; ++b)
    {
        allocguard::arm();
        // Even blocks write to a separate output and odd blocks write in place, so both buffer
        // layouts are covered.
        const auto status = rig.instance.process(block.in, b % 2 == 0 ? block.out : block.in, 2, 512, &in, &out);
        const auto counts = allocguard::disarm();
        ASSERT_EQ(status, CLAP_PROCESS_CONTINUE);
        EXPECT_EQ(counts.allocations, 0) << "block " << b;
        EXPECT_EQ(counts.frees, 0) << "block " << b;
        EXPECT_EQ(counts.locks, 0) << "block " << b;
    }
    EXPECT_EQ(out.size(), 3u);
}
