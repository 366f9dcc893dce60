// The state blob: the parameter tree as the framework's binary XML, root
// "STATE", plus the compressor's learnt loudness-match offset "autoMatchDb".

#include "PluginProcessor.h"
#include "StateXml.h"

#include <cmath>

void TarnwickProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    auto state = apvts.copyState();
    std::unique_ptr<juce::XmlElement> xml(state.createXml());
    if (xml == nullptr)
        return;

    // A loaded offset the audio thread has not applied yet is what the
    // session holds, so it is what a save writes.
    const float match = restorePending.load(std::memory_order_acquire)
                            ? restoredAutoMatchDb.load(std::memory_order_relaxed)
                            : currentAutoMatchDb.load(std::memory_order_relaxed);
    xml->setAttribute("autoMatchDb", static_cast<double>(match));
    copyXmlToBinary(*xml, destData);
}

void TarnwickProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    auto xml = stateXmlFromBinary(data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName(apvts.state.getType().toString()))
        return;

    if (xml->hasAttribute("autoMatchDb"))
    {
        const auto match = static_cast<float>(xml->getDoubleAttribute("autoMatchDb"));
        if (std::isfinite(match))
        {
            restoredAutoMatchDb.store(match, std::memory_order_relaxed);
            restorePending.store(true, std::memory_order_release);
        }
        // The loaded offset lives in the processor, not in the tree.
        xml->removeAttribute("autoMatchDb");
    }

    // A non-finite value is skipped: that parameter keeps its current value.
    for (auto* child = xml->getFirstChildElement(); child != nullptr;)
    {
        auto* next = child->getNextElement();
        if (child->hasAttribute("value") && ! std::isfinite(child->getStringAttribute("value").getFloatValue()))
            xml->removeChildElement(child, true);
        child = next;
    }

    // A parameter the document does not name keeps its current value (the
    // framework would otherwise reset it to its default).
    for (auto* p : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(p);
        if (ranged == nullptr || xml->getChildByAttribute("id", ranged->getParameterID()) != nullptr)
            continue;

        auto* child = xml->createNewChildElement("PARAM");
        child->setAttribute("id", ranged->getParameterID());
        child->setAttribute("value", static_cast<double>(apvts.getRawParameterValue(ranged->getParameterID())->load()));
    }

    auto tree = juce::ValueTree::fromXml(*xml);
    const auto loaded = tree.createCopy();
    apvts.replaceState(tree);

    // The framework writes a value back into the tree when the load moved its
    // parameter, at the next save; in a logarithmic range a value read back in
    // single precision can land an ulp away from its text, so loading a blob
    // and saving it would change the bytes. That write is made now, and then
    // every child gets back the text it was loaded with, unless that lay
    // beyond the range: there the tree takes the value the parameter holds,
    // so that a save never stores a value that does not play.
    apvts.copyState();
    for (auto* p : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(p);
        if (ranged == nullptr)
            continue;
        const auto& id = ranged->getParameterID();
        auto child = apvts.state.getChildWithProperty("id", id);
        const auto was = loaded.getChildWithProperty("id", id);
        if (! child.isValid() || ! was.hasProperty("value"))
            continue;
        const auto& range = ranged->getNormalisableRange();
        const float value = was.getProperty("value");
        if (value >= range.start && value <= range.end)
            child.setProperty("value", was.getProperty("value"), nullptr);
        else
            child.setProperty("value", apvts.getRawParameterValue(id)->load(), nullptr);
    }
}
