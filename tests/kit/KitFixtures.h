#pragma once

#include <ArtSource.h>
#include <ArtStore.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kittest
{
// PNG bytes of a solid image.
juce::MemoryBlock pngBytes(int width, int height, juce::Colour colour);
// PNG bytes of a film strip: one solid cell per colour, side by side.
juce::MemoryBlock stripBytes(int cellWidth, int height, const std::vector<juce::Colour>& colours);
juce::MemoryBlock textBytes(const juce::String& text);

// An art set built in the test: a names table and a getter, as the generated
// resource table provides them. The getter finds the bytes by the very name
// pointer from the table, so several sets can live at once.
class FixtureArt
{
public:
    FixtureArt() = default;
    ~FixtureArt();
    FixtureArt(const FixtureArt&) = delete;
    FixtureArt& operator=(const FixtureArt&) = delete;

    FixtureArt& add(const juce::String& name, juce::MemoryBlock bytes);
    FixtureArt& addJson(const juce::String& name, const juce::String& json);
    // The name's layer at densities 1..3, each density's image scale times the 1x size.
    FixtureArt& addLayer(const juce::String& artName, int width, int height, juce::Colour colour,
                         std::vector<int> densities = { 1, 2, 3 });
    // A film strip of one solid cell per colour at each density given, cells
    // of cellWidth x height times the density.
    FixtureArt& addStrip(const juce::String& artName, int cellWidth, int height,
                         const std::vector<juce::Colour>& colours, std::vector<int> densities = { 1, 2 });
    // The real shared manifest from the embedded table.
    FixtureArt& addSharedManifest();

    vy::ArtSource source() const;

private:
    static const char* get(const char* name, int& size);

    std::vector<std::unique_ptr<std::string>> names;
    std::vector<const char*> table;
    std::vector<juce::MemoryBlock> data;
};

// A fixture art set with its store and skin, the art added by the function given.
struct SkinSet
{
    explicit SkinSet(const std::function<void(FixtureArt&)>& fill);

    FixtureArt art;
    std::unique_ptr<vy::ArtStore> store;
    vy::Skin skin;
};

// Art for the lamp, lane, selector and buttons at 1x and 2x; each 2x cell is
// its 1x colour darkened by controlArt2x, so a pixel tells which density drew.
void addControlArt(FixtureArt& art);
juce::Colour controlArt2x(juce::Colour colour);
// The colour a fixture cell shows painted at a pixel scale: its 2x cell's above 1.
juce::Colour controlArtAt(juce::Colour colour, float scale);
namespace controlart
{
inline const std::vector<juce::Colour> lamp{ juce::Colour(0xff303030u), juce::Colour(0xffe0c000u),
                                             juce::Colour(0xff00c040u) };
inline const std::vector<juce::Colour> button{ juce::Colour(0xff505060u), juce::Colour(0xffd06020u),
                                               juce::Colour(0xff2060d0u) };
inline const std::vector<juce::Colour> selector{ juce::Colour(0xff800000u), juce::Colour(0xff008000u),
                                                 juce::Colour(0xff000080u) };
inline const std::vector<juce::Colour> words{ juce::Colour(0xffa0a000u), juce::Colour(0xff00a0a0u),
                                              juce::Colour(0xffa000a0u), juce::Colour(0xff606060u) };
inline const juce::Colour bezel{ 0xff406080u };
} // namespace controlart

// A processor with two float parameters ("gain", -24 to +24 dB, shown as
// "+12.0 dB"; "mix", 0 to 100, shown as "68 %"), two choice parameters ("mode":
// Clean, Warm, Hot, Fuzz, default Warm; "shape": Sine, Square, Saw) and a
// parameter tree, for knobs, button groups and editors.
class TestProcessor : public juce::AudioProcessor
{
public:
    explicit TestProcessor(juce::UndoManager* undo = nullptr);

    const juce::String getName() const override { return "Test"; }
    void prepareToPlay(double, int) override {}
    void releaseResources() override {}
    void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool hasEditor() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock&) override {}
    void setStateInformation(const void*, int) override {}

    juce::AudioProcessorValueTreeState state;
};

// Counts the pixels of an image whose alpha is above zero.
int countPainted(const juce::Image& image, juce::Rectangle<int> region);
} // namespace kittest
