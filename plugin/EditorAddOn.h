#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vy::plugin
{
// What the plug-in format that loads this module adds to each editor the
// processor makes, where the format's own code never holds the editor: the
// framework's VST3 client makes, embeds and deletes the editor itself, so the
// VST3 module names its add-on once, when it is loaded, and every editor
// keeps what it gets until it goes. The formats whose wrappers hold the
// editor (CLAP and LV2, through EditorEmbedding) and the standalone program
// name none. Each plug-in module has its own copy. Message thread only.
class EditorAddOn
{
public:
    virtual ~EditorAddOn() = default;
};

using MakeEditorAddOn = std::unique_ptr<EditorAddOn> (*)(juce::Component& editor);

// Called once by the format's module as it loads.
void setEditorAddOn(MakeEditorAddOn make);

// Null when the format adds nothing.
std::unique_ptr<EditorAddOn> makeEditorAddOn(juce::Component& editor);
} // namespace vy::plugin
