#pragma once

#include <juce_core/juce_core.h>

namespace vy::standalone
{
class ResolvedPath;

// Replaces a file's contents so that a failure at any point (a full disk, a
// file-size limit, a read-only folder) leaves the old file byte for byte:
// the bytes go into a temporary file beside it, every write, the flush and the
// sync are checked, and only then is it renamed over the old one. A symbolic
// link is followed (see ResolvedPath), so the link stays and its target gets
// the new contents; the path is resolved once, and everything is done in the
// folder it led to. Anything but a regular file under that name, a file the
// user may not write, or a path that leads nowhere is left alone: a failure.
class AtomicFile
{
public:
    static bool replaceWithData(const juce::File& file, const void* data, size_t size);
    // The same for a path resolved already; the folders still missing on
    // the way are made first when asked.
    static bool replaceWithData(const ResolvedPath& path, const void* data, size_t size, bool makeMissingFolders);
    // Removes the temporary files beside the file that writes killed on the
    // way left behind; a write still under way keeps its own.
    static void removeLeftovers(const ResolvedPath& path);
};
} // namespace vy::standalone
