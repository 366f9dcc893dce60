#pragma once

#include <juce_core/juce_core.h>

namespace vy::standalone
{
// Where reading or writing a path really leads: the final target of its chain
// of symbolic links, found as the kernel finds it, with the folders on the way
// resolved too. A path that leads nowhere a file could be, round in a loop of
// links or through a link into a folder that does not exist (perhaps a disk
// not mounted yet), says so instead: nothing may be made or replaced for it.
struct LinkTarget
{
    static LinkTarget of(const juce::File& file);

    // The file reached; the path itself when it leads nowhere.
    juce::File file;
    // Empty when the path leads somewhere; otherwise why not, in words for
    // the user, naming the path that stands in the way.
    juce::String whyNowhere;
};
} // namespace vy::standalone
