#include "EditorTestSupport.h"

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
