#include "WriteAccess.h"

#include "ResolvedPath.h"
#include "TextForms.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vy::standalone
{
namespace
{
juce::String describe(int error, const juce::File& file, bool isFolder)
{
    if (error == EACCES || error == EPERM)
        return isFolder ? "you may not write in the folder " + quoted(file) : "you may not write " + quoted(file);
    if (error == EROFS)
        return quoted(file) + " is on a read-only file system";
    return quoted(file) + ": " + juce::String(std::strerror(error));
}

// A way blocked before the file's folder (a file or a folder the user may
// not enter where a folder should be): nothing is written there, and the
// words name what stands in the way.
juce::String whyBlocked(const juce::File& file)
{
    struct stat info {};
    auto folder = file.getParentDirectory();
    while (::stat(folder.getFullPathName().toRawUTF8(), &info) != 0 && errno == ENOENT
           && folder.getParentDirectory() != folder)
        folder = folder.getParentDirectory();

    if (::stat(folder.getFullPathName().toRawUTF8(), &info) != 0)
        return describe(errno, folder, true);
    if (! S_ISDIR(info.st_mode))
        return quoted(folder) + " is not a folder";
    if (::faccessat(AT_FDCWD, folder.getFullPathName().toRawUTF8(), W_OK | X_OK, AT_EACCESS) != 0)
        return describe(errno, folder, true);
    return describe(ENOENT, file, false);
}
} // namespace

juce::String WriteAccess::whyNot(const ResolvedPath& path)
{
    if (path.whyNowhere.isNotEmpty())
        return path.whyNowhere;
    const int folder = path.reachedFolder();
    if (folder < 0)
        return whyBlocked(path.file);

    // The kernel's own answer for the user the program runs as (root passes
    // every permission bit, but not a read-only file system). A link now in
    // the file's place is replaced, not followed: only its folder counts.
    struct stat info {};
    if (! path.folderMissing() && ::fstatat(folder, path.name().c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0
        && ! S_ISLNK(info.st_mode))
    {
        if (! S_ISREG(info.st_mode))
            return quoted(path.file) + " is not a regular file";
        if (::faccessat(folder, path.name().c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
            return describe(errno, path.file, false);
    }

    // The folder reached: the missing ones are made in it.
    if (::faccessat(folder, ".", W_OK | X_OK, AT_EACCESS) != 0)
        return describe(errno, path.reachedFolderFile(), true);
    return {};
}
} // namespace vy::standalone
