#pragma once

#include <juce_core/juce_core.h>

namespace vy::standalone
{
// Whether the user may replace a file the way AtomicFile does, asked before
// anything is written: the file itself (a regular file the user may write,
// by its permission bits too, which a rename over it would ignore) and its
// folder (where the new file is made and renamed into place). A file that
// does not exist yet needs the nearest folder that does.
class WriteAccess
{
public:
    // Empty when the file can be written; otherwise why not, in words for
    // the user, naming the path that stands in the way. Links are not
    // followed: give it the file that writing really changes.
    static juce::String whyNot(const juce::File& file);
};
} // namespace vy::standalone
