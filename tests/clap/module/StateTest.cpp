/*
 * Tests saving and loading the plug-in's CLAP state through a test host. The fixture runs one
 * started instance through a block of parameter events and keeps the blob it saves. The tests
 * check the blob's layout and that saving repeats byte for byte. They check that loading into a
 * second Rig gives back the same bytes for any stream chunk size, and that broken or failing input
 * is refused without changing state. Each fuzz corpus seed must lead to a save that a fresh
 * instance reads back. resaved is the common way to snapshot an instance's state for comparison.
 */
#include "ClapTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

using claptest::paramId;

namespace
{
class ClapState : public ::testing::Test
{
protected:
    // An instance whose settings differ from the defaults.
    void SetUp() override
    {
        // The instance must be activated and processing so that the parameter events below go
        // through a real process call before the state is saved.
        rig.start(48000.0, 256);
        claphost::EventList events;
        events.addParamValue(paramId("fader"), 0.9);
        // Only "order" is looked for later as text in the XML; "order" and "fader" are read back
        // after loading.
        events.addParamValue(paramId("order"), 52);
        events.addParamValue(paramId("comp_in"), 1);
        events.addParamValue(paramId("eq_hmf_freq"), 0.3);
        claptest::StereoBlock block(256);
        // ASSERT in SetUp stops the test before saved is used if processing fails.
        ASSERT_EQ(rig.instance.process(block.in, block.out, 2, 256, &events), CLAP_PROCESS_CONTINUE);
        rig.host.pump();
        ASSERT_TRUE(rig.instance.saveState(saved));
    }

    claptest::Rig rig;
    std::vector<uint8_t> saved;
};

// Uses EXPECT rather than ASSERT because gtest's fatal assertions only work in functions returning
// void; on failure whatever bytes were written are returned and the comparison that follows fails
// instead.
std::vector<uint8_t> resaved(claphost::Instance& instance)
{
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(instance.saveState(bytes));
    return bytes;
}
} // namespace

TEST_F(ClapState, IsTheProcessorsBareBlob)
{
    // There must be more than the 8 header bytes and the trailing terminator before any of them
    // are indexed.
    ASSERT_GT(saved.size(), 9u);
    EXPECT_EQ(std::vector<uint8_t>(saved.begin(), saved.begin() + 4), (std::vector<uint8_t> { 0x56, 0x43, 0x32, 0x21 }));
    // Little-endian 32-bit length. The top byte is widened to uint32_t before shifting by 24,
    // because a promoted int would overflow once its high bit is set.
    const uint32_t length = saved[4] | saved[5] << 8 | saved[6] << 16 | uint32_t(saved[7]) << 24;
    // 9 = 4 magic bytes + 4 length bytes + 1 trailing zero, so the length counts only the XML
    // text.
    EXPECT_EQ(length, saved.size() - 9);
    EXPECT_EQ(saved.back(), 0);
    const std::string text(saved.begin() + 8, saved.end() - 1);
    // rfind with position 0 only matches at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
    EXPECT_NE(text.find("<STATE autoMatchDb="), std::string::npos);
    EXPECT_NE(text.find("id=\"order\" value=\"52"), std::string::npos);
}

TEST_F(ClapState, SavingIsReproducibleAndLoadingIsByteExact)
{
    EXPECT_EQ(resaved(rig.instance), saved);

    // A Rig that was never started, so loading here happens while the instance is inactive.
    claptest::Rig other;
    ASSERT_TRUE(other.instance.loadState(saved));
    EXPECT_EQ(resaved(other.instance), saved);
    EXPECT_EQ(other.instance.paramValue(paramId("order")).value(), 52.0);
    EXPECT_FLOAT_EQ(static_cast<float>(other.instance.paramValue(paramId("fader")).value()), 0.9f);
    // Loading must tell the host to rescan the parameters, and the flags must include values.
    EXPECT_GE(other.host.counters.paramRescan.load(), 1);
    EXPECT_NE(other.host.counters.paramRescanFlags.load() & CLAP_PARAM_RESCAN_VALUES, 0u);
}

TEST_F(ClapState, ChunkedStreamsCarryTheSameBytes)
{
    // Sizes run from one byte per stream call up to 65536, and each one must give the same bytes
    // in both directions.
    for (size_t chunk : { size_t(1), size_t(7), size_t(100), size_t(4095), size_t(65536) })
    {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(rig.instance.saveState(bytes, chunk)) << chunk;
        EXPECT_EQ(bytes, saved) << chunk;

        claptest::Rig other;
        ASSERT_TRUE(other.instance.loadState(saved, chunk)) << chunk;
        EXPECT_EQ(resaved(other.instance), saved) << chunk;
    }
}

TEST_F(ClapState, EmptyTruncatedForeignAndGarbageStatesAreRefused)
{
    claptest::Rig other;
    // The default state of an untouched instance; every refused load must leave exactly this
    // behind.
    const auto fresh = resaved(other.instance);

    std::vector<std::vector<uint8_t>> broken;
    broken.push_back({});
    // Header only: the magic and length with no text at all.
    broken.emplace_back(saved.begin(), saved.begin() + 8);
    broken.emplace_back(saved.begin(), saved.begin() + static_cast<long>(saved.size() / 2));
    std::string foreign = std::string(reinterpret_cast<const char*>(saved.data()), saved.size());
    // Both replacements keep the same number of characters, so the length field still fits and
    // only the root tag name is wrong.
    foreign.replace(foreign.find("<STATE"), 6, "<OTHER");
    foreign.replace(foreign.rfind("</STATE"), 7, "</OTHER");
    broken.emplace_back(foreign.begin(), foreign.end());
    // A fixed seed keeps the garbage cases the same on every run.
    std::mt19937 rng(7);
    for (size_t size : { 1, 9, 64, 5000 })
    {
        std::vector<uint8_t> garbage(size);
        for (auto& b : garbage)
            b = static_cast<uint8_t>(rng());
        broken.push_back(garbage);
    }
    // The last garbage case (5000 bytes) gets a valid 8-byte header copied over its start, so the
    // magic check alone cannot refuse it.
    auto magicThenGarbage = broken.back();
    std::copy(saved.begin(), saved.begin() + 8, magicThenGarbage.begin());
    broken.push_back(magicThenGarbage);

    for (size_t i = 0; i < broken.size(); ++i)
    {
        EXPECT_FALSE(other.instance.loadState(broken[i])) << "case " << i;
        // A refused load must not leave partly applied settings.
        EXPECT_EQ(resaved(other.instance), fresh) << "case " << i;
    }
}

TEST_F(ClapState, AStreamThatFailsIsRefused)
{
    // Calls the raw CLAP state extension directly, so the streams' read and write callbacks are
    // under the test's control.
    const auto* ext = rig.instance.extension<clap_plugin_state_t>(CLAP_EXT_STATE);
    struct Failing
    {
        int calls = 0;
    } failing;
    clap_istream_t in { &failing, [](const clap_istream_t* s, void* buffer, uint64_t size) -> int64_t
                        {
                            auto& f = *static_cast<Failing*>(s->ctx);
                            // The first read hands back 16 bytes and every read after that reports
                            // an error (-1).
                            if (f.calls++ > 0)
                                return -1;
                            std::memset(buffer, 0x56, static_cast<size_t>(std::min<uint64_t>(size, 16)));
                            return 16;
                        } };
    EXPECT_FALSE(ext->load(rig.instance.raw(), &in));

    clap_ostream_t out { nullptr, [](const clap_ostream_t*, const void*, uint64_t) -> int64_t { return -1; } };
    EXPECT_FALSE(ext->save(rig.instance.raw(), &out));
    // A stream that accepts nothing yet reports no error; save must report failure for it.
    clap_ostream_t stuck { nullptr, [](const clap_ostream_t*, const void*, uint64_t) -> int64_t { return 0; } };
    EXPECT_FALSE(ext->save(rig.instance.raw(), &stuck));
}

TEST_F(ClapState, LoadingWhileProcessingTakesEffectInTheNextBlock)
{
    claptest::Rig other;
    // This instance is processing before the load, unlike the other tests' second Rig.
    other.start(48000.0, 256);
    ASSERT_TRUE(other.instance.loadState(saved));
    claptest::StereoBlock block(256);
    // Only the left channel carries signal, so the check below looks at the left output.
    std::fill(block.left.begin(), block.left.end(), 0.5f);
    ASSERT_EQ(other.instance.process(block.in, block.out, 2, 256), CLAP_PROCESS_CONTINUE);
    // Compressor and fader of the loaded settings already work on this block.
    EXPECT_NE(block.outLeft, block.left);
}

// Every seed of the state fuzzers, among them the blobs whose next save could
// not be read: whatever the load accepts or refuses, the save that follows
// loads into a fresh instance, which saves the same bytes, and holds nothing
// but the root with its match offset and one PARAM per parameter.
TEST(ClapStateCorpus, NextSaveAfterAnyCorpusBlobLoadsIntoAFreshInstance)
{
    // Files are sorted because directory_iterator order is unspecified, which keeps the order of
    // SCOPED_TRACE messages stable.
    const std::filesystem::path corpus = TARNWICK_SOURCE_DIR "/tests/fuzz/corpus/state";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(corpus))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 14u);

    for (const auto& file : files)
    {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> blob((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        claptest::Rig first;
        // The result is ignored on purpose: accepted or refused, the save that follows must still
        // be readable.
        first.instance.loadState(blob, 61);
        const auto saved = resaved(first.instance);

        claptest::Rig second;
        // Reading with a different chunk size (7 against 61) also checks that the save does not
        // depend on how it was streamed.
        ASSERT_TRUE(second.instance.loadState(saved, 7));
        EXPECT_EQ(resaved(second.instance), saved);

        // Skips the 8-byte header and the trailing terminator.
        const std::string text(saved.begin() + 8, saved.end() - 1);
        size_t params = 0;
        // The ++at after each hit moves the search past the match just found.
        for (size_t at = 0; (at = text.find("<PARAM ", at)) != std::string::npos; ++at)
            ++params;
        EXPECT_EQ(params, 33u);
        // 2 + 1 + 2 × 33 = 69: version and encoding, autoMatchDb, then id and value per PARAM. Any
        // other attribute would raise the count.
        EXPECT_EQ(std::count(text.begin(), text.end(), '='), 2 + 1 + 2 * 33); // declaration, root, params
        EXPECT_NE(text.find("?> <STATE autoMatchDb=\""), std::string::npos);
    }
}
