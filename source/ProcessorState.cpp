// The state blob: the parameter tree as the framework's binary XML, root
// "STATE", plus the compressor's learnt loudness-match offset "autoMatchDb".
// As a VST3 a second binary XML element, "HOST", follows with the host's
// Bypass: VST3 hosts (Ardour) restore a plug-in from its state alone, while
// the CLAP and LV2 hosts keep their bypass themselves. Every loader of the
// blob reads the first element and passes over what follows.
// A save writes what the state is made of and nothing else: one PARAM per
// parameter with its id and the value that plays. Whatever else a loaded
// document carried (other elements, other attributes, damaged names and
// texts) stays out of the tree, so the next save is always a clean blob.

#include "PluginProcessor.h"
#include "StateXml.h"

#include <cmath>

namespace
{
// A value text as this program writes it: an optional minus, digits, an
// optional fraction and an optional exponent, nothing before or after.
bool isPlainNumber(const juce::String& text)
{
    auto p = text.getCharPointer();
    const auto digits = [&p]
    {
        int n = 0;
        for (; p.isDigit(); ++p)
            ++n;
        return n;
    };
    if (*p == '-')
        ++p;
    if (digits() == 0)
        return false;
    if (*p == '.')
    {
        ++p;
        if (digits() == 0)
            return false;
    }
    if (*p == 'e' || *p == 'E')
    {
        ++p;
        if (*p == '-' || *p == '+')
            ++p;
        if (digits() == 0)
            return false;
    }
    return p.isEmpty();
}

// The text a save writes for a parameter: the text it was loaded with when
// that is a plain number that reads back to exactly the value that plays (so
// a blob this program saved re-saves byte for byte), else the value itself.
juce::var savedValue(const juce::var& held, float raw)
{
    if (held.isString())
    {
        const auto text = held.toString();
        if (text.length() <= 40 && isPlainNumber(text) && static_cast<float>(text.getDoubleValue()) == raw)
            return text;
    }
    return static_cast<double>(raw);
}

// Where the framework's binary XML that starts a blob ends: an 8-byte
// header that holds the length of the text, the text, and a closing zero.
size_t binaryXmlLength(const void* data, int sizeInBytes)
{
    if (sizeInBytes < 9)
        return 0;
    const auto length = 9 + static_cast<size_t>(juce::ByteOrder::littleEndianInt(static_cast<const char*>(data) + 4));
    return length <= static_cast<size_t>(sizeInBytes) ? length : 0;
}
} // namespace

void TarnwickProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    const auto state = apvts.copyState();

    juce::XmlElement xml(apvts.state.getType());
    // A loaded offset the audio thread has not applied yet is what the
    // session holds, so it is what a save writes.
    const float match = restorePending.load(std::memory_order_acquire)
                            ? restoredAutoMatchDb.load(std::memory_order_relaxed)
                            : currentAutoMatchDb.load(std::memory_order_relaxed);
    xml.setAttribute("autoMatchDb", static_cast<double>(match));

    // The tree's children in their order (the loaded document's, or the
    // framework's), one per parameter.
    for (const auto& child : state)
    {
        const auto id = child.getProperty("id").toString();
        const auto* raw = apvts.getRawParameterValue(id);
        if (raw == nullptr || xml.getChildByAttribute("id", id) != nullptr)
            continue;
        auto* param = xml.createNewChildElement("PARAM");
        param->setAttribute("id", id);
        param->setAttribute("value", savedValue(child.getProperty("value"), raw->load()).toString());
    }
    copyXmlToBinary(xml, destData);

    if (wrapperType == wrapperType_VST3)
    {
        juce::XmlElement host("HOST");
        host.setAttribute("bypass", bypassParameter.get() ? 1 : 0);
        juce::MemoryBlock hostPart;
        copyXmlToBinary(host, hostPart);
        destData.append(hostPart.getData(), hostPart.getSize());
    }
}

std::unique_ptr<juce::XmlElement> TarnwickProcessor::loadableStateXml(const void* data, int sizeInBytes) const
{
    auto xml = stateXmlFromBinary(data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName(apvts.state.getType().toString()))
        return nullptr;
    return xml;
}

void TarnwickProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    const auto xml = loadableStateXml(data, sizeInBytes);
    if (xml == nullptr)
        return;

    if (xml->hasAttribute("autoMatchDb"))
    {
        const auto match = static_cast<float>(xml->getDoubleAttribute("autoMatchDb"));
        if (std::isfinite(match))
        {
            restoredAutoMatchDb.store(match, std::memory_order_relaxed);
            restorePending.store(true, std::memory_order_release);
        }
    }

    // The new tree holds one child per parameter and only its id and value:
    // first the parameters the document names (in its order; a parameter
    // named twice takes its first PARAM), then the others.
    juce::ValueTree tree(apvts.state.getType());
    const auto addParam = [&tree](const juce::String& id, const juce::var& value)
    {
        juce::ValueTree child("PARAM");
        child.setProperty("id", id, nullptr);
        child.setProperty("value", value, nullptr);
        tree.appendChild(child, nullptr);
    };
    for (auto* child : xml->getChildWithTagNameIterator("PARAM"))
    {
        const auto id = child->getStringAttribute("id");
        auto* param = apvts.getParameter(id);
        if (param == nullptr || tree.getChildWithProperty("id", id).isValid())
            continue;
        // A missing value means the default; a value text that gives no
        // finite number leaves the parameter as it is.
        const float current = apvts.getRawParameterValue(id)->load();
        if (! child->hasAttribute("value"))
            addParam(id, param->convertFrom0to1(param->getDefaultValue()));
        else if (const auto text = child->getStringAttribute("value"); std::isfinite(text.getFloatValue()))
            addParam(id, text);
        else
            addParam(id, current);
    }
    // A parameter the document does not name keeps its current value (the
    // framework would otherwise reset it to its default).
    for (auto* p : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(p))
            if (! tree.getChildWithProperty("id", ranged->getParameterID()).isValid())
                addParam(ranged->getParameterID(), apvts.getRawParameterValue(ranged->getParameterID())->load());

    apvts.replaceState(tree);

    // A VST3 state without the host's element (a CLAP or LV2 blob, or one
    // saved before the VST3 kept it) plays unbypassed, as it was saved.
    if (wrapperType == wrapperType_VST3)
    {
        const auto first = binaryXmlLength(data, sizeInBytes);
        const auto host = first > 0 ? stateXmlFromBinary(static_cast<const char*>(data) + first, sizeInBytes - static_cast<int>(first))
                                    : nullptr;
        bypassParameter = host != nullptr && host->hasTagName("HOST") && host->getIntAttribute("bypass") == 1;
    }
}
