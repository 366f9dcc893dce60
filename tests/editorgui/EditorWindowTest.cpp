#include "EditorProbe.h"
#include "PluginEditor.h"

#include <gtest/gtest.h>

namespace
{
bool haveDisplay()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}
} // namespace

struct EditorWindow : ::testing::Test
{
    void SetUp() override
    {
        if (!haveDisplay())
            GTEST_SKIP() << "no display";
        editor.reset(static_cast<TarnwickEditor*>(processor.createEditor()));
        TarnwickEditorProbe(*editor).stopClock();
    }

    void TearDown() override
    {
        if (editor != nullptr)
            processor.editorBeingDeleted(editor.get());
        editor.reset();
    }

    TarnwickProcessor processor;
    std::unique_ptr<TarnwickEditor> editor;
};

TEST_F(EditorWindow, ShownEditorTicksAndChoosesItsInterval)
{
    editor->addToDesktop(juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible(true);
    ASSERT_TRUE(editor->isShowing());

    auto p = TarnwickEditorProbe(*editor);
    editor->updateAnimation();
    EXPECT_EQ(p.interval(), 33); // busy until the first tick says otherwise

    const double before = p.total();
    p.step(juce::Time::getMillisecondCounterHiRes());
    EXPECT_GT(p.total(), before);

    editor->setVisible(false);
    EXPECT_EQ(p.interval(), 500); // hidden: almost idle
    editor->setVisible(true);
    EXPECT_NE(p.interval(), 500);
}

TEST_F(EditorWindow, FocusOrderRunsThroughThePlates)
{
    editor->addToDesktop(0);
    editor->setVisible(true);
    auto p = TarnwickEditorProbe(*editor);
    // Tab from a grip reaches its plate's In switch next.
    auto& grip = p.plate(2).getHandle();
    grip.grabKeyboardFocus();
    if (!grip.hasKeyboardFocus(false))
        GTEST_SKIP() << "the window manager gave no focus";
    grip.moveKeyboardFocusToSibling(true);
    EXPECT_TRUE(p.plate(2).getInButton().hasKeyboardFocus(false));
}
