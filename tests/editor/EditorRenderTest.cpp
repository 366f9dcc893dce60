#include "EditorTestSupport.h"
#include "editor/LayoutTable.h"

using EditorRender = EditorFixture;

TEST_F(EditorRender, PaintsIntoAnImage)
{
    const auto image = render();
    EXPECT_EQ(image.getWidth(), 634);
    EXPECT_EQ(image.getHeight(), 840);
    writePngIfAsked(image, "TARNWICK_EDITOR_PNG");
}

TEST_F(EditorRender, ScaledEditorPlacesThePlatesOnTheDesignArea)
{
    editor->setSize(951, 1260); // UI scale 1.5
    EXPECT_FLOAT_EQ(editor->getUiScale(), 1.5f);
    auto p = probe();
    EXPECT_EQ(p.plate(0).getBounds(), juce::Rectangle<int>(26, 300, 892, 147)); // 17*1.5=25.5 -> 26
    EXPECT_EQ(p.plate(1).getY(), p.plate(0).getBottom()); // plates tile without gaps
    const auto knob = p.inputKnob().getBounds();
    EXPECT_EQ(knob, juce::Rectangle<int>(118, 234, 63, 63));
    EXPECT_EQ(p.fader().getBounds(), editor->toScreenInt(editor->rect("faderHit")));
    writePngIfAsked(render(), "TARNWICK_EDITOR_PNG_SCALED");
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

namespace
{
int differingPixels(const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += a.getPixelAt(x, y) != b.getPixelAt(x, y) ? 1 : 0;
    return n;
}
} // namespace

TEST_F(EditorRender, StageThreeDrawsSmokeAboveTheDrivePlate)
{
    auto p = probe();
    double t = 1000.0;
    p.step(t);
    const auto calm = render();

    proc().set("drive_stage", 2.0f);
    proc().set("drive_in", 1.0f);
    for (int i = 0; i < 40; ++i)
        p.step(t += 33.0);
    const auto hot = render();
    writePngIfAsked(hot, "TARNWICK_EDITOR_PNG_STAGE3");

    // Smoke rises from the knob past the plate's top into the meter bridge.
    const auto smoke = editor->toScreenInt({ 178.16f, 120.0f, 76.32f, 70.0f });
    EXPECT_GT(differingPixels(calm, hot, smoke), 200);
    // The scorch ring round the drive knob is lit.
    const auto scorch = editor->toScreenInt(editor->rect("s3Scorch"));
    EXPECT_GT(differingPixels(calm, hot, scorch), 200);
}

TEST_F(EditorRender, VuNeedleRestsBeforeTheFirstTick)
{
    const auto before = render();
    probe().step(1000.0);
    const auto after = render();
    // At most an edge pixel of antialiasing: the first tick moves it by 0.0003 degrees.
    EXPECT_LE(differingPixels(before, after, editor->toScreenInt(editor->rect("vuWindow"))), 2);
}

TEST_F(EditorRender, DragShadowSpreadsRoundTheDraggedPlateAtScaleTwo)
{
    editor->setSize(1268, 1680);
    ASSERT_FLOAT_EQ(editor->getUiScale(), 2.0f);
    const auto still = render();
    // The compressor plate: below it lies the panel, which the shadow darkens.
    auto& plate = probe().plate(4);
    const auto b = plate.getBounds();
    editor->getRack().beginDrag(4, b.getCentre());
    const auto dragged = render();
    writePngIfAsked(dragged, "TARNWICK_EDITOR_PNG_DRAG");
    editor->getRack().cancelDrag();

    auto shaded = [&](int x, int y) { return still.getPixelAt(x, y) != dragged.getPixelAt(x, y); };
    const int midY = b.getCentreY();
    // Outermost layer: 7 x 2 = 14 px beyond each side.
    EXPECT_TRUE(shaded(b.getX() - 13, midY));
    EXPECT_FALSE(shaded(b.getX() - 15, midY));
    EXPECT_TRUE(shaded(b.getRight() + 12, midY));
    EXPECT_FALSE(shaded(b.getRight() + 14, midY));
    // ... 27 px below the bottom: the shadow falls below the plate.
    EXPECT_TRUE(shaded(b.getCentreX(), b.getBottom() + 25));
    EXPECT_FALSE(shaded(b.getCentreX(), b.getBottom() + 28));
}

TEST_F(EditorRender, DragShadowFallsOverTheNeighbouringPlates)
{
    // The gate plate lifted: its shadow darkens the top of the EQ plate
    // below it, and the drag leaves nothing behind once it is over.
    auto& plate = probe().plate(2);
    const auto b = plate.getBounds();
    const auto still = render();
    editor->getRack().beginDrag(2, b.getCentre());
    const auto lifted = render();
    editor->getRack().cancelDrag();
    const auto dropped = render();

    const juce::Rectangle<int> eqTop(b.getX() + 20, b.getBottom() + 1, b.getWidth() - 40, 4);
    ASSERT_TRUE(probe().plate(3).getBounds().contains(eqTop));
    EXPECT_GT(differingPixels(still, lifted, eqTop), eqTop.getWidth() * 3);
    EXPECT_EQ(differingPixels(still, dropped, b.expanded(20)), 0);
}
