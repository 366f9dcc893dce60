#include "AtomicFile.h"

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
// More hops than this is a loop; the kernel gives up at the same count.
constexpr int maxLinkHops = 40;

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

juce::File AtomicFile::followLinks(const juce::File& file)
{
    // As the kernel follows a link: a relative target starts from the link's
    // folder as it really is (itself perhaps reached through a link), so
    // "../x" under a linked folder is not a plain join of the two texts.
    // Paths stay plain text until resolved: juce::File would fold ".." first.
    std::string path = file.getFullPathName().toStdString();
    for (int hop = 0; hop < maxLinkHops; ++hop)
    {
        const auto slash = path.find_last_of('/');
        const auto name = path.substr(slash + 1);
        char* real = ::realpath(slash == 0 ? "/" : path.substr(0, slash).c_str(), nullptr);
        if (real == nullptr)
            break; // a folder that does not exist: nothing in it is a link
        std::string folder = real;
        std::free(real);
        path = (folder == "/" ? "" : folder) + "/" + name;

        char target[4096];
        const auto length = ::readlink(path.c_str(), target, sizeof(target) - 1);
        if (length < 0)
            break;
        const std::string text(target, (size_t) length);
        path = (! text.empty() && text.front() == '/') ? text : (folder == "/" ? "" : folder) + "/" + text;
    }
    return juce::File(juce::String::fromUTF8(path.c_str()));
}

bool AtomicFile::replaceWithData(const juce::File& file, const void* data, size_t size)
{
    // Only a regular file the user may write is replaced: a device, a pipe
    // or a folder under the chosen name stays what it is, and so does a file
    // the user protected, although its folder would allow the rename.
    const auto target = followLinks(file);
    if (WriteAccess::whyNot(target).isNotEmpty())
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
