/*
 * Tests how the processor saves and loads its state blob: a magic number, a 32-bit length and an
 * XML text ending in a zero byte. The fixture builds blobs through the framework's XML writer, raw
 * with the text kept as written, or by saving a processor, and reads them back with the
 * framework's reader. A load sets parameters from PARAM children of a STATE root, and an
 * autoMatchDb offset stays pending until processBlock hands it to both chains' compressors. Tests
 * check refusal of broken input, clamping, and that each save reloads to identical bytes.
 */
#include <gtest/gtest.h>

#include "ProcessorProbe.h"

#include <cmath>
#include <cstring>

namespace
{
// Fixture with a fresh processor, a probe for raw values and pending match state, and an empty
// MIDI buffer for runBlock.
class StateBlob : public ::testing::Test
{
protected:
    std::unique_ptr<TarnwickProcessor> proc = makeProcessor();
    TarnwickProcessorProbe probe { *proc };
    juce::MidiBuffer midi;

    juce::MemoryBlock save() const { return saveOf(*proc); }

    void load(const juce::MemoryBlock& m) { proc->setStateInformation(m.getData(), (int) m.getSize()); }

    static juce::MemoryBlock saveOf(TarnwickProcessor& p)
    {
        juce::MemoryBlock m;
        p.getStateInformation(m);
        return m;
    }

    // A fresh processor that has loaded the blob.
    static std::unique_ptr<TarnwickProcessor> loadedWith(const juce::MemoryBlock& m)
    {
        auto p = makeProcessor();
        p->setStateInformation(m.getData(), (int) m.getSize());
        return p;
    }

    // Parses the text into a tree and lets the framework write the wrapper, so the blob holds the
    // framework's rewrite of the text, not the text as given.
    static juce::MemoryBlock blobOf(const juce::String& xmlText)
    {
        juce::MemoryBlock m;
        juce::AudioProcessor::copyXmlToBinary(*juce::parseXML(xmlText), m);
        return m;
    }

    // The text as it stands, not re-written by the framework.
    static juce::MemoryBlock rawBlobOf(const char* text)
    {
        juce::MemoryBlock m;
        // The magic and length are appended in the machine's byte order, and no zero byte follows
        // the text.
        const uint32_t magic = 0x21324356;
        const auto length = (uint32_t) std::strlen(text);
        m.append(&magic, 4);
        m.append(&length, 4);
        m.append(text, length);
        return m;
    }

    static std::unique_ptr<juce::XmlElement> xmlOf(const juce::MemoryBlock& m)
    {
        return juce::AudioProcessor::getXmlFromBinary(m.getData(), (int) m.getSize());
    }

    // Runs one 64-sample stereo block of silence, which takes up any pending match offset.
    void runBlock()
    {
        juce::AudioBuffer<float> b(2, 64);
        b.clear();
        proc->processBlock(b, midi);
    }
};

TEST_F(StateBlob, FreshProcessorSavesHeaderRootMatchAndAllDefaults)
{
    const auto m = save();
    const auto* bytes = static_cast<const uint8_t*>(m.getData());
    // The indexing below needs more than the 8 header bytes plus the final zero.
    ASSERT_GT(m.getSize(), 9u);
    // Bytes 0 to 3 hold the magic and bytes 4 to 7 the text length, each low byte first.
    EXPECT_EQ(bytes[0], 0x56);
    EXPECT_EQ(bytes[1], 0x43);
    EXPECT_EQ(bytes[2], 0x32);
    EXPECT_EQ(bytes[3], 0x21);
    const uint32_t length = bytes[4] | (bytes[5] << 8) | (bytes[6] << 16) | ((uint32_t) bytes[7] << 24);
    // The length counts the text but not the final zero, so the blob is 8 + length + 1 bytes long.
    EXPECT_EQ(length, m.getSize() - 9);
    EXPECT_EQ(bytes[m.getSize() - 1], 0);

    const juce::String text(juce::CharPointer_UTF8((const char*) bytes + 8), length);
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_FALSE(text.containsChar('\n'));

    const auto xml = xmlOf(m);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getTagName(), "STATE");
    // The root carries only autoMatchDb, 0 on a fresh processor, and has one PARAM child per
    // parameter.
    EXPECT_EQ(xml->getNumAttributes(), 1);
    EXPECT_EQ(xml->getDoubleAttribute("autoMatchDb", -1.0), 0.0);
    EXPECT_EQ(xml->getNumChildElements(), 33);

    const struct
    {
        const char* id;
        double value;
    } expected[] = { { "fader", 0.75 }, { "hpf", 20 }, { "lpf", 25000 }, { "gate_thr", -50 }, { "comp_ratio", 4 },
                     { "order", 0 }, { "drive_stage", 0 }, { "comp_auto", 0 }, { "eq_hmf_freq", 2500 },
                     { "comp_att", 10 }, { "gate_rel", 150 }, { "gate_hold", 50 }, { "eq_hf_freq", 8000 } };
    for (const auto& e : expected)
    {
        // Children are looked up by id, so this part of the check does not depend on their order.
        auto* child = xml->getChildByAttribute("id", e.id);
        ASSERT_NE(child, nullptr) << e.id;
        EXPECT_EQ(child->getTagName(), "PARAM");
        EXPECT_EQ(child->getDoubleAttribute("value"), e.value) << e.id;
    }
    // Every default is stored exactly (comp_att 10, not 10.00000190734863),
    // in the framework's text of a number.
    const char* expectedText =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <STATE autoMatchDb=\"0.0\">"
        "<PARAM id=\"comp_att\" value=\"10.0\"/>"
        "<PARAM id=\"comp_auto\" value=\"0.0\"/>"
        "<PARAM id=\"comp_in\" value=\"0.0\"/>"
        "<PARAM id=\"comp_makeup\" value=\"0.0\"/>"
        "<PARAM id=\"comp_ratio\" value=\"4.0\"/>"
        "<PARAM id=\"comp_rel\" value=\"150.0\"/>"
        "<PARAM id=\"comp_thr\" value=\"-20.0\"/>"
        "<PARAM id=\"drive\" value=\"0.0\"/>"
        "<PARAM id=\"drive_in\" value=\"0.0\"/>"
        "<PARAM id=\"drive_stage\" value=\"0.0\"/>"
        "<PARAM id=\"eq_hf_bell\" value=\"0.0\"/>"
        "<PARAM id=\"eq_hf_freq\" value=\"8000.0\"/>"
        "<PARAM id=\"eq_hf_gain\" value=\"0.0\"/>"
        "<PARAM id=\"eq_hmf_freq\" value=\"2500.0\"/>"
        "<PARAM id=\"eq_hmf_gain\" value=\"0.0\"/>"
        "<PARAM id=\"eq_in\" value=\"0.0\"/>"
        "<PARAM id=\"eq_lf_bell\" value=\"0.0\"/>"
        "<PARAM id=\"eq_lf_freq\" value=\"100.0\"/>"
        "<PARAM id=\"eq_lf_gain\" value=\"0.0\"/>"
        "<PARAM id=\"eq_lmf_freq\" value=\"500.0\"/>"
        "<PARAM id=\"eq_lmf_gain\" value=\"0.0\"/>"
        "<PARAM id=\"fader\" value=\"0.75\"/>"
        "<PARAM id=\"filt_in\" value=\"0.0\"/>"
        "<PARAM id=\"gate_att\" value=\"0.5\"/>"
        "<PARAM id=\"gate_hold\" value=\"50.0\"/>"
        "<PARAM id=\"gate_in\" value=\"0.0\"/>"
        "<PARAM id=\"gate_range\" value=\"30.0\"/>"
        "<PARAM id=\"gate_rel\" value=\"150.0\"/>"
        "<PARAM id=\"gate_thr\" value=\"-50.0\"/>"
        "<PARAM id=\"hpf\" value=\"20.0\"/>"
        "<PARAM id=\"input\" value=\"0.0\"/>"
        "<PARAM id=\"lpf\" value=\"25000.0\"/>"
        "<PARAM id=\"order\" value=\"0.0\"/></STATE>";
    // The exact text also fixes the child order, ids sorted alphabetically, and the number format,
    // with at least one decimal.
    EXPECT_EQ(text, juce::String(expectedText));

    // Loading a fresh save and saving again must give identical bytes.
    load(m);
    EXPECT_EQ(save(), m);
}

TEST_F(StateBlob, RoundTripCarriesEveryParameter)
{
    // Non-default values of several kinds: an index, the continuous fader, a switch, a dB gain and
    // a stage.
    probe.set("order", 52.0f);
    probe.set("fader", 0.5f);
    probe.set("comp_in", 1.0f);
    probe.set("eq_lf_gain", -7.5f);
    probe.set("drive_stage", 2.0f);
    const auto m = save();

    auto other = loadedWith(m);
    TarnwickProcessorProbe o(*other);
    EXPECT_EQ(o.raw("order"), 52.0f);
    EXPECT_EQ(o.raw("fader"), 0.5f);
    EXPECT_EQ(o.raw("comp_in"), 1.0f);
    EXPECT_EQ(o.raw("eq_lf_gain"), -7.5f);
    EXPECT_EQ(o.raw("drive_stage"), 2.0f);

    // The second processor's save equals the first's byte for byte.
    EXPECT_EQ(saveOf(*other), m);
}

TEST_F(StateBlob, RootTagIsMatchedIgnoringCaseOtherRootsAreIgnored)
{
    // The lowercase root is accepted, so the fader becomes 0.25.
    load(blobOf("<state><PARAM id=\"fader\" value=\"0.25\"/></state>"));
    EXPECT_EQ(probe.raw("fader"), 0.25f);

    // Any other root is ignored whole: the fader keeps 0.25 rather than taking 0.5.
    load(blobOf("<PARAMS><PARAM id=\"fader\" value=\"0.5\"/></PARAMS>"));
    EXPECT_EQ(probe.raw("fader"), 0.25f);
}

TEST_F(StateBlob, PartialDocumentsChangeOnlyWhatTheyName)
{
    probe.set("gate_thr", -30.0f);
    // Only the fader is named: gate_thr keeps -30, the unknown id is skipped, and with no
    // autoMatchDb no offset becomes pending.
    load(blobOf("<STATE><PARAM id=\"fader\" value=\"0.5\"/><PARAM id=\"nonsense\" value=\"3\"/></STATE>"));
    EXPECT_EQ(probe.raw("fader"), 0.5f);
    EXPECT_EQ(probe.raw("gate_thr"), -30.0f);
    EXPECT_FALSE(probe.restorePending());
}

TEST_F(StateBlob, BrokenBlobsAreIgnoredWhole)
{
    probe.set("fader", 0.3f);
    const auto good = blobOf("<STATE><PARAM id=\"fader\" value=\"0.9\"/></STATE>");

    std::vector<juce::MemoryBlock> bad;
    bad.emplace_back();                                      // empty
    bad.emplace_back(good.getData(), 8);                     // header only
    bad.emplace_back(good.getData(), good.getSize() / 2);    // truncated text
    bad.emplace_back(std::string(200, 'x').data(), 200);     // another format
    {
        auto wrongMagic = good;
        static_cast<uint8_t*>(wrongMagic.getData())[0] ^= 0xff;
        bad.push_back(wrongMagic);
    }
    {
        auto negativeLength = good;
        static_cast<uint8_t*>(negativeLength.getData())[7] = 0xff; // huge length as unsigned, negative as signed
        bad.push_back(negativeLength);
    }
    {
        // Appends 500 bytes of the loop counter after a valid header, giving a text that is not
        // XML.
        juce::Random r(3);
        juce::MemoryBlock garbage(good.getData(), 8);
        for (int i = 0; i < 500; ++i)
            garbage.append(&i, 1);
        bad.push_back(garbage);
    }

    // After every refused blob the fader keeps 0.3, so no part of a broken blob is applied.
    for (const auto& m : bad)
    {
        load(m);
        EXPECT_EQ(probe.raw("fader"), 0.3f);
    }
    // A null pointer with zero size is refused the same way.
    proc->setStateInformation(nullptr, 0);
    EXPECT_EQ(probe.raw("fader"), 0.3f);
}

TEST_F(StateBlob, MalformedOrHangingTextIsIgnored)
{
    // A multi-byte sequence cut off by the length field, and a stray
    // continuation byte: the framework's reader would run past the end.
    probe.set("fader", 0.3f);
    // A processing instruction followed by text (also after a comment): the
    // framework's parser would never return. An attribute named twice (also
    // through the framework's "base64:" prefix): its tree would read one and
    // save another.
    const char* texts[] = { "<STATE><PARAM id=\"fader\" value=\"0.9\"/></STATE>\xe2\x82",
                            "<STATE><PARAM id=\"fader\" value=\"0.9\"/>\x80</STATE>",
                            "<?xml version=\"1.0\"?><STATE><?x?>8<PARAM id=\"fader\" value=\"0.9\"/></STATE>",
                            "<STATE>text<?x?> <!--c-->text<PARAM id=\"fader\" value=\"0.9\"/></STATE>",
                            // After a malformed tag the parser reads on and meets the
                            // instruction inside the attribute value as markup.
                            "<STATE><PARAM id=\"fader\" value=\"0.9<?xml a=\"1\"?><?T a=\"1\"/>\"?>t\"/></STATE>",
                            // So the form is refused inside a comment too.
                            "<STATE><!-- <?x?>text --><PARAM id=\"fader\" value=\"0.9\"/></STATE>",
                            "<STATE><PARAM id=\"fader\" value=\"x\" value=\"0.9\"/></STATE>",
                            "<STATE><PARAM id=\"fader\" value=\"0.9\" base64:value=\"AAAA\"/></STATE>",
                            "<STATE autoMatchDb=\"1\" autoMatchDb=\"2\"><PARAM id=\"fader\" value=\"0.9\"/></STATE>" };
    // Each text is wrapped raw, so the framework cannot rewrite it before the load, and each must
    // leave the fader at 0.3.
    for (const char* text : texts)
    {
        load(rawBlobOf(text));
        EXPECT_EQ(probe.raw("fader"), 0.3f) << text;
    }
}

// Comments are read through by the framework's parser, so a hand-edited state
// with comments loads; so does an instruction followed by markup.
TEST_F(StateBlob, CommentsAndInstructionsBeforeMarkupAreRead)
{
    const char* texts[] = {
        "<STATE><!--c-->text<PARAM id=\"fader\" value=\"0.9\"/></STATE>",
        ("<?xml version=\"1.0\"?><!-- saved by hand --><STATE>\n  <!-- the fader -->\n"
         "  <PARAM id=\"fader\" value=\"0.9\"/><!-- louder --></STATE>"),
        "<STATE><?x?><PARAM id=\"fader\" value=\"0.9\"/><?y?> <!--c--></STATE>",
        "<STATE><![CDATA[<?x?><b>]]><PARAM id=\"fader\" value=\"0.9\"/></STATE>",
    };
    for (const char* text : texts)
    {
        // The fader is reset before each text so that each load is seen on its own.
        probe.set("fader", 0.3f);
        load(rawBlobOf(text));
        EXPECT_EQ(probe.raw("fader"), 0.9f) << text;
    }
}

TEST_F(StateBlob, HugeLengthFieldReadsOnlyWhatIsThere)
{
    auto m = blobOf("<STATE><PARAM id=\"fader\" value=\"0.9\"/></STATE>");
    auto* bytes = static_cast<uint8_t*>(m.getData());
    // The length bytes become 0x7fffffff, the largest positive 32-bit length; unlike the negative
    // length refused earlier, the load reads only the bytes present and still sets the fader.
    bytes[4] = 0xff;
    bytes[5] = 0xff;
    bytes[6] = 0xff;
    bytes[7] = 0x7f;
    load(m);
    EXPECT_EQ(probe.raw("fader"), 0.9f);
}

TEST_F(StateBlob, LoadedMatchWaitsAndIsSavedUntilTheAudioThreadTakesIt)
{
    load(blobOf("<STATE autoMatchDb=\"25\"/>"));
    EXPECT_TRUE(probe.restorePending());
    // While the offset is pending, a save reports it, so saving before any audio keeps it.
    EXPECT_EQ(xmlOf(save())->getDoubleAttribute("autoMatchDb"), 25.0);

    proc->prepareToPlay(48000.0, 64);
    EXPECT_TRUE(probe.restorePending()); // prepare does not consume it
    runBlock();
    EXPECT_FALSE(probe.restorePending());
    // 25 dB is clamped to 18 when processBlock takes it, and both chains receive it.
    EXPECT_EQ(probe.chain(0).comp.matchDb, 18.0);
    EXPECT_EQ(probe.chain(1).comp.matchDb, 18.0);
    // Once the offset is taken, a save reports the processor's current match value.
    EXPECT_EQ(xmlOf(save())->getDoubleAttribute("autoMatchDb"), probe.currentMatch());
}

TEST_F(StateBlob, MatchOffsetIsClampedBothWays)
{
    // -40 clamps to -18, while 3.5 is inside the range and passes unchanged; each load is taken by
    // the block that follows it.
    load(blobOf("<STATE autoMatchDb=\"-40\"/>"));
    runBlock();
    EXPECT_EQ(probe.chain(0).comp.matchDb, -18.0);
    load(blobOf("<STATE autoMatchDb=\"3.5\"/>"));
    runBlock();
    EXPECT_EQ(probe.chain(1).comp.matchDb, 3.5);
}

TEST_F(StateBlob, DocumentWithoutMatchLeavesTheRunningOffset)
{
    // Once 4 dB is taken, a document without autoMatchDb leaves nothing pending, so the next block
    // keeps 4 and saves still report it.
    load(blobOf("<STATE autoMatchDb=\"4\"/>"));
    runBlock();
    load(blobOf("<STATE><PARAM id=\"fader\" value=\"0.5\"/></STATE>"));
    EXPECT_FALSE(probe.restorePending());
    runBlock();
    EXPECT_EQ(probe.chain(0).comp.matchDb, 4.0);
    EXPECT_EQ(xmlOf(save())->getDoubleAttribute("autoMatchDb"), 4.0);
}

TEST_F(StateBlob, NonFiniteValuesNeverGetIn)
{
    probe.set("fader", 0.3f);
    probe.set("hpf", 100.0f);
    // NaN and inf values are skipped per parameter while the finite gate_thr still loads, and a
    // NaN offset is not made pending.
    load(blobOf("<STATE autoMatchDb=\"nan\"><PARAM id=\"fader\" value=\"nan\"/>"
                "<PARAM id=\"hpf\" value=\"inf\"/><PARAM id=\"gate_thr\" value=\"-20\"/></STATE>"));
    EXPECT_EQ(probe.raw("fader"), 0.3f);
    EXPECT_NEAR(probe.raw("hpf"), 100.0f, 1e-3f);
    EXPECT_EQ(probe.raw("gate_thr"), -20.0f);
    EXPECT_FALSE(probe.restorePending());

    const auto saved = xmlOf(save());
    EXPECT_TRUE(std::isfinite(saved->getDoubleAttribute("autoMatchDb")));
    // The saved offset is finite, 0 here, and so is every saved PARAM value.
    EXPECT_EQ(saved->getDoubleAttribute("autoMatchDb"), 0.0);
    for (auto* child : saved->getChildIterator())
        EXPECT_TRUE(std::isfinite(child->getDoubleAttribute("value"))) << child->getStringAttribute("id");

    // -inf is refused as an offset too.
    load(blobOf("<STATE autoMatchDb=\"-inf\"/>"));
    EXPECT_FALSE(probe.restorePending());
}

TEST_F(StateBlob, OutOfRangeValuesAreClampedNeverNaN)
{
    load(blobOf("<STATE><PARAM id=\"hpf\" value=\"-5\"/><PARAM id=\"lpf\" value=\"1e9\"/>"
                "<PARAM id=\"comp_ratio\" value=\"0\"/><PARAM id=\"input\" value=\"-300\"/></STATE>"));
    // Each out-of-range value clamps to the nearer end of its range: hpf -5 to 20, comp_ratio 0 to
    // 1, input -300 to -20, and lpf 1e9 to within 0.01 of 25000.
    EXPECT_EQ(probe.raw("hpf"), 20.0f);
    EXPECT_NEAR(probe.raw("lpf"), 25000.0f, 0.01f);
    EXPECT_EQ(probe.raw("comp_ratio"), 1.0f);
    EXPECT_EQ(probe.raw("input"), -20.0f);
    // No parameter's normalised value may be NaN or infinite after the clamp.
    for (auto* p : proc->getParameters())
        EXPECT_TRUE(std::isfinite(p->getValue()));

    // What is saved is what plays, also for a parameter that was at the end
    // already, and it saves the same bytes once loaded again.
    load(blobOf("<STATE><PARAM id=\"comp_rel\" value=\"8000\"/><PARAM id=\"input\" value=\"-300\"/></STATE>"));
    // comp_rel 8000 clamps to 2000, and input was already at its end from the load before; both
    // must save as exactly what plays.
    const auto saved = save();
    const auto xml = xmlOf(saved);
    for (auto* child : xml->getChildIterator())
        EXPECT_EQ(static_cast<float>(child->getDoubleAttribute("value")),
                  probe.raw(child->getStringAttribute("id").toRawUTF8())) << child->getStringAttribute("id");
    load(saved);
    // Reloading the clamped save must not move any value again.
    EXPECT_EQ(save(), saved);
}

TEST_F(StateBlob, NonNumericMatchReadsAsZero)
{
    // A non-numeric offset is still taken, reads as 0 and replaces the running 4 dB.
    load(blobOf("<STATE autoMatchDb=\"4\"/>"));
    runBlock();
    load(blobOf("<STATE autoMatchDb=\"loud\"/>"));
    runBlock();
    EXPECT_EQ(probe.chain(0).comp.matchDb, 0.0);
}

// A save writes the value that plays. A loaded text is written back only
// when it is a plain number that reads back to exactly that value; anything
// else is replaced by the value itself.
TEST_F(StateBlob, SaveWritesTheValueThatPlays)
{
    const struct
    {
        const char* id;
        const char* loaded;
        float plays;
        const char* saved;
    } rows[] = {
        { "comp_in", "0.7", 1.0f, "1.0" },
        { "order", "52.4", 52.0f, "52.0" },
        { "drive_stage", "1.6", 2.0f, "2.0" },
        { "input", "3.04", 3.0f, "3.0" },
        { "gate_thr", "abc", 0.0f, "0.0" },
        { "gate_thr", "-5p", -5.0f, "-5.0" },
        { "filt_in", "n1", 0.0f, "0.0" },
        { "comp_ratio", " 4", 4.0f, "4.0" },
        { "hpf", "-5", 20.0f, "20.0" },
        { "lpf", "1e9", 25000.0f, "25000.0" },
        { "fader", "0.5", 0.5f, "0.5" },
        { "fader", "0.50", 0.5f, "0.50" },
        { "comp_att", "10", 10.0f, "10" },
        { "eq_hf_freq", "8000", 8000.0f, "8000" },
        { "input", "1e1", 10.0f, "1e1" },
        { "input", "-12.5", -12.5f, "-12.5" },
        { "gate_hold", "50.000", 50.0f, "50.000" },
    };
    // Switches and indices snap (0.7 plays 1, 52.4 plays 52), non-numbers read as 0 and then
    // clamp, a number is read up to trailing junk (-5p plays -5), and a leading space keeps the
    // value but not the text. Texts such as 0.50, 1e1 and 50.000 read back exactly and are kept as
    // written.
    for (const auto& row : rows)
    {
        SCOPED_TRACE(juce::String(row.id) + " \"" + row.loaded + "\"");
        // The value text is spliced into a one-parameter document that is loaded into a fresh
        // processor.
        const auto blob = blobOf(juce::String("<STATE><PARAM id=\"") + row.id + "\" value=\"" + row.loaded + "\"/></STATE>");
        auto fresh = loadedWith(blob);
        EXPECT_EQ(fresh->apvts.getRawParameterValue(row.id)->load(), row.plays);

        const auto saved = saveOf(*fresh);
        const auto xml = xmlOf(saved);
        ASSERT_NE(xml, nullptr);
        EXPECT_EQ(xml->getChildByAttribute("id", row.id)->getStringAttribute("value"), juce::String(row.saved));

        // Whatever text was written, the save loads and saves the same bytes again.
        EXPECT_EQ(saveOf(*loadedWith(saved)), saved);
    }
}

// The root is always written as "STATE", whatever case it was loaded with.
TEST_F(StateBlob, LowerCaseRootIsSavedAsState)
{
    load(blobOf("<state autoMatchDb=\"2\"><PARAM id=\"fader\" value=\"0.25\"/></state>"));
    const auto xml = xmlOf(save());
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getTagName(), "STATE");
    // The fader's text 0.25 reads back exactly, so it is kept as written.
    EXPECT_EQ(xml->getChildByAttribute("id", "fader")->getStringAttribute("value"), "0.25");
}

// What the state is not made of never reaches the tree or the next save:
// other elements (also ones with a parameter's id), other attributes on the
// root and on PARAM, damaged ids. What the document names correctly loads.
TEST_F(StateBlob, PartsTheStateIsNotMadeOfAreDropped)
{
    load(blobOf("<STATE autoMatchDb=\"1.5\" editor=\"wide\"><NOTE text=\"hi\"><PARAM id=\"gate_thr\" value=\"-10\"/></NOTE>"
                "<PARM id=\"input\" value=\"5\"/><PARAM id=\"fader\" value=\"0.5\" value0=\"50\" colour=\"red\"/>"
                "<PARAM id=\"eq_hmf_g&#28;in\" value=\"3\"/><PARAM i=\"drive\" value=\"50\"/>"
                "<PARAM id=\"comp_thr\" value=\"-30\"/><PARAM id=\"comp_thr\" value=\"-40\"/></STATE>"));
    EXPECT_EQ(probe.raw("fader"), 0.5f);
    // comp_thr is named twice, and the first value, -30, is the one kept.
    EXPECT_EQ(probe.raw("comp_thr"), -30.0f);
    // gate_thr, input, eq_hmf_gain and drive stay at their defaults, because only nested, misnamed
    // or damaged entries named them.
    EXPECT_EQ(probe.raw("gate_thr"), -50.0f);
    EXPECT_EQ(probe.raw("input"), 0.0f);
    EXPECT_EQ(probe.raw("eq_hmf_gain"), 0.0f);
    EXPECT_EQ(probe.raw("drive"), 0.0f);

    // The tree holds no root attributes, not even autoMatchDb, and exactly one child per
    // parameter.
    EXPECT_EQ(proc->apvts.state.getNumProperties(), 0);
    EXPECT_EQ(proc->apvts.state.getNumChildren(), 33);
    const auto xml = xmlOf(save());
    ASSERT_NE(xml, nullptr);
    // The save adds only autoMatchDb back, carrying the loaded 1.5.
    EXPECT_EQ(xml->getNumAttributes(), 1);
    EXPECT_EQ(xml->getDoubleAttribute("autoMatchDb"), 1.5);
    ASSERT_EQ(xml->getNumChildElements(), 33);
    juce::StringArray ids;
    for (auto* child : xml->getChildIterator())
    {
        EXPECT_EQ(child->getTagName(), "PARAM");
        EXPECT_EQ(child->getNumAttributes(), 2);
        ASSERT_NE(proc->apvts.getParameter(child->getStringAttribute("id")), nullptr) << child->getStringAttribute("id");
        // Collecting ids without duplicates and counting 33 shows that each parameter is saved
        // once, the doubled comp_thr included.
        ids.addIfNotAlreadyThere(child->getStringAttribute("id"));
    }
    EXPECT_EQ(ids.size(), 33);
    // The parameters the document named come first, in its order.
    EXPECT_EQ(xml->getChildElement(0)->getStringAttribute("id"), "fader");
    EXPECT_EQ(xml->getChildElement(1)->getStringAttribute("id"), "comp_thr");
}

// Every seed of the state fuzzers, among them the blobs whose next save could
// not be read: whatever a load accepts or refuses, the next save reads back
// with the framework's reader, holds only the state, loads into a fresh
// processor and saves the same bytes there.
TEST_F(StateBlob, NextSaveAfterAnyCorpusBlobLoadsAndSavesTheSameBytes)
{
    const juce::File corpus(TARNWICK_SOURCE_DIR "/tests/fuzz/corpus/state");
    const auto files = corpus.findChildFiles(juce::File::findFiles, false);
    // At least 14 seed files are expected, five of them the named saves-unreadable files.
    ASSERT_GE(files.size(), 14);
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(corpus.getChildFile("saves-unreadable-" + juce::String(i) + ".bin").existsAsFile()) << i;

    for (const auto& file : files)
    {
        SCOPED_TRACE(file.getFileName());
        juce::MemoryBlock blob;
        ASSERT_TRUE(file.loadFileAsData(blob));
        // Each blob, accepted or refused, goes into a fresh processor, whose save must read back
        // as a well-formed state.
        auto first = loadedWith(blob);
        const auto saved = saveOf(*first);

        const auto xml = xmlOf(saved);
        ASSERT_NE(xml, nullptr);
        EXPECT_EQ(xml->getTagName(), "STATE");
        EXPECT_EQ(xml->getNumAttributes(), 1);
        EXPECT_EQ(xml->getNumChildElements(), 33);
        for (auto* child : xml->getChildIterator())
        {
            EXPECT_EQ(child->getNumAttributes(), 2);
            const auto id = child->getStringAttribute("id");
            ASSERT_NE(first->apvts.getParameter(id), nullptr) << id;
            // Every saved value, read as a float, equals the value that plays.
            EXPECT_EQ(static_cast<float>(child->getDoubleAttribute("value")), first->apvts.getRawParameterValue(id)->load()) << id;
        }

        EXPECT_EQ(saveOf(*loadedWith(saved)), saved);
    }
}

// The blobs whose next save could not be read (found by fuzzing): each loads
// what it names correctly, and the damaged part is neither played nor saved.
TEST_F(StateBlob, DamagedBlobsLoadWhatTheyNameAndSaveCleanly)
{
    const struct
    {
        const char* file;
        const char* id; // the parameter at the damaged part
        float plays;
        const char* saved;
        const char* idNamedCorrectly;
        float itPlays;
    } rows[] = {
        { "saves-unreadable-1.bin", "gate_thr", -5.0f, "-5.0", "eq_lf_freq", 409.8721923828125f },  // value "-5p"
        { "saves-unreadable-2.bin", "gate_hold", 50.0f, "50.0", "lpf", 25000.0f },   // value0="50"; PAN4juce... element
        { "saves-unreadable-3.bin", "filt_in", 0.0f, "0.0", "drive_stage", 2.0f },   // value "n1"
        { "saves-unreadable-4.bin", "eq_lf_gain", 0.0f, "0.0", "gate_rel", 1415.441650390625f }, // PARM element
        { "saves-unreadable-5.bin", "hpf", 20.0f, "20.0", "eq_hmf_freq", 2500.0f },  // value "1,0"; id with &#28;
    };
    // Each row names the parameter at the damaged spot with the value it plays and saves, and
    // another parameter the blob names correctly with the exact value it must play.
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.file);
        juce::MemoryBlock blob;
        ASSERT_TRUE(juce::File(TARNWICK_SOURCE_DIR "/tests/fuzz/corpus/state").getChildFile(row.file).loadFileAsData(blob));
        auto fresh = loadedWith(blob);
        // The damaged value plays as the same rules give elsewhere, for example -5p reads its
        // leading -5.
        EXPECT_EQ(fresh->apvts.getRawParameterValue(row.id)->load(), row.plays);
        EXPECT_EQ(fresh->apvts.getRawParameterValue(row.idNamedCorrectly)->load(), row.itPlays);

        const auto saved = saveOf(*fresh);
        const auto xml = xmlOf(saved);
        ASSERT_NE(xml, nullptr);
        // Its saved text is the played value written afresh, not the damaged text.
        EXPECT_EQ(xml->getChildByAttribute("id", row.id)->getStringAttribute("value"), juce::String(row.saved));
    }
}
} // namespace
