// The state extension: the processor's state blob saved and restored, the
// ports' interplay with it, and damaged blobs refused.

#include "Lv2TestSupport.h"

#include <gtest/gtest.h>
#include <lv2/atom/atom.h>

#include <string>

using lv2test::makeTarnwick;
using lv2test::port;
using lv2test::restoreBlob;
using lv2test::savedBlob;

namespace
{
// Settings away from every default, as ports.
void setSomeValues(lv2host::Lv2Plugin& p)
{
    p.control(port("input")) = 6.0f;
    p.control(port("drive_stage")) = 2.0f;
    p.control(port("hpf")) = 251.0f;
    p.control(port("gate_hold")) = 125.0f;
    p.control(port("eq_in")) = 1.0f;
    p.control(port("eq_hmf_gain")) = -4.5f;
    p.control(port("comp_ratio")) = 2.5f;
    p.control(port("fader")) = 0.6f;
    p.control(port("order")) = 87.0f;
}

// The input gain heard over a stretch of signal.
double heardInputDb(lv2host::Lv2Plugin& p)
{
    std::vector<float> in = lv2test::signal(4800, 9), outL, outR;
    lv2test::runSeparate(p, in, in, outL, outR, { 480 });
    return lv2test::gainDb(in, outL, 2400, 4800);
}

std::string text(const std::vector<uint8_t>& blob)
{
    return blob.size() > 8 ? std::string(blob.begin() + 8, blob.end()) : std::string();
}
} // namespace

TEST(Lv2State, ARestoredBlobBringsBackEveryValueAndSavesAgainByteForByte)
{
    auto a = makeTarnwick();
    setSomeValues(*a);
    a->activate();
    heardInputDb(*a);
    const auto blob = savedBlob(*a);
    ASSERT_FALSE(blob.empty());
    const auto xml = text(blob);
    for (const char* param : { "id=\"input\" value=\"6", "id=\"drive_stage\" value=\"2", "id=\"hpf\" value=\"25",
                               "id=\"eq_hmf_gain\" value=\"-4.5", "id=\"order\" value=\"87", "id=\"fader\" value=\"0.6" })
        EXPECT_NE(xml.find(param), std::string::npos) << param << " in " << xml;

    auto b = makeTarnwick();
    b->activate();
    ASSERT_EQ(restoreBlob(*b, blob), LV2_STATE_SUCCESS);
    EXPECT_EQ(savedBlob(*b), blob);
    EXPECT_NEAR(heardInputDb(*b), heardInputDb(*a), 1e-6);
    EXPECT_EQ(savedBlob(*b), blob);
}

// After a restore, the ports as they stand count as taken: the restored
// state plays until the host moves a port, and then the port wins.
TEST(Lv2State, ARestoredStateHoldsUntilTheHostMovesAPort)
{
    auto a = makeTarnwick();
    a->control(port("input")) = 6.0f;
    a->activate();
    const auto blob = savedBlob(*a);

    auto b = makeTarnwick();
    b->control(port("input")) = -3.0f;
    b->activate();
    EXPECT_NEAR(heardInputDb(*b), -3.0, 0.005);
    // A move the plug-in has not run yet when the state arrives is older
    // than the state.
    b->control(port("input")) = -1.0f;
    ASSERT_EQ(restoreBlob(*b, blob), LV2_STATE_SUCCESS);
    EXPECT_NEAR(heardInputDb(*b), 6.0, 0.005);
    b->control(port("input")) = 2.0f;
    EXPECT_NEAR(heardInputDb(*b), 2.0, 0.005);
}

// A host's own save holds the ports and the blob, equal; restoring both in
// either order gives the saved values.
TEST(Lv2State, PortsAndBlobOfOneSaveRestoreInEitherOrder)
{
    auto a = makeTarnwick();
    setSomeValues(*a);
    a->activate();
    const auto blob = savedBlob(*a);
    for (const bool portsFirst : { true, false })
    {
        SCOPED_TRACE(portsFirst);
        auto b = makeTarnwick();
        b->activate();
        heardInputDb(*b);
        if (portsFirst)
            setSomeValues(*b);
        ASSERT_EQ(restoreBlob(*b, blob), LV2_STATE_SUCCESS);
        if (!portsFirst)
            setSomeValues(*b);
        EXPECT_NEAR(heardInputDb(*b), heardInputDb(*a), 1e-6);
        EXPECT_EQ(savedBlob(*b), blob);
    }
}

TEST(Lv2State, ADamagedStateIsRefusedAndChangesNothing)
{
    auto source = makeTarnwick();
    source->control(port("input")) = -9.0f;
    const auto good = savedBlob(*source);
    ASSERT_GT(good.size(), 40u);

    auto truncated = good;
    truncated.resize(good.size() / 2);
    auto badMagic = good;
    badMagic[0] ^= 0xff;
    auto otherRoot = good;
    const auto at = text(otherRoot).find("<STATE");
    ASSERT_NE(at, std::string::npos);
    otherRoot[8 + at + 1] = 'X';
    const std::vector<uint8_t> empty;
    const std::vector<uint8_t> huge(17 * 1024 * 1024, 0x21);

    const std::pair<const char*, const std::vector<uint8_t>*> cases[] = {
        { "truncated", &truncated }, { "bad magic", &badMagic }, { "other root", &otherRoot },
        { "empty", &empty },         { "huge", &huge },
    };
    auto p = makeTarnwick();
    p->control(port("input")) = 4.0f;
    p->activate();
    const auto before = savedBlob(*p);
    for (const auto& [name, blob] : cases)
    {
        SCOPED_TRACE(name);
        EXPECT_NE(restoreBlob(*p, *blob), LV2_STATE_SUCCESS);
        EXPECT_EQ(savedBlob(*p), before);
        EXPECT_NEAR(heardInputDb(*p), 4.0, 0.005);
    }

    // The right bytes under another type, or no property at all.
    auto& urids = p->urids();
    const auto key = urids.map((std::string(lv2test::pluginUri) + "#state").c_str());
    EXPECT_EQ(p->restore({ { key, urids.map(LV2_ATOM__String), 0, good } }), LV2_STATE_ERR_BAD_TYPE);
    EXPECT_EQ(p->restore({}), LV2_STATE_ERR_NO_PROPERTY);
    EXPECT_EQ(savedBlob(*p), before);
}
