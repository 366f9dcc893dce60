#pragma once

namespace juce
{
class AudioProcessorEditor;
}
class TarnwickProcessor;

// The processor's editor comes from the library the program links: the editor
// library (tarnwick_editor) makes the product's editor, the headless stand-in
// (tarnwick_headless) none, so that programs without a face need no GUI code.
// Either library asks the linker for this symbol up front, whatever the order
// of the libraries on the link line.
extern "C" juce::AudioProcessorEditor* tarnwickCreateEditor(TarnwickProcessor& processor);
