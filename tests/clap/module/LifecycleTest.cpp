#include "ClapTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace
{
// One lifecycle step; a sequence is a string of steps, each a letter:
// i init, a activate 48 kHz, A activate 96 kHz, s start, p process,
// t stop, r reset, d deactivate, x destroy.
void runStep(claphost::Instance& instance, char step)
{
    static claptest::StereoBlock block(512);
    switch (step)
    {
        case 'i': ASSERT_TRUE(instance.init()); break;
        case 'a': ASSERT_TRUE(instance.activate(48000.0, 1, 512)); break;
        case 'A': ASSERT_TRUE(instance.activate(96000.0, 32, 512)); break;
        case 's': ASSERT_TRUE(instance.startProcessing()); break;
        case 'p': ASSERT_EQ(instance.process(block.in, block.out, 2, 512), CLAP_PROCESS_CONTINUE); break;
        case 't': instance.stopProcessing(); break;
        case 'r': instance.reset(); break;
        case 'd': instance.deactivate(); break;
        case 'x': instance.destroy(); break;
        default: FAIL() << "unknown step " << step;
    }
}

class Lifecycle : public ::testing::TestWithParam<const char*>
{
};
} // namespace

TEST_P(Lifecycle, EveryLegalOrderRunsCleanly)
{
    claphost::TestHost host;
    claphost::Instance instance(claptest::tarnwickModule(), host, claptest::pluginId);
    ASSERT_TRUE(instance.created());
    for (const char* step = GetParam(); *step != 0; ++step)
    {
        runStep(instance, *step);
        if (HasFatalFailure())
            FAIL() << "at step " << *step << " of " << GetParam();
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, Lifecycle,
                         ::testing::Values("x",                     // create, destroy
                                           "ix",                    // never activated
                                           "iadx",                  // activated, never processed
                                           "iastdx",                // started, no block
                                           "iaspppptdx",            // the usual run
                                           "iasptsptdx",            // stop and start again
                                           "iaspprpptdx",           // reset while processing
                                           "iasptdAsptdx",          // new rate after deactivation
                                           "iadadadAdx",            // repeated activation
                                           "iaspx",                 // destroyed while processing
                                           "iasp"));                // left to the host's teardown

TEST(LifecycleThreads, ProcessRunsOnItsOwnThreadWhileTheMainThreadAsksForValues)
{
    claptest::Rig rig;
    rig.start(44100.0, 256);
    const auto params = rig.instance.params();
    std::thread audio([&]
    {
        claptest::StereoBlock block(256);
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(rig.instance.process(block.in, block.out, 2, 256), CLAP_PROCESS_CONTINUE);
    });
    for (int i = 0; i < 50; ++i)
    {
        for (const auto& p : params)
            ASSERT_TRUE(rig.instance.paramValue(p.id).has_value());
        rig.host.pump();
    }
    audio.join();
}

TEST(LifecycleThreads, TwoInstancesLiveSideBySideAndEndInEitherOrder)
{
    for (bool firstEndsFirst : { true, false })
    {
        auto a = std::make_unique<claptest::Rig>();
        auto b = std::make_unique<claptest::Rig>();
        a->start(48000.0, 128);
        b->start(44100.0, 128);
        claptest::StereoBlock block(128);
        EXPECT_EQ(a->instance.process(block.in, block.out, 2, 128), CLAP_PROCESS_CONTINUE);
        EXPECT_EQ(b->instance.process(block.in, block.out, 2, 128), CLAP_PROCESS_CONTINUE);
        if (firstEndsFirst)
            a.reset();
        else
            b.reset();
        auto& left = a != nullptr ? *a : *b;
        EXPECT_EQ(left.instance.process(block.in, block.out, 2, 128), CLAP_PROCESS_CONTINUE);
        left.host.pump(30);
    }
}

TEST(LifecycleErrors, RefusesWhatIsNotAllowed)
{
    claptest::Rig rig;
    EXPECT_FALSE(rig.instance.activate(0.0, 1, 512));
    EXPECT_FALSE(rig.instance.activate(48000.0, 1, 0));
    ASSERT_TRUE(rig.instance.activate(48000.0, 1, 512));
    // A second activation without deactivation is refused by the plug-in.
    EXPECT_FALSE(rig.instance.raw()->activate(rig.instance.raw(), 48000.0, 1, 512));
}
