#include "InProcessRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
// Counts the allocations of the thread that has counting switched on.
thread_local bool counting = false;
std::atomic<int> allocations { 0 };

void* allocate(std::size_t size)
{
    if (counting)
        ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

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

    // The counter sees this program's allocations, the framework's included.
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
