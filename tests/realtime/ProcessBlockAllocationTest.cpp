#include <gtest/gtest.h>

#include "AllocationGuard.h"
#include "ProcessorProbe.h"

namespace
{
// Every block, including parameter changes, order crossfades, stage and shape
// changes, a host's bypass fading in and out, and a state restore, runs
// without touching the heap.
TEST(RealTime, ProcessBlockNeverAllocates)
{
    auto proc = makeProcessor();
    TarnwickProcessorProbe probe(*proc);
    proc->setRateAndBufferSizeDetails(48000.0, 1024);
    proc->prepareToPlay(48000.0, 1024);

    juce::AudioBuffer<float> buffer(2, 1024);
    juce::MidiBuffer midi;
    juce::Random r(11);

    const char* switches[] = { "drive_in", "filt_in", "gate_in", "eq_in", "comp_in", "comp_auto", "eq_lf_bell", "eq_hf_bell" };
    for (const char* id : switches)
        probe.set(id, 1.0f);

    juce::MemoryBlock state;
    proc->getStateInformation(state);

    for (int block = 0; block < 200; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 1024; ++i)
                buffer.setSample(ch, i, r.nextFloat() - 0.5f);

        // Parameter changes come from another thread in real hosts; here they
        // are made between blocks, outside the guarded region.
        probe.set("order", (float) r.nextInt(120));
        probe.set("drive", r.nextFloat() * 100.0f);
        probe.set("drive_stage", (float) r.nextInt(3));
        probe.set("hpf", 20.0f + r.nextFloat() * 1000.0f);
        probe.set("eq_hmf_gain", r.nextFloat() * 30.0f - 15.0f);
        probe.set("eq_lf_bell", (float) r.nextInt(2));
        probe.set("fader", r.nextFloat());
        if (block % 3 == 0)
            proc->getBypassParameter()->setValue((float) r.nextInt(2));
        if (block % 50 == 25)
            proc->setStateInformation(state.getData(), (int) state.getSize());

        const int size = 1 + r.nextInt(1024);
        juce::AudioBuffer<float> view(buffer.getArrayOfWritePointers(), 2, size);

        allocguard::arm();
        proc->processBlock(view, midi);
        const auto counts = allocguard::disarm();

        ASSERT_EQ(counts.allocations, 0) << "block " << block;
        ASSERT_EQ(counts.frees, 0) << "block " << block;
    }
}
} // namespace

namespace
{
TEST(RealTime, GuardSeesAllocations)
{
    allocguard::arm();
    auto* p = new juce::String("counted");
    delete p;
    const auto counts = allocguard::disarm();
    EXPECT_GE(counts.allocations, 1);
    EXPECT_GE(counts.frees, 1);
}
} // namespace
