#include "HostedVst3.h"

#include "ClapTestSupport.h"
#include "ParameterTable.h"

#include <juce_audio_processors/format_types/juce_VST3Headers.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

// The VST3 plug-in as the framework's VST3 host sees it: the same parameters,
// texts, latency and state as the CLAP plug-in and the processor itself.

namespace
{
using vst3test::loadVst3;
using vst3test::parameterNamed;

// What the framework's VST3 client writes after the processor's own state (no
// private data: the processor brings its own bypass).
const std::string clientTrailer = std::string(16, '\0') + "JUCEPrivateData";

// The module's own state, read from its component as a host saves it.
std::vector<uint8_t> componentState(juce::AudioPluginInstance& plugin)
{
    struct Reader : juce::ExtensionsVisitor
    {
        void visitVST3Client(const VST3Client& client) override
        {
            auto* component = static_cast<Steinberg::Vst::IComponent*>(client.getIComponentPtr());
            Steinberg::MemoryStream stream;
            if (component != nullptr && component->getState(&stream) == Steinberg::kResultOk)
                bytes.assign(stream.getData(), stream.getData() + stream.getSize());
        }
        std::vector<uint8_t> bytes;
    } reader;
    plugin.getExtensions(reader);
    return reader.bytes;
}

bool setComponentState(juce::AudioPluginInstance& plugin, const std::vector<uint8_t>& bytes)
{
    struct Writer : juce::ExtensionsVisitor
    {
        explicit Writer(const std::vector<uint8_t>& b) : bytes(b) {}
        void visitVST3Client(const VST3Client& client) override
        {
            auto* component = static_cast<Steinberg::Vst::IComponent*>(client.getIComponentPtr());
            Steinberg::MemoryStream stream;
            Steinberg::int32 written = 0;
            stream.write(const_cast<uint8_t*>(bytes.data()), static_cast<Steinberg::int32>(bytes.size()), &written);
            stream.seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
            ok = component != nullptr && component->setState(&stream) == Steinberg::kResultOk;
        }
        const std::vector<uint8_t>& bytes;
        bool ok = false;
    } writer(bytes);
    plugin.getExtensions(writer);
    return writer.ok;
}

// The processor's own blob in a state the VST3 wrote.
std::vector<uint8_t> processorPart(const std::vector<uint8_t>& state)
{
    if (state.size() < clientTrailer.size()
        || std::memcmp(state.data() + state.size() - clientTrailer.size(), clientTrailer.data(), clientTrailer.size()) != 0)
        return {};
    return { state.begin(), state.end() - static_cast<std::ptrdiff_t>(clientTrailer.size()) };
}

// The CLAP's own blob at the start of the processor's part: the framework's
// binary XML, an 8-byte header with the text's length, the text and a zero.
std::vector<uint8_t> clapPart(const std::vector<uint8_t>& blob)
{
    if (blob.size() < 9)
        return {};
    const auto length = 9 + static_cast<size_t>(juce::ByteOrder::littleEndianInt(blob.data() + 4));
    return length <= blob.size() ? std::vector<uint8_t>(blob.begin(), blob.begin() + static_cast<std::ptrdiff_t>(length))
                                 : std::vector<uint8_t> {};
}

// A normalised value as the CLAP plug-in takes it: a step's index for a
// switch, a choice or a whole number, else the normalised value itself.
double clapValue(const juce::RangedAudioParameter& p, float normalised)
{
    const bool stepped = dynamic_cast<const juce::AudioParameterBool*>(&p) != nullptr
                      || dynamic_cast<const juce::AudioParameterChoice*>(&p) != nullptr
                      || dynamic_cast<const juce::AudioParameterInt*>(&p) != nullptr;
    return stepped ? std::round(normalised * static_cast<float>(std::max(2, p.getNumSteps()) - 1)) : normalised;
}

// A block of a 1 kHz sine at -12 dBFS on every channel.
void fillSine(juce::AudioBuffer<float>& buffer, double sampleRate, int64_t& position)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const auto v = static_cast<float>(0.25 * std::sin(2.0 * juce::MathConstants<double>::pi * 1000.0
                                                          * static_cast<double>(position + i) / sampleRate));
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            buffer.setSample(ch, i, v);
    }
    position += buffer.getNumSamples();
}
} // namespace

TEST(Vst3Plugin, ParametersNamesDefaultsAndTextsAreTheClaps)
{
    auto plugin = loadVst3();
    ASSERT_NE(plugin, nullptr);
    claptest::Rig clap;
    std::unique_ptr<juce::AudioProcessor> own(createPluginFilter());

    const auto& params = plugin->getParameters();
    ASSERT_EQ(params.size(), tarnwick::numParameters + 1);
    EXPECT_EQ(params.getLast()->getName(64), "Bypass");
    EXPECT_EQ(plugin->getBypassParameter(), params.getLast());
    for (int i = 0; i < tarnwick::numParameters; ++i)
    {
        const auto& spec = tarnwick::parameterTable[i];
        SCOPED_TRACE(spec.id);
        auto* hosted = params[i];
        auto* mine = dynamic_cast<juce::RangedAudioParameter*>(own->getParameters()[i]);
        ASSERT_NE(mine, nullptr);
        EXPECT_EQ(hosted->getName(64), spec.name);
        EXPECT_NEAR(hosted->getDefaultValue(), mine->getDefaultValue(), 1e-6f);
        for (const float v : { 0.0f, 0.1f, 0.3f, 0.55f, 0.7f, 0.9f, 1.0f })
        {
            const auto clapText = clap.instance.valueToText(claptest::paramId(spec.id), clapValue(*mine, v));
            ASSERT_TRUE(clapText.has_value());
            EXPECT_EQ(hosted->getText(v, 64).toStdString(), *clapText) << "at " << v;
        }
    }

    // The texts a host's generic editor shows.
    const auto textAt = [&](const char* name, float plain) {
        auto* hosted = parameterNamed(*plugin, name);
        auto* mine = dynamic_cast<juce::RangedAudioParameter*>(own->getParameters()[plugin->getParameters().indexOf(hosted)]);
        return hosted->getText(mine->convertTo0to1(plain), 64);
    };
    EXPECT_EQ(textAt("Gate Release", 1500.0f), "1.50 s");
    EXPECT_EQ(textAt("High-pass", 20.0f), "Off");
    EXPECT_EQ(textAt("Fader", 0.0f), "-inf dB");
}

TEST(Vst3Plugin, NoLatencyAndNoTail)
{
    auto plugin = loadVst3();
    ASSERT_NE(plugin, nullptr);
    plugin->prepareToPlay(48000.0, 512);
    EXPECT_EQ(plugin->getLatencySamples(), 0);
    EXPECT_EQ(plugin->getTailLengthSeconds(), 0.0);
}

// A state saved by the VST3 is the processor's blob, with the framework's
// marker after it: the CLAP and the standalone program's processor load it
// and save that blob again byte for byte, and a CLAP state loads into the
// VST3, which then saves the same bytes.
TEST(Vst3Plugin, StateCrossesToTheClapAndBackByteForByte)
{
    auto plugin = loadVst3();
    ASSERT_NE(plugin, nullptr);
    plugin->prepareToPlay(48000.0, 512);
    for (const auto& [name, value] : { std::pair { "Input Gain", 0.65f }, { "EQ In", 1.0f }, { "Comp Ratio", 0.3f },
                                       { "Order", 52.0f / 119.0f }, { "Fader", 0.9f } })
        parameterNamed(*plugin, name)->setValueNotifyingHost(value);
    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    buffer.clear();
    plugin->processBlock(buffer, midi);

    const auto vst3Saved = componentState(*plugin);
    const auto blob = clapPart(processorPart(vst3Saved));
    ASSERT_FALSE(blob.empty()) << "the state ends with the framework's marker";

    // What a fresh CLAP instance saves after loading the given state.
    const auto clapResaves = [](const std::vector<uint8_t>& state, claptest::Rig& clap) {
        clap.start(48000.0, 512);
        std::vector<uint8_t> saved;
        EXPECT_TRUE(clap.instance.loadState(state));
        EXPECT_TRUE(clap.instance.saveState(saved));
        return saved;
    };
    claptest::Rig clap;
    EXPECT_EQ(clapResaves(blob, clap), blob);
    EXPECT_NEAR(*clap.instance.paramValue(claptest::paramId("input")), 0.65, 1e-6);
    EXPECT_NEAR(*clap.instance.paramValue(claptest::paramId("order")), 52.0, 1e-6);
    // The whole VST3 state, marker and all, loads too.
    claptest::Rig whole;
    EXPECT_EQ(clapResaves(vst3Saved, whole), blob);

    // The standalone program's state file is its processor's blob: the same.
    std::unique_ptr<juce::AudioProcessor> standalone(createPluginFilter());
    standalone->setStateInformation(blob.data(), static_cast<int>(blob.size()));
    juce::MemoryBlock file;
    standalone->getStateInformation(file);
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.end()), blob);

    // The other way: a CLAP state with other values.
    claptest::Rig other;
    other.start(48000.0, 512);
    claphost::EventList events;
    events.addParamValue(claptest::paramId("gate_rel"), 0.9);
    events.addParamValue(claptest::paramId("drive_stage"), 2.0);
    claptest::StereoBlock block(64);
    other.instance.process(block.in, block.out, 2, 64, &events);
    other.host.pump();
    std::vector<uint8_t> fromClap;
    ASSERT_TRUE(other.instance.saveState(fromClap));
    ASSERT_TRUE(setComponentState(*plugin, fromClap));
    EXPECT_EQ(clapPart(processorPart(componentState(*plugin))), fromClap);
}

// VST3 hosts restore a plug-in from its state alone (Ardour does): the host's
// Bypass goes with it, after the CLAP's blob, and a state without it (a CLAP
// blob, or a VST3 state saved before it was kept) plays unbypassed.
TEST(Vst3Plugin, TheStateKeepsTheBypassAfterTheClapsBlob)
{
    auto saved = loadVst3();
    ASSERT_NE(saved, nullptr);
    saved->getBypassParameter()->setValueNotifyingHost(1.0f);
    parameterNamed(*saved, "Input Gain")->setValueNotifyingHost(0.65f);
    saved->prepareToPlay(48000.0, 256);
    juce::AudioBuffer<float> silence(2, 256);
    juce::MidiBuffer none;
    silence.clear();
    saved->processBlock(silence, none);
    const auto state = componentState(*saved);
    const auto part = processorPart(state);
    const auto clap = clapPart(part);
    ASSERT_FALSE(clap.empty());
    std::unique_ptr<juce::XmlElement> host(juce::AudioProcessor::getXmlFromBinary(part.data() + clap.size(), static_cast<int>(part.size() - clap.size())));
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->toString(juce::XmlElement::TextFormat().singleLine().withoutHeader()), "<HOST bypass=\"1\"/>");

    // Heard: +6 dB on the input, and the input passes untouched only when bypassed.
    auto loaded = loadVst3(48000.0, 256);
    ASSERT_NE(loaded, nullptr);
    loaded->prepareToPlay(48000.0, 256);
    const auto passesUntouched = [&loaded] {
        juce::AudioBuffer<float> buffer(2, 256);
        juce::MidiBuffer midi;
        for (int b = 0; b < 4; ++b)
        {
            buffer.clear();
            buffer.setSample(0, 100, 0.25f);
            loaded->processBlock(buffer, midi);
        }
        return buffer.getSample(0, 100) == 0.25f;
    };
    for (const auto& [name, bytes, bypassed] : { std::tuple { "the VST3 state", state, true },
                                                 std::tuple { "the CLAP's blob", clap, false } })
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(setComponentState(*loaded, bytes));
        EXPECT_EQ(passesUntouched(), bypassed);
    }
}

// Bypass fades as a section switch does, adds no latency, and once complete
// passes the input bit for bit.
TEST(Vst3Plugin, BypassSwitchesWithoutAClickAndPassesTheInputUntouched)
{
    constexpr double rate = 48000.0;
    auto plugin = loadVst3(rate, 256);
    ASSERT_NE(plugin, nullptr);
    plugin->prepareToPlay(rate, 256);
    parameterNamed(*plugin, "Input Gain")->setValueNotifyingHost(0.65f); // +6 dB
    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE(bypass, nullptr);

    juce::AudioBuffer<float> buffer(2, 256), input(2, 256);
    juce::MidiBuffer midi;
    int64_t position = 0;
    float previous = 0.0f, largestStep = 0.0f;
    const auto run = [&](int blocks, bool expectInput) {
        for (int b = 0; b < blocks; ++b)
        {
            fillSine(input, rate, position);
            buffer.makeCopyOf(input);
            plugin->processBlock(buffer, midi);
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                largestStep = std::max(largestStep, std::abs(buffer.getSample(0, i) - previous));
                previous = buffer.getSample(0, i);
            }
            for (int ch = 0; expectInput && ch < 2; ++ch)
            {
                ASSERT_EQ(std::memcmp(buffer.getReadPointer(ch), input.getReadPointer(ch), 256 * sizeof(float)), 0);
            }
        }
    };
    run(20, false);
    // The steepest the +6 dB sine itself gets, a little more for the fade.
    const float sineStep = static_cast<float>(0.5 * 2.0 * juce::MathConstants<double>::pi * 1000.0 / rate);
    for (int round = 0; round < 3; ++round)
    {
        bypass->setValueNotifyingHost(1.0f);
        run(3, false); // 16 ms: the fade is over
        run(5, true);
        bypass->setValueNotifyingHost(0.0f);
        run(5, false);
    }
    EXPECT_LT(largestStep, sineStep * 1.1f);
    EXPECT_GT(largestStep, sineStep * 0.9f);
}

// Every rate from 44.1 to 192 kHz, mono and stereo, blocks from 1 to 8192
// samples of varying size, and the plug-in deactivated and activated again
// while its settings change: at its defaults the input passes untouched, and
// +6 dB on the input doubles it.
TEST(Vst3Plugin, EveryRateBlockSizeAndWidthAHostUses)
{
    auto plugin = loadVst3();
    ASSERT_NE(plugin, nullptr);
    auto* gain = parameterNamed(*plugin, "Input Gain");
    const int sizes[] = { 1, 7, 64, 333, 8192, 2, 4096, 1000 };
    juce::MidiBuffer midi;
    for (const double rate : { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
        for (const int channels : { 1, 2 })
        {
            SCOPED_TRACE(std::to_string(rate) + " Hz, " + std::to_string(channels) + " channel(s)");
            plugin->releaseResources();
            const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
            ASSERT_TRUE(plugin->setBusesLayout({ { set }, { set } }));
            gain->setValueNotifyingHost(0.5f);
            plugin->prepareToPlay(rate, 8192);
            int64_t position = 0;
            for (const bool boosted : { false, true })
            {
                if (boosted)
                {
                    gain->setValueNotifyingHost(0.65f);
                    // Deactivated and activated again while the value moves.
                    plugin->releaseResources();
                    plugin->prepareToPlay(rate, 8192);
                }
                for (int round = 0; round < 2; ++round)
                    for (const int size : sizes)
                    {
                        juce::AudioBuffer<float> input(channels, size), buffer(channels, size);
                        fillSine(input, rate, position);
                        buffer.makeCopyOf(input);
                        plugin->processBlock(buffer, midi);
                        if (round == 0)
                            continue; // the gain ramps in during the first round
                        for (int ch = 0; ch < channels; ++ch)
                            for (int i = 0; i < size; ++i)
                            {
                                const float in = input.getSample(ch, i), out = buffer.getSample(ch, i);
                                const float expected = boosted ? in * 1.9952623f : in;
                                ASSERT_NEAR(out, expected, boosted ? 2e-5f : 0.0f) << "block of " << size << ", sample " << i;
                            }
                    }
            }
        }
}
