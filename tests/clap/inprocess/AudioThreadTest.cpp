#include "InProcessRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>

namespace
{
// Counts the heap allocations of the thread that has counting switched on.
thread_local bool counting = false;
std::atomic<int> allocations { 0 };
} // namespace

// Every allocation of the process (operator new included) passes through
// these, which hand over to the C library's own allocator.
extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);

extern "C" void* malloc(std::size_t size)
{
    if (counting)
        ++allocations;
    return __libc_malloc(size);
}

extern "C" void* calloc(std::size_t n, std::size_t size)
{
    if (counting)
        ++allocations;
    return __libc_calloc(n, size);
}

extern "C" void* realloc(void* p, std::size_t size)
{
    if (counting)
        ++allocations;
    return __libc_realloc(p, size);
}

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

    // The counter sees the framework's allocations.
    counting = true;
    juce::MemoryBlock probe(16);
    counting = false;
    ASSERT_EQ(allocations.exchange(0), 1);

    claptest::StereoBlock block(512);
    claptest::fillSignal(block.left, 48000.0, 5, 0);
    claptest::fillSignal(block.right, 48000.0, 6, 0);
    for (int b = 0; b < 4; ++b)
    {
        counting = true;
        const auto status = rig.instance.process(block.in, b % 2 == 0 ? block.out : block.in, 2, 512, &in, &out);
        counting = false;
        ASSERT_EQ(status, CLAP_PROCESS_CONTINUE);
    }
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(out.size(), 3u);
}
