// A sequence of steps on one fresh processor: load a blob, set a parameter
// from a typed text or from a host value, process a block, save and load the
// save again. Each input starts from a new processor, so whatever the steps
// before a failure did replays from that one input.
//
// Input: a list of steps, each an opcode byte (taken modulo the number of
// steps) and its operands; an operand cut off by the end of the input ends
// the sequence. After every step the parameters are finite and in range;
// every save reads back with the framework's reader, loads into a fresh
// processor and into this one, and both save the same bytes again.

#include "FuzzSupport.h"

#include <cmath>
#include <cstdint>
#include <cstring>

using fuzzsupport::check;

namespace
{
struct Reader
{
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    bool take(void* into, size_t n)
    {
        if (size - at < n)
            return false;
        std::memcpy(into, data + at, n);
        at += n;
        return true;
    }

    bool byte(uint8_t& b) { return take(&b, 1); }
};

std::unique_ptr<TarnwickProcessor> freshProcessor()
{
    static auto* framework = new juce::ScopedJuceInitialiser_GUI(); // lives until exit, as in FuzzSupport
    juce::ignoreUnused(framework);
    std::unique_ptr<TarnwickProcessor> p(static_cast<TarnwickProcessor*>(createPluginFilter()));
    p->setRateAndBufferSizeDetails(48000.0, 256);
    p->prepareToPlay(48000.0, 256);
    return p;
}

juce::MemoryBlock save(TarnwickProcessor& p)
{
    juce::MemoryBlock m;
    p.getStateInformation(m);
    return m;
}

void checkParameters(TarnwickProcessor& p)
{
    for (auto* param : p.getParameters())
    {
        const float v = param->getValue();
        check(std::isfinite(v) && v >= 0.0f && v <= 1.0f, "parameter in range");
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(param))
        {
            const float raw = p.apvts.getRawParameterValue(ranged->getParameterID())->load();
            const auto& range = ranged->getNormalisableRange();
            check(std::isfinite(raw) && raw >= range.start && raw <= range.end, "raw value in range");
        }
    }
}

// A save must read back with the framework's reader, load into a fresh
// processor and into this one, and save the same bytes from both.
void checkSave(TarnwickProcessor& p)
{
    const auto saved = save(p);
    auto xml = juce::AudioProcessor::getXmlFromBinary(saved.getData(), static_cast<int>(saved.getSize()));
    check(xml != nullptr, "saved state reads back");
    check(xml->hasTagName("STATE") && xml->getNumChildElements() == p.getParameters().size(), "saved state is whole");
    check(std::isfinite(xml->getDoubleAttribute("autoMatchDb")), "finite saved match offset");

    auto other = freshProcessor();
    other->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    check(save(*other) == saved, "fresh instance saves the same bytes");

    p.setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    check(save(p) == saved, "reloaded state saves the same bytes");
}

void process(TarnwickProcessor& p, int samples, uint32_t seed)
{
    static juce::AudioBuffer<float> buffer(2, 1024);
    static juce::MidiBuffer midi;
    buffer.setSize(2, samples, false, false, true);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < samples; ++i)
        {
            seed = seed * 1664525u + 1013904223u;
            buffer.setSample(ch, i, static_cast<float>(seed >> 8) / 8388608.0f - 1.0f);
        }
    p.processBlock(buffer, midi);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < samples; ++i)
            check(std::isfinite(buffer.getSample(ch, i)), "finite output");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto proc = freshProcessor();
    const auto& params = proc->getParameters();
    Reader in { data, size };

    for (uint8_t op = 0; in.byte(op);)
    {
        switch (op % 5)
        {
            case 0: // load a blob: 16-bit length, then that many bytes
            {
                uint16_t length = 0;
                if (! in.take(&length, 2))
                    return 0;
                const auto n = std::min<size_t>(length, size - in.at);
                proc->setStateInformation(data + in.at, static_cast<int>(n));
                in.at += n;
                break;
            }
            case 1: // a typed text for a parameter: index, length, text
            {
                uint8_t index = 0, length = 0;
                if (! in.byte(index) || ! in.byte(length))
                    return 0;
                const auto n = std::min<size_t>(length, size - in.at);
                const auto* chars = reinterpret_cast<const char*>(data + in.at);
                in.at += n;
                // Texts come as checked UTF-8 (the framework's strings read
                // past the end of malformed sequences); other bytes are no text.
                if (! juce::CharPointer_UTF8::isValidString(chars, static_cast<int>(n)))
                    break;
                auto* param = params[index % params.size()];
                param->setValueNotifyingHost(param->getValueForText(juce::String::fromUTF8(chars, static_cast<int>(n))));
                break;
            }
            case 2: // a host value for a parameter: index, 32-bit position
            {
                uint8_t index = 0;
                uint32_t position = 0;
                if (! in.byte(index) || ! in.take(&position, 4))
                    return 0;
                params[index % params.size()]->setValueNotifyingHost(static_cast<float>(position / 4294967295.0));
                break;
            }
            case 3: // a block of noise: its length in samples
            {
                uint16_t samples = 0;
                if (! in.take(&samples, 2))
                    return 0;
                process(*proc, samples % 1025, samples);
                break;
            }
            default: // save, then load the save
                checkSave(*proc);
                break;
        }
        checkParameters(*proc);
    }
    checkSave(*proc);
    return 0;
}
