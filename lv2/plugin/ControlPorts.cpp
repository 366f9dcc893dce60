/*
 * Binds each parameter-table row to its parameter, to the raw value the processor reads and to the
 * host's port. takeChanges, on the audio thread, applies the ports whose value moved and flags
 * them. syncHostChanges, on the message side, then tells the processor and listeners.
 * markAllTaken, after a restore, makes the current port values count as already applied.
 */
#include "ControlPorts.h"

#include "HostedProcessor.h"
#include "ParameterTable.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace lv2wrap
{
ControlPorts::ControlPorts(juce::AudioProcessor& processor, vy::plugin::HostedProcessor& h)
    : hosted(h), entries(static_cast<size_t>(tarnwick::numParameters)),
      changed(std::make_unique<std::atomic<bool>[]>(static_cast<size_t>(tarnwick::numParameters)))
{
    for (auto* p : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(p);
        const int row = ranged != nullptr ? tarnwick::parameterIndex(ranged->getParameterID().toRawUTF8()) : -1;
        // Parameters that are not ranged or have no table row get no entry; their rows keep null
        // pointers and are skipped.
        if (row < 0)
            continue;
        entries[(size_t) row].param = ranged;
        entries[(size_t) row].raw = hosted.rawParameterValue(ranged->getParameterID());
        entries[(size_t) row].isSwitch = tarnwick::parameterTable[row].kind == tarnwick::ParamKind::toggle;
    }
}

uint32_t ControlPorts::bitsOf(float v) noexcept
{
    uint32_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

void ControlPorts::connect(int row, const float* location)
{
    if (row >= 0 && row < static_cast<int>(entries.size()))
        entries[(size_t) row].port = location;
}

void ControlPorts::takeChanges() noexcept
{
    bool any = false;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        auto& e = entries[i];
        if (e.port == nullptr || e.param == nullptr || e.raw == nullptr)
            continue;
        const float v = *e.port;
        const uint32_t bits = bitsOf(v);
        const bool restored = std::exchange(e.takeFirstAsRestored, false);
        // Values are compared as bit patterns, so a repeated NaN is no change while 0 and -0
        // differ.
        if (!restored && e.everTaken.load(std::memory_order_relaxed) && bits == e.taken.load(std::memory_order_relaxed))
            continue;
        e.taken.store(bits, std::memory_order_relaxed);
        e.everTaken.store(true, std::memory_order_release);
        // A value read for the first time after a restore is only recorded, leaving the restored
        // parameter as it is.
        if (restored)
            continue;
        if (std::isnan(v))
            continue;
        // A switch port is on above zero, as a toggled port means.
        const float plain = e.isSwitch ? (v > 0.0f ? 1.0f : 0.0f) : v;
        // For example, a switch port at 0.5 gives 1, and a port past the range's end is clamped to
        // that end before normalising.
        const auto& range = e.param->getNormalisableRange();
        const float normalised = e.param->convertTo0to1(juce::jlimit(range.start, range.end, plain));
        e.param->setValue(normalised);
        // The raw value goes back through the parameter's own conversion from the normalised one.
        e.raw->store(e.param->convertFrom0to1(normalised), std::memory_order_relaxed);
        // The row's flag is set before anyChanged, so a reader that sees anyChanged finds its rows
        // flagged.
        changed[i].store(true, std::memory_order_release);
        any = true;
    }
    if (any)
        anyChanged.store(true, std::memory_order_release);
}

void ControlPorts::markAllTaken() noexcept
{
    // What the host's ports set before is replaced, and its listeners have
    // heard of the restored values: nothing is left to tell them.
    anyChanged.store(false, std::memory_order_relaxed);
    for (size_t i = 0; i < entries.size(); ++i)
        changed[i].store(false, std::memory_order_relaxed);
    for (auto& e : entries)
    {
        e.takeFirstAsRestored = e.port == nullptr;
        if (e.port == nullptr)
            continue;
        e.taken.store(bitsOf(*e.port), std::memory_order_relaxed);
        e.everTaken.store(true, std::memory_order_release);
    }
}

bool ControlPorts::holds(int row, float value) const noexcept
{
    if (row < 0 || row >= static_cast<int>(entries.size()))
        return false;
    const auto& e = entries[(size_t) row];
    return e.everTaken.load(std::memory_order_acquire) && e.taken.load(std::memory_order_relaxed) == bitsOf(value);
}

void ControlPorts::syncHostChanges()
{
    // anyChanged is cleared before the rows are scanned, so a change flagged during the scan sets
    // it again and is met by the next call.
    if (!anyChanged.exchange(false, std::memory_order_acq_rel))
        return;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        if (!changed[i].exchange(false, std::memory_order_acq_rel))
            continue;
        auto* param = entries[i].param;
        hosted.rawParameterValueChanged(param->getParameterID());
        param->sendValueChangedMessageToListeners(param->getValue());
    }
}
} // namespace lv2wrap
