#include "ArtManifest.h"

#include "SafeNumbers.h"

namespace vy
{
namespace
{
// Frame counts and design sizes beyond these are nonsense from a broken file;
// they are clamped so that no conversion to int can overflow.
constexpr int maxFrames = 1 << 16;
constexpr int maxDesignSide = 1 << 16;

// A layout array of more than three elements; null otherwise.
const juce::Array<juce::var>* layoutArray(const ArtManifest& manifest, const juce::String& name, juce::var& holder)
{
    holder = manifest.lookup("layout." + name);
    const auto* array = holder.getArray();
    return array != nullptr && array->size() > 3 ? array : nullptr;
}
} // namespace

void ArtManifest::addLayer(const void* data, int size)
{
    if (data == nullptr || size <= 0)
        return;
    const auto text = juce::String::fromUTF8(static_cast<const char*>(data), size);
    auto parsed = juce::JSON::parse(text);
    if (parsed.getDynamicObject() != nullptr)
        layers.push_back(std::move(parsed));
}

juce::var ArtManifest::lookup(const juce::String& path) const
{
    // Every piece between dots is a member name, empty ones included; an
    // empty path is one empty name.
    auto tokens = juce::StringArray::fromTokens(path, ".", {});
    if (tokens.isEmpty())
        tokens.add({});

    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer)
    {
        juce::var value = *layer;
        bool found = true;
        for (const auto& token : tokens)
        {
            auto* object = value.getDynamicObject();
            if (object == nullptr || !object->hasProperty(token))
            {
                found = false;
                break;
            }
            value = object->getProperty(token);
        }
        if (found && !value.isVoid())
            return value;
    }
    return {};
}

juce::Rectangle<float> ArtManifest::rect(const juce::String& name, juce::Rectangle<float> fallback) const
{
    juce::var holder;
    const auto* array = layoutArray(*this, name, holder);
    if (array == nullptr)
        return fallback;

    float numbers[4];
    for (int i = 0; i < 4; ++i)
    {
        // A non-finite or float-overflowing number cannot place anything.
        const auto number = finiteNumber(array->getReference(i));
        if (!number || std::abs(*number) > (double) std::numeric_limits<float>::max())
            return fallback;
        numbers[i] = (float) *number;
    }
    return { numbers[0], numbers[1], numbers[2], numbers[3] };
}

bool ArtManifest::hasRect(const juce::String& name) const
{
    juce::var holder;
    return layoutArray(*this, name, holder) != nullptr;
}

int ArtManifest::frames(const juce::String& kind, int fallback) const
{
    const auto value = lookup("frames." + kind);
    if (value.isVoid())
        return fallback;
    return clampedInt(value, 1, maxFrames).value_or(1);
}

juce::String ArtManifest::glyphOrder(const juce::String& fallback) const
{
    const auto value = lookup("glyphs.order");
    return value.isVoid() ? fallback : value.toString();
}

juce::Range<float> ArtManifest::knobAngles(juce::Range<float> fallback) const
{
    const auto startDegrees = lookup("knob.startDegrees");
    const auto endDegrees = lookup("knob.endDegrees");
    if (startDegrees.isVoid() || endDegrees.isVoid())
        return fallback;

    // Angles beyond a few turns are nonsense; keeping them finite and bounded
    // lets the knob's normalisation always terminate.
    constexpr double limit = 3600.0;
    const auto first = finiteNumber(startDegrees);
    const auto last = finiteNumber(endDegrees);
    if (!first || !last || std::abs(*first) > limit || std::abs(*last) > limit)
        return fallback;

    constexpr float radiansPerDegree = 0.017453292f;
    const float start = (float) *first * radiansPerDegree;
    const float end = juce::jmax((float) *last * radiansPerDegree, start);
    return { start, end };
}

juce::Point<int> ArtManifest::designSize(juce::Point<int> fallback) const
{
    const auto width = lookup("design.width");
    const auto height = lookup("design.height");
    if (width.isVoid() || height.isVoid())
        return fallback;
    const auto w = clampedInt(width, -maxDesignSide, maxDesignSide);
    const auto h = clampedInt(height, -maxDesignSide, maxDesignSide);
    if (!w || !h)
        return fallback;
    return { *w, *h };
}
} // namespace vy
