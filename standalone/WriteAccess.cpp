#include "WriteAccess.h"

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
// The kernel's own answer for the user the program runs as (root passes
// every permission bit, but not a read-only file system).
int accessError(const juce::File& file, int mode)
{
    return ::faccessat(AT_FDCWD, file.getFullPathName().toRawUTF8(), mode, AT_EACCESS) == 0 ? 0 : errno;
}

juce::String describe(int error, const juce::File& file, bool isFolder)
{
    if (error == EACCES || error == EPERM)
        return isFolder ? "you may not write in the folder " + quoted(file) : "you may not write " + quoted(file);
    if (error == EROFS)
        return quoted(file) + " is on a read-only file system";
    return quoted(file) + ": " + juce::String(std::strerror(error));
}
} // namespace

juce::String WriteAccess::whyNot(const juce::File& file)
{
    struct stat info {};
    if (::stat(file.getFullPathName().toRawUTF8(), &info) == 0)
    {
        if (! S_ISREG(info.st_mode))
            return quoted(file) + " is not a regular file";
        if (const int error = accessError(file, W_OK))
            return describe(error, file, false);
    }

    // The nearest folder that exists: the missing ones are made in it.
    auto folder = file.getParentDirectory();
    while (::stat(folder.getFullPathName().toRawUTF8(), &info) != 0 && errno == ENOENT
           && folder.getParentDirectory() != folder)
        folder = folder.getParentDirectory();

    if (::stat(folder.getFullPathName().toRawUTF8(), &info) != 0)
        return describe(errno, folder, true);
    if (! S_ISDIR(info.st_mode))
        return quoted(folder) + " is not a folder";
    if (const int error = accessError(folder, W_OK | X_OK))
        return describe(error, folder, true);
    return {};
}
} // namespace vy::standalone
