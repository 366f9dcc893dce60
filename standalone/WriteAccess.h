#pragma once

#include <juce_core/juce_core.h>

namespace vy::standalone
{
class ResolvedPath;

// Whether the user may replace a file the way AtomicFile does, asked before
// anything is written: the file itself (a regular file the user may write,
// by its permission bits too, which a rename over it would ignore) and its
// folder (where the new file is made and renamed into place). A file that
// does not exist yet needs the nearest folder that does. Asked in the folder
// the path was resolved to, of the very file that writing replaces: no link
// is followed, and no path is looked up again by its name.
class WriteAccess
{
public:
    // Empty when the file can be written; otherwise why not, in words for
    // the user, naming the path that stands in the way.
    static juce::String whyNot(const ResolvedPath& path);
};
} // namespace vy::standalone
