#include "AtomicFile.h"

#include "ResolvedPath.h"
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
void syncFolder(int folder)
{
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// A new file beside the target, made here and nowhere else (no link
// followed); its name in the folder, or empty.
std::string makeTemporary(int folder, const std::string& target, int& fd)
{
    auto& random = juce::Random::getSystemRandom();
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const auto name = "." + target + "." + juce::String::toHexString(random.nextInt()).toStdString();
        fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
            return name;
        if (errno != EEXIST)
            break;
    }
    return {};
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
mode_t modeFor(const ResolvedPath& path)
{
    struct stat info {};
    if (path.status(info) == 0)
        return info.st_mode & 07777;
    return 0666 & ~currentUmask();
}
} // namespace

bool AtomicFile::replaceWithData(const juce::File& file, const void* data, size_t size)
{
    return replaceWithData(ResolvedPath::of(file), data, size, false);
}

bool AtomicFile::replaceWithData(const ResolvedPath& path, const void* data, size_t size, bool makeMissingFolders)
{
    // Only a regular file the user may write is replaced: a device, a pipe
    // or a folder under the chosen name stays what it is, and so does a file
    // the user protected, although its folder would allow the rename, and a
    // path that leads nowhere, which the rename would replace.
    if (path.whyNowhere.isNotEmpty() || WriteAccess::whyNot(path.file).isNotEmpty())
        return false;

    const int folder = path.openFolder(makeMissingFolders);
    if (folder < 0)
        return false;

    int fd = -1;
    const auto temporary = makeTemporary(folder, path.name(), fd);
    bool ok = ! temporary.empty();
    if (ok)
    {
        ok = ::fchmod(fd, modeFor(path)) == 0 && writeAll(fd, static_cast<const char*>(data), size) && ::fsync(fd) == 0;
        ok = (::close(fd) == 0) && ok;
        ok = ok && ::renameat(folder, temporary.c_str(), folder, path.name().c_str()) == 0;
        if (! ok)
            ::unlinkat(folder, temporary.c_str(), 0);
        else
            syncFolder(folder);
    }
    ::close(folder);
    return ok;
}
} // namespace vy::standalone
