/*
 * Builds the host's view of the processor's ranged parameters. Each entry gets a hash-derived id,
 * a step count and the processor's raw value, and is reachable by position, by host id through a
 * sorted index, and by processor index. Static conversions map host values to normalised positions
 * and back, rounding stepped parameters to integer indices. The text functions go through those
 * conversions to the parameter's own formatting and parsing.
 */
#include "ParamTable.h"

#include "HostedProcessor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace clapwrap
{
namespace
{
int stepsOf(const juce::RangedAudioParameter& p)
{
    const bool stepped = dynamic_cast<const juce::AudioParameterBool*>(&p) != nullptr
                      || dynamic_cast<const juce::AudioParameterChoice*>(&p) != nullptr
                      || dynamic_cast<const juce::AudioParameterInt*>(&p) != nullptr;
    // Stepped kinds report at least 2 steps, so steps - 1 is never zero in the divisions below; a
    // bool with 2 steps spans 0..1 for the host.
    return stepped ? std::max(2, p.getNumSteps()) : 0;
}

// Copies text into a host buffer, cutting only between UTF-8 characters.
void copyText(const juce::String& text, char* out, size_t capacity)
{
    if (capacity == 0)
        return;
    const char* utf8 = text.toRawUTF8();
    size_t n = std::min(std::strlen(utf8), capacity - 1);
    // A cut landing on a continuation byte moves back to that character's first byte, dropping the
    // character whole. For example, capacity 4 with "ab" and a two-byte character gives n = 3;
    // utf8[3] is a continuation byte, so n becomes 2 and out is "ab".
    while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(out, utf8, n);
    out[n] = '\0';
}
} // namespace

ParamTable::ParamTable(juce::AudioProcessor& processor, HostedProcessor& hosted)
{
    const auto& params = processor.getParameters();
    // Parameters that are not ranged keep -1 and get no entry, so forProcessorIndex returns null
    // for them.
    byProcessorIndex.assign(static_cast<size_t>(params.size()), -1);
    for (auto* p : params)
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(p);
        if (ranged == nullptr)
            continue;
        Entry e;
        e.id = idFor(ranged->getParameterID());
        e.param = ranged;
        e.raw = hosted.rawParameterValue(ranged->getParameterID());
        e.steps = stepsOf(*ranged);
        // Int parameters are stepped but not enum; bool and choice parameters are both.
        e.isEnum = dynamic_cast<juce::AudioParameterInt*>(ranged) == nullptr && e.steps > 0;
        byProcessorIndex[static_cast<size_t>(p->getParameterIndex())] = static_cast<int>(entries.size());
        entries.push_back(e);
    }

    sortedById.resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        sortedById[i] = static_cast<int>(i);
    std::sort(sortedById.begin(), sortedById.end(),
              [this](int a, int b) { return entries[(size_t) a].id < entries[(size_t) b].id; });
}

clap_id ParamTable::idFor(const juce::String& parameterID)
{
    // 32-bit FNV-1a of the id's UTF-8 bytes; the invalid id is never produced.
    uint32_t h = 2166136261u;
    for (const char* c = parameterID.toRawUTF8(); *c != 0; ++c)
        h = (h ^ static_cast<uint8_t>(*c)) * 16777619u;
    // A hash equal to CLAP_INVALID_ID is replaced by the value one below it.
    return h == CLAP_INVALID_ID ? h - 1 : h;
}

const ParamTable::Entry* ParamTable::find(clap_id id) const
{
    const auto it = std::lower_bound(sortedById.begin(), sortedById.end(), id,
                                     [this](int i, clap_id v) { return entries[(size_t) i].id < v; });
    if (it == sortedById.end() || entries[(size_t) *it].id != id)
        return nullptr;
    return &entries[(size_t) *it];
}

const ParamTable::Entry* ParamTable::forProcessorIndex(int index) const
{
    if (index < 0 || index >= static_cast<int>(byProcessorIndex.size()))
        return nullptr;
    const int i = byProcessorIndex[(size_t) index];
    return i < 0 ? nullptr : &entries[(size_t) i];
}

void ParamTable::fillInfo(const Entry& e, clap_param_info_t& info) const
{
    std::memset(&info, 0, sizeof(info));
    info.id = e.id;
    info.flags = CLAP_PARAM_IS_AUTOMATABLE;
    if (e.steps > 0)
        info.flags |= CLAP_PARAM_IS_STEPPED;
    if (e.isEnum)
        info.flags |= CLAP_PARAM_IS_ENUM;
    // The cookie points at the entry itself; entries only grows in the constructor, so the pointer
    // holds for the table's lifetime.
    info.cookie = const_cast<Entry*>(&e);
    copyText(e.param->getName(CLAP_NAME_SIZE - 1), info.name, sizeof(info.name));
    info.min_value = 0.0;
    // Stepped parameters span 0..steps-1 for the host (a choice of 4 gives 0..3), and continuous
    // ones span 0..1.
    info.max_value = e.steps > 0 ? e.steps - 1 : 1.0;
    info.default_value = fromNormalised(e, e.param->getDefaultValue());
}

bool ParamTable::toNormalised(const Entry& e, double clapValue, float& normalised)
{
    if (!std::isfinite(clapValue))
        return false;
    if (e.steps > 0)
    {
        // Clamp, then round. For 5 steps, host value 2.6 gives index 3 and normalised 3/4 = 0.75,
        // and 7.0 clamps to 4 and gives 1.0.
        const double index = std::nearbyint(juce::jlimit(0.0, double(e.steps - 1), clapValue));
        normalised = static_cast<float>(index / double(e.steps - 1));
    }
    else
    {
        normalised = static_cast<float>(juce::jlimit(0.0, 1.0, clapValue));
    }
    return true;
}

double ParamTable::fromNormalised(const Entry& e, float normalised)
{
    const double n = juce::jlimit(0.0, 1.0, static_cast<double>(normalised));
    return e.steps > 0 ? std::nearbyint(n * double(e.steps - 1)) : n;
}

bool ParamTable::valueToText(const Entry& e, double clapValue, char* out, uint32_t capacity) const
{
    float n = 0.0f;
    if (out == nullptr || capacity == 0 || !toNormalised(e, clapValue, n))
        return false;
    // The text is requested at most capacity-1 characters long, and copyText then cuts it to fit
    // the byte buffer.
    copyText(e.param->getText(n, static_cast<int>(capacity) - 1), out, capacity);
    return true;
}

bool ParamTable::textToValue(const Entry& e, const char* text, double& clapValue) const
{
    if (text == nullptr)
        return false;
    // The framework's strings read past the end of malformed UTF-8, so a
    // host's text is checked before it becomes one.
    const auto length = static_cast<int>(strnlen(text, 4096));
    if (!juce::CharPointer_UTF8::isValidString(text, length))
        return false;
    // The framework reads "nan" as a number and its ranges let it through.
    const auto typed = juce::String::fromUTF8(text, length);
    if (std::isnan(typed.getDoubleValue()))
        return false;
    const float n = e.param->getValueForText(typed);
    if (!std::isfinite(n))
        return false;
    clapValue = fromNormalised(e, n);
    return true;
}
} // namespace clapwrap
