#include "EditorAddOn.h"

namespace vy::plugin
{
namespace
{
// Constant-initialised: set before any editor exists, whatever the order in
// which the module's static objects are made.
MakeEditorAddOn maker = nullptr;
} // namespace

void setEditorAddOn(MakeEditorAddOn make)
{
    maker = make;
}

std::unique_ptr<EditorAddOn> makeEditorAddOn(juce::Component& editor)
{
    return maker != nullptr ? maker(editor) : nullptr;
}
} // namespace vy::plugin
