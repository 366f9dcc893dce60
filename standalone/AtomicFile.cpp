#include "AtomicFile.h"

#include "ResolvedPath.h"
#include "WriteAccess.h"

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <climits>
#include <sys/file.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>
#include <vector>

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

// Where a write's temporary file is made: a name that starts like this, then
// eight hex digits. A name near the longest a folder allows is cut short so
// that the temporary name still fits.
std::string temporaryStem(const std::string& target)
{
    constexpr size_t hexDigits = 8;
    const auto room = (size_t) NAME_MAX - 2 - hexDigits;
    return "." + target.substr(0, room) + ".";
}

bool isTemporaryOf(const std::string& name, const std::string& stem)
{
    if (name.size() <= stem.size() || name.size() > stem.size() + 8 || name.compare(0, stem.size(), stem) != 0)
        return false;
    return name.find_first_not_of("0123456789abcdef", stem.size()) == std::string::npos;
}

// A new file beside the target, made here and nowhere else (no link
// followed), and locked for as long as the write lasts: a lock that can be
// had tells a temporary file left by a write that was killed. Its name in
// the folder, or empty.
std::string makeTemporary(int folder, const std::string& target, int& fd)
{
    auto& random = juce::Random::getSystemRandom();
    const auto stem = temporaryStem(target);
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        char hex[9];
        std::snprintf(hex, sizeof(hex), "%08x", (unsigned) random.nextInt());
        const auto name = stem + hex;
        fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
        if (fd < 0)
            continue;
        // Removed as left over between its making and its locking: another.
        struct stat info {};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &info) == 0 && info.st_nlink > 0)
            return name;
        ::close(fd);
        fd = -1;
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

// A replaced file keeps its own mode; anything else in its place (nothing, or
// a link put there meanwhile, which is replaced and not followed) gives the
// mode the user's umask gives a new file.
mode_t modeFor(const ResolvedPath& path)
{
    struct stat info {};
    if (path.status(info) == 0 && S_ISREG(info.st_mode))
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
    if (WriteAccess::whyNot(path).isNotEmpty())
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
        // Still locked while it is renamed into place.
        ok = ok && ::renameat(folder, temporary.c_str(), folder, path.name().c_str()) == 0;
        if (! ok)
            ::unlinkat(folder, temporary.c_str(), 0);
        ok = (::close(fd) == 0) && ok;
        if (ok)
            syncFolder(folder);
    }
    ::close(folder);
    return ok;
}
} // namespace vy::standalone

namespace vy::standalone
{
void AtomicFile::removeLeftovers(const ResolvedPath& path)
{
    const int folder = path.openFolder(false);
    if (folder < 0)
        return;
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (entries == nullptr && listing >= 0)
        ::close(listing);
    const auto stem = temporaryStem(path.name());
    std::vector<std::string> names;
    while (entries != nullptr)
    {
        const auto* entry = ::readdir(entries);
        if (entry == nullptr)
            break;
        if (isTemporaryOf(entry->d_name, stem))
            names.emplace_back(entry->d_name);
    }
    if (entries != nullptr)
        ::closedir(entries);

    // Only a file no write holds locked, and only while it is still the file
    // of that name (a write that just ended has renamed it into place).
    for (const auto& name : names)
    {
        const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {}, named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)
            && ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev
            && named.st_ino == opened.st_ino)
            ::unlinkat(folder, name.c_str(), 0);
        ::close(fd);
    }
    ::close(folder);
}
} // namespace vy::standalone
