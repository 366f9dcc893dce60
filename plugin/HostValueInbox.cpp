/*
 * Buffers the host's parameter values that arrive on the audio thread and replays them on the
 * message thread. The constructor builds one entry per processor parameter plus a final entry for
 * the host bypass, linking ranged parameters to the processor's raw values. take() looks up an
 * entry, stores the value in the parameter and its raw value, and marks the entry changed.
 * flush(), driven by a 30 Hz timer after start(), clears the marks, tells the processor of raw
 * values that changed and announces each new value.
 */
#include "HostValueInbox.h"

namespace vy::plugin
{
HostValueInbox::HostValueInbox(juce::AudioProcessor& processor, HostedProcessor& h)
    : hosted(h), count(processor.getParameters().size()), entries(std::make_unique<Entry[]>(static_cast<size_t>(count) + 1))
{
    for (int i = 0; i < count; ++i)
    {
        auto& e = entries[static_cast<size_t>(i)];
        e.parameter = processor.getParameters()[i];
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(e.parameter))
        {
            e.id = ranged->getParameterID();
            // The raw value stays null for an id the processor does not have.
            e.raw = hosted.rawParameterValue(e.id);
        }
    }
    // The bypass entry has no id or raw value, so flush only announces it.
    entries[static_cast<size_t>(count)].parameter = processor.getBypassParameter();
}

HostValueInbox::~HostValueInbox()
{
    stopTimer();
}

void HostValueInbox::start(Announce a)
{
    announce = a;
    started.store(true, std::memory_order_release);
    startTimerHz(30);
}

HostValueInbox::Entry* HostValueInbox::find(const juce::AudioProcessorParameter& parameter) const noexcept
{
    const int index = parameter.getParameterIndex();
    // An index alone is not trusted: the entry must hold this very parameter object, or the bypass
    // slot is tried next.
    if (index >= 0 && index < count && entries[static_cast<size_t>(index)].parameter == &parameter)
        return &entries[static_cast<size_t>(index)];
    if (entries[static_cast<size_t>(count)].parameter == &parameter)
        return &entries[static_cast<size_t>(count)];
    return nullptr;
}

bool HostValueInbox::take(juce::AudioProcessorParameter& parameter, float normalised) noexcept
{
    auto* e = started.load(std::memory_order_acquire) ? find(parameter) : nullptr;
    if (e == nullptr)
        return false;
    // An unchanged value counts as taken but marks nothing for flush.
    if (parameter.getValue() == normalised)
        return true;
    parameter.setValue(normalised);
    if (e->raw != nullptr)
        e->raw->store(static_cast<juce::RangedAudioParameter&>(parameter).convertFrom0to1(normalised), std::memory_order_relaxed);
    e->changed.store(true, std::memory_order_release);
    // The entry is marked before the summary flag, so a flush that sees anyChanged also sees the
    // entry's mark.
    anyChanged.store(true, std::memory_order_release);
    return true;
}

void HostValueInbox::flush()
{
    // Clearing the summary flag first means a value taken during the loop raises it again for the
    // next flush.
    if (!anyChanged.exchange(false, std::memory_order_acq_rel))
        return;
    for (int i = 0; i <= count; ++i)
    {
        auto& e = entries[static_cast<size_t>(i)];
        // An absent host bypass leaves its entry's parameter null, and that entry is skipped.
        if (e.parameter == nullptr || !e.changed.exchange(false, std::memory_order_acq_rel))
            continue;
        if (e.raw != nullptr)
            hosted.rawParameterValueChanged(e.id);
        if (announce != nullptr)
            announce(*e.parameter, e.parameter->getValue());
    }
}
} // namespace vy::plugin
