/*
 * Exposes a C-linkage entry point that builds the editor for a processor.
 */
#include "EditorFactory.h"
#include "PluginEditor.h"

extern "C" juce::AudioProcessorEditor* tarnwickCreateEditor(TarnwickProcessor& processor)
{
    // Returns a new heap editor; this function keeps no reference to it.
    return new TarnwickEditor(processor);
}
