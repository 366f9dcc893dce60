#pragma once

#include <ArtSource.h>

#include <juce_audio_processors/juce_audio_processors.h>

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
    // The real shared manifest from the embedded table.
    FixtureArt& addSharedManifest();

    vy::ArtSource source() const;

private:
    static const char* get(const char* name, int& size);

    std::vector<std::unique_ptr<std::string>> names;
    std::vector<const char*> table;
    std::vector<juce::MemoryBlock> data;
};

// A processor with a few float parameters and a parameter tree, for knobs and editors.
class TestProcessor : public juce::AudioProcessor
{
public:
    TestProcessor();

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
