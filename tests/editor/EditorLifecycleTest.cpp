/*
 * Checks that editors of separate processors share one art store that outlives either editor, and
 * that a processor keeps processing blocks before, during and after an editor's life, then opens a
 * new editor on the same state.
 */
#include "EditorTestSupport.h"

TEST(EditorLifecycle, EditorsShareOneArtStore)
{
    TarnwickProcessor a, b;
    auto first = std::make_unique<TarnwickEditor>(a);
    auto second = std::make_unique<TarnwickEditor>(b);
    ASSERT_NE(first->getSkin().store, nullptr);
    EXPECT_EQ(first->getSkin().store, second->getSkin().store);
    first.reset(); // the other editor keeps the store alive
    EXPECT_NE(second->layer("plateDrive"), nullptr);
}

TEST(EditorLifecycle, ProcessingGoesOnAcrossTheEditorsLife)
{
    TarnwickProcessor processor;
    processor.prepareToPlay(48000.0, 256);
    juce::AudioBuffer<float> buffer(2, 256);
    juce::MidiBuffer midi;
    buffer.clear();
    processor.processBlock(buffer, midi);

    std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditorIfNeeded());
    ASSERT_NE(dynamic_cast<TarnwickEditor*>(editor.get()), nullptr);
    EXPECT_EQ(processor.getActiveEditor(), editor.get());
    processor.processBlock(buffer, midi);

    // editorBeingDeleted runs before the delete, so the active editor reads null afterwards and
    // the next createEditorIfNeeded builds a new editor.
    processor.editorBeingDeleted(editor.get());
    editor.reset();
    EXPECT_EQ(processor.getActiveEditor(), nullptr);
    processor.processBlock(buffer, midi);

    // A new editor opens on the same state.
    editor.reset(processor.createEditorIfNeeded());
    EXPECT_NE(editor, nullptr);
    processor.editorBeingDeleted(editor.get());
}
