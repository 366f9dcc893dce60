#include "AtomicFile.h"

#include "LinkTarget.h"
#include "WriteAccess.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>

namespace vy::standalone
{
namespace
{
bool writeAll(int fd, const char* bytes, size_t size)
{
    while (size > 0)
    {
        const auto written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= (size_t) written;
    }
    return true;
}

// The rename itself lasts only once the folder is on disk. Some file systems
// cannot sync a folder; the file is in place by then either way.
void syncFolder(const juce::File& folder)
{
    const int fd = ::open(folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The process's umask, read without setting it: umask() can only be learnt
// by changing it, for every thread at once.
mode_t currentUmask()
{
    char text[4096];
    ssize_t length = -1;
    if (const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC); fd >= 0)
    {
        length = ::read(fd, text, sizeof(text) - 1);
        ::close(fd);
    }
    if (length <= 0)
        return 022;
    text[length] = 0;
    const char* line = std::strstr(text, "\nUmask:");
    return line != nullptr ? (mode_t) std::strtol(line + 7, nullptr, 8) & 0777 : 022;
}

// A new file gets the mode the user's umask gives; a replaced one keeps its
// own.
mode_t modeFor(const juce::File& file)
{
    struct stat info {};
    if (::stat(file.getFullPathName().toRawUTF8(), &info) == 0)
        return info.st_mode & 07777;
    return 0666 & ~currentUmask();
}
} // namespace

bool AtomicFile::replaceWithData(const juce::File& file, const void* data, size_t size)
{
    // Only a regular file the user may write is replaced: a device, a pipe
    // or a folder under the chosen name stays what it is, and so does a file
    // the user protected, although its folder would allow the rename, and a
    // link that leads nowhere, which the rename would replace.
    const auto [target, nowhere] = LinkTarget::of(file);
    if (nowhere.isNotEmpty() || WriteAccess::whyNot(target).isNotEmpty())
        return false;

    const auto folder = target.getParentDirectory();
    auto pattern = folder.getChildFile("." + target.getFileName() + ".XXXXXX").getFullPathName().toStdString();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return false;

    bool ok = ::fchmod(fd, modeFor(target)) == 0 && writeAll(fd, static_cast<const char*>(data), size) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(pattern.c_str(), target.getFullPathName().toRawUTF8()) == 0;
    if (! ok)
    {
        ::unlink(pattern.c_str());
        return false;
    }

    syncFolder(folder);
    return true;
}
} // namespace vy::standalone
