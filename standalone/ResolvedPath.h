#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace vy::standalone
{
// Where reading or writing a path really leads, found once, as the kernel
// finds it: every symbolic link on the way counts, in the folders and at the
// end, and more than the kernel follows (40) is refused as the kernel
// refuses it; a relative target starts from the link's folder as it really
// is. The folder reached stays open, so that reading, writing and moving
// aside all go through the folder that was checked: a link swapped in on the
// way afterwards is never followed.
//
// A path that leads nowhere a file could be says why instead: more links
// than the kernel follows (round in a loop, or a long chain), a link into a
// folder that does not exist (perhaps a disk not mounted yet), or a system
// folder (/proc, /sys, /dev), whose entries are no user's files.
class ResolvedPath
{
public:
    static constexpr int maxLinks = 40;

    static ResolvedPath of(const juce::File& file);
    // The same for a path as the system's bytes (a folder's name need not be
    // UTF-8).
    static ResolvedPath of(const std::string& path);

    ResolvedPath(ResolvedPath&& other) noexcept;
    ResolvedPath& operator=(ResolvedPath&& other) noexcept;
    ~ResolvedPath();

    // The file reached; where the way is blocked for another reason (a file
    // in a folder's place, a folder the user may not enter), the path as far
    // as it was followed, so that writing names what is in the way.
    juce::File file;
    // Empty when the path leads somewhere; otherwise why not, in words for
    // the user, naming the path that stands in the way.
    juce::String whyNowhere;

    // The file's folder, open: made first where it is still missing (only
    // where the path itself leads, never behind a link) when asked. -1 when
    // it cannot be reached. The caller closes it.
    int openFolder(bool makeMissing) const;
    // The file's name in that folder.
    const std::string& name() const { return leaf; }
    // The folder reached, kept open while this lives (-1: none); the folders
    // still missing in it, if any, lie between it and the file.
    int reachedFolder() const { return folderFd; }
    bool folderMissing() const { return ! missing.empty(); }
    // The folder reached, as the user knows it.
    juce::File reachedFolderFile() const;

    // Opens the file for reading without waiting and without following a
    // link put in its place; -1 on failure.
    int openForReading() const;
    // The file's status, as found in its folder (a link put in its place is
    // not followed): 0, or the error.
    int status(struct stat& info) const;
    // Renames the file within its folder, never over an existing file.
    bool renameTo(const std::string& newName) const;

private:
    ResolvedPath() = default;

    int folderFd = -1;                // the last folder on the way that exists
    std::string folderReal;           // its path, as really found
    std::vector<std::string> missing; // the folders still to make in it
    std::string leaf;

    JUCE_DECLARE_NON_COPYABLE(ResolvedPath)
};
} // namespace vy::standalone
