// Any typed text, for every parameter: the parse gives a normalised value in
// 0..1 (never NaN), and that value has a text.

#include "FuzzSupport.h"

#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& proc = fuzzsupport::processor();
    // Callers hand the parsers checked UTF-8 (the framework's strings read
    // past the end of malformed sequences), so malformed bytes are not a case.
    const auto* chars = reinterpret_cast<const char*>(data);
    if (size > 4096 || ! juce::CharPointer_UTF8::isValidString(chars, static_cast<int>(size)))
        return 0;
    const auto text = juce::String::fromUTF8(chars, static_cast<int>(size));

    for (auto* param : proc.getParameters())
    {
        const float v = param->getValueForText(text);
        fuzzsupport::check(std::isfinite(v) && v >= 0.0f && v <= 1.0f, "parsed value in 0..1");
        fuzzsupport::check(param->getText(v, 0).isNotEmpty(), "value has a text");
    }

    const int order = TarnwickProcessor::orderFromText(text);
    fuzzsupport::check(order >= 0 && order <= 119, "order index in range");
    return 0;
}
