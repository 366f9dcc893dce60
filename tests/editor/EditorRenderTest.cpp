#include "EditorTestSupport.h"
#include "editor/LayoutTable.h"

using EditorRender = EditorFixture;

TEST_F(EditorRender, PaintsIntoAnImage)
{
    const auto image = render();
    EXPECT_EQ(image.getWidth(), 634);
    EXPECT_EQ(image.getHeight(), 840);
    if (const char* out = std::getenv("TARNWICK_EDITOR_PNG"))
    {
        juce::File file(out);
        file.deleteFile();
        juce::FileOutputStream stream(file);
        juce::PNGImageFormat().writeImageToStream(image, stream);
    }
}

TEST_F(EditorRender, ScaledEditorPlacesThePlatesOnTheDesignArea)
{
    editor->setSize(951, 1260); // UI scale 1.5
    EXPECT_FLOAT_EQ(editor->getUiScale(), 1.5f);
    auto p = probe();
    EXPECT_EQ(p.plate(0).getBounds(), juce::Rectangle<int>(26, 300, 892, 147)); // 17*1.5=25.5 -> 26
    EXPECT_EQ(p.plate(1).getY(), p.plate(0).getBottom()); // plates tile without gaps
    const auto knob = p.inputKnob().getBounds();
    EXPECT_EQ(knob, juce::Rectangle<int>(118, 243, 63, 63));
    EXPECT_EQ(p.fader().getBounds(), editor->toScreenInt(editor->rect("faderHit")));
    const auto image = render();
    if (const char* out = std::getenv("TARNWICK_EDITOR_PNG_SCALED"))
    {
        juce::File file(out);
        file.deleteFile();
        juce::FileOutputStream stream(file);
        juce::PNGImageFormat().writeImageToStream(image, stream);
    }
}

TEST_F(EditorRender, ManifestEntryWinsOverTheTable)
{
    auto p = probe();
    const auto original = p.manifestLayers();
    const auto tableBounds = p.inputKnob().getBounds();

    auto layers = original;
    layers.push_back(juce::JSON::parse(R"({ "layout": { "knobInput": [ 300, 100, 40, 40 ] } })"));
    p.setManifestLayers(layers);
    editor->resized();
    EXPECT_EQ(p.inputKnob().getBounds(), juce::Rectangle<int>(294, 94, 52, 52));

    p.setManifestLayers(original);
    editor->resized();
    EXPECT_EQ(p.inputKnob().getBounds(), tableBounds);
}

TEST_F(EditorRender, ShortOrMissingEntriesFallBack)
{
    auto p = probe();
    auto layers = p.manifestLayers();
    layers.push_back(juce::JSON::parse(R"({ "layout": { "knobInput": [ 300, 100, 40 ], "lcd": "x" } })"));
    p.setManifestLayers(layers);
    EXPECT_EQ(editor->rect("knobInput"), tarnwick::tableRect("knobInput"));
    EXPECT_EQ(editor->rect("lcd"), tarnwick::tableRect("lcd"));
    EXPECT_EQ(editor->rect("noSuchLayer"), juce::Rectangle<float>());
}
