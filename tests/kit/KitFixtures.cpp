/*
 * Builds the in-memory art sets, the parameters and the pixel counter that the kit's tests share.
 * A FixtureArt keeps its names, name pointers and byte blocks, and enters each block in a
 * process-wide registry keyed by the address of its name. The static getter handed out through
 * source() looks the bytes up by that address, so several sets can exist together, and each set
 * removes its own entries when it is destroyed. PNG and film-strip helpers make solid images,
 * SkinSet builds art, then store, then skin, and TestProcessor declares four parameters with text
 * for hosts.
 */
#include "KitFixtures.h"

#include <VYArt.h>

#include <map>

namespace kittest
{
namespace
{
// Keys are compared by pointer value, not by text, so only the exact pointer from a set's table
// finds its bytes. The map is built on first use as a function-local static.
std::map<const char*, const juce::MemoryBlock*>& registry()
{
    static std::map<const char*, const juce::MemoryBlock*> entries;
    return entries;
}

juce::MemoryBlock encode(const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream(image, out);
    return out.getMemoryBlock();
}
} // namespace

juce::MemoryBlock pngBytes(int width, int height, juce::Colour colour)
{
    // The image is not cleared on creation because the next line fills every pixel.
    juce::Image image(juce::Image::ARGB, width, height, false);
    image.clear(image.getBounds(), colour);
    return encode(image);
}

juce::MemoryBlock stripBytes(int cellWidth, int height, const std::vector<juce::Colour>& colours)
{
    // The strip is one cell wide per colour, and cell i starts at i x cellWidth: three 40-pixel
    // cells start at 0, 40 and 80 in a 120-wide image.
    juce::Image image(juce::Image::ARGB, cellWidth * (int) colours.size(), height, false);
    for (size_t i = 0; i < colours.size(); ++i)
        image.clear({ (int) i * cellWidth, 0, cellWidth, height }, colours[i]);
    return encode(image);
}

juce::MemoryBlock textBytes(const juce::String& text) { return { text.toRawUTF8(), text.getNumBytesAsUTF8() }; }

// Removes this set's names from the shared registry, so a lookup made after destruction finds
// nothing.
FixtureArt::~FixtureArt()
{
    for (const auto* name : table)
        registry().erase(name);
}

FixtureArt& FixtureArt::add(const juce::String& name, juce::MemoryBlock bytes)
{
    // Each name lives in its own heap string, so its c_str pointer, which is the registry key,
    // stays put when the names vector grows.
    names.push_back(std::make_unique<std::string>(name.toStdString()));
    data.push_back(std::move(bytes));
    table.push_back(names.back()->c_str());
    // Re-register every entry: the data vector may have moved its blocks.
    for (size_t i = 0; i < table.size(); ++i)
        registry()[table[i]] = &data[i];
    return *this;
}

FixtureArt& FixtureArt::addJson(const juce::String& name, const juce::String& json)
{
    return add(name, textBytes(json));
}

FixtureArt& FixtureArt::addLayer(const juce::String& artName, int width, int height, juce::Colour colour,
                                 std::vector<int> densities)
{
    // Adds one entry per density, named for example "panel2x_png" for "panel" at density 2, with
    // the width and height multiplied by that density.
    for (const int d : densities)
        add(artName + juce::String(d) + "x_png", pngBytes(width * d, height * d, colour));
    return *this;
}

FixtureArt& FixtureArt::addStrip(const juce::String& artName, int cellWidth, int height,
                                 const std::vector<juce::Colour>& colours, std::vector<int> densities)
{
    for (const int d : densities)
    {
        std::vector<juce::Colour> cells;
        for (const auto& c : colours)
            cells.push_back(d == 1 ? c : controlArt2x(c));
        add(artName + juce::String(d) + "x_png", stripBytes(cellWidth * d, height * d, cells));
    }
    return *this;
}

// Order matters here: the art is filled before the store reads its source, and the skin is made
// from the store after that.
SkinSet::SkinSet(const std::function<void(FixtureArt&)>& fill)
{
    fill(art);
    store = std::make_unique<vy::ArtStore>(art.source());
    skin = store->makeSkin();
}

juce::Colour controlArt2x(juce::Colour colour) { return colour.darker(0.5f); }

juce::Colour controlArtAt(juce::Colour colour, float scale)
{
    // Any scale above 1, such as 1.5, picks the 2x colour; 1 and below keep the 1x colour.
    return scale > 1.0f ? controlArt2x(colour) : colour;
}

void addControlArt(FixtureArt& art)
{
    art.addStrip("lamp", 16, 16, controlart::lamp)
        // Off and on, as the shared manifest counts them; the hovered frame
        // is for tests that count three.
        .addStrip("button", 40, 16, { controlart::button[0], controlart::button[1] })
        .addStrip("selector", 40, 16, controlart::selector)
        .addStrip("words", 40, 16, controlart::words)
        .addStrip("bezel", 40, 10, { controlart::bezel });
}

FixtureArt& FixtureArt::addSharedManifest()
{
    int size = 0;
    // The lookup sets size, and the bytes are copied into the set's own block.
    const auto* bytes = VYArt::getNamedResource("common_json", size);
    return add("common_json", juce::MemoryBlock(bytes, (size_t) size));
}

// Hands out the table's current array. The getter is static, so the source carries no pointer to
// this object.
vy::ArtSource FixtureArt::source() const { return { table.data(), (int) table.size(), &FixtureArt::get }; }

// Returns null with size 0 for a pointer that is not registered.
const char* FixtureArt::get(const char* name, int& size)
{
    const auto found = registry().find(name);
    if (found == registry().end())
    {
        size = 0;
        return nullptr;
    }
    size = (int) found->second->getSize();
    return static_cast<const char*>(found->second->getData());
}

namespace
{
// Gain to a tenth of a dB, signed; mix in whole percent.
juce::String gainText(float decibels, int)
{
    // Rounds to one decimal place. Values such as -0.04 come out as "-0.0" and are shown as 0.0,
    // so zero carries no sign.
    auto text = juce::String(decibels, 1);
    if (text == "-0.0")
        text = "0.0";
    // A plus sign appears only for values that are positive and do not round to 0.0: 12 gives
    // "+12.0 dB", while 0.04 gives "0.0 dB".
    return (decibels > 0.0f && text != "0.0" ? "+" : "") + text + " dB";
}

// Rounds to the nearest whole number: 67.6 gives "68 %".
juce::String mixText(float percent, int) { return juce::String(juce::roundToInt(percent)) + " %"; }

// The texts a host or a value window shows, and the way back from a typed text.
juce::AudioParameterFloatAttributes withText(juce::String (*text)(float, int))
{
    // Parsing keeps only signs, points and digits, so "+12.0 dB" reads back as 12 and "68 %" as
    // 68.
    return juce::AudioParameterFloatAttributes().withStringFromValueFunction(text).withValueFromStringFunction(
        [](const juce::String& typed) { return typed.retainCharacters("+-.0123456789").getFloatValue(); });
}
} // namespace

// "mode" defaults to index 1, Warm, and "shape" to index 0, Sine; each parameter ID carries
// version 1.
TestProcessor::TestProcessor(juce::UndoManager* undo)
    : state(*this, undo, "STATE",
            { std::make_unique<juce::AudioParameterFloat>(juce::ParameterID{ "gain", 1 }, "Gain",
                                                          juce::NormalisableRange<float>(-24.0f, 24.0f), 0.0f,
                                                          withText(gainText)),
              std::make_unique<juce::AudioParameterFloat>(juce::ParameterID{ "mix", 1 }, "Mix",
                                                          juce::NormalisableRange<float>(0.0f, 100.0f), 50.0f,
                                                          withText(mixText)),
              std::make_unique<juce::AudioParameterChoice>(juce::ParameterID{ "mode", 1 }, "Mode",
                                                           juce::StringArray{ "Clean", "Warm", "Hot", "Fuzz" }, 1),
              std::make_unique<juce::AudioParameterChoice>(juce::ParameterID{ "shape", 1 }, "Shape",
                                                           juce::StringArray{ "Sine", "Square", "Saw" }, 0) })
{
}

int countPainted(const juce::Image& image, juce::Rectangle<int> region)
{
    int count = 0;
    // Only the part of the region inside the image is scanned, so a region lying partly or wholly
    // outside counts just what falls within.
    const auto area = region.getIntersection(image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += image.getPixelAt(x, y).getAlpha() > 0 ? 1 : 0;
    return count;
}
} // namespace kittest
