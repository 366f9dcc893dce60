/*
 * Both read entry points refuse anything but a regular file before opening it, then hand the
 * descriptor to readOpened, which checks the opened file again and reads at most the limit plus
 * one byte.
 */
#include "BoundedRead.h"

#include "ResolvedPath.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vy::standalone
{
BoundedRead::Result BoundedRead::read(const juce::File& file, juce::int64 limit, juce::MemoryBlock& data)
{
    const auto path = file.getFullPathName();
    struct stat info {};
    // stat follows a symbolic link, so a link to a regular file passes this check.
    if (::stat(path.toRawUTF8(), &info) != 0)
        return Result::failed;
    if (! S_ISREG(info.st_mode))
        return Result::notARegularFile;

    // The path may have been swapped for something else since: the open does
    // not wait, and the opened file is checked again.
    return readOpened(::open(path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC), limit, data);
}

BoundedRead::Result BoundedRead::read(const ResolvedPath& path, juce::int64 limit, juce::MemoryBlock& data)
{
    struct stat info {};
    if (path.whyNowhere.isNotEmpty() || path.status(info) != 0)
        return Result::failed;
    if (! S_ISREG(info.st_mode))
        return Result::notARegularFile;
    return readOpened(path.openForReading(), limit, data);
}

BoundedRead::Result BoundedRead::readOpened(int fd, juce::int64 limit, juce::MemoryBlock& data)
{
    if (fd < 0)
        return Result::failed;

    struct stat info {};
    auto result = Result::read;
    if (::fstat(fd, &info) != 0)
        result = Result::failed;
    else if (! S_ISREG(info.st_mode))
        result = Result::notARegularFile;
    else if (info.st_size > limit)
        result = Result::tooLarge;

    // One byte over the limit is room enough to tell a file that grew after fstat: with a 10-byte
    // limit at most 11 bytes are read, and 11 read gives tooLarge.
    data.setSize((size_t) limit + 1);
    size_t total = 0;
    while (result == Result::read && total < data.getSize())
    {
        const auto got = ::read(fd, static_cast<char*>(data.getData()) + total, data.getSize() - total);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            result = Result::failed;
        // Zero bytes read means end of file; a failed read also stops the loop.
        if (got <= 0)
            break;
        total += (size_t) got;
    }
    ::close(fd);

    if (result == Result::read && total > (size_t) limit)
        result = Result::tooLarge;
    // Any outcome but read leaves the block empty.
    data.setSize(result == Result::read ? total : 0);
    return result;
}
} // namespace vy::standalone
