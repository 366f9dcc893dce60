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
