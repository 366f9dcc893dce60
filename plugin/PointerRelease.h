#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vy::plugin
{
// Ends a mouse drag in the editor as its release would, for an editor that
// goes (or a drag that must end) while the user still holds the button: the
// held control ends its change, and with it the host's gesture. The
// framework's mouse sources are shared by every editor in the process; one
// left believing a button is held (its release goes to the host's window
// once the editor's is gone) would take the next press in any editor for
// the old drag, so that press would move nothing. Message thread only.
void releasePointer(juce::Component& editor);
} // namespace vy::plugin
