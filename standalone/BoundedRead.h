#pragma once

#include <juce_core/juce_core.h>

namespace vy::standalone
{
class ResolvedPath;

// Reads a file the user handed over without trusting what it claims to be:
// only a regular file is opened (a pipe, a socket or a device is refused
// before open() could wait on it), it is opened without blocking, and never
// more than the limit plus one byte is read, whatever size it reports.
class BoundedRead
{
public:
    enum class Result
    {
        read,
        notARegularFile,
        tooLarge,
        failed
    };

    static Result read(const juce::File& file, juce::int64 limit, juce::MemoryBlock& data);
    // The same through the folder the path was resolved to (see
    // ResolvedPath), following no link put there since.
    static Result read(const ResolvedPath& path, juce::int64 limit, juce::MemoryBlock& data);

private:
    // Reads what the descriptor holds, and closes it.
    static Result readOpened(int fd, juce::int64 limit, juce::MemoryBlock& data);
};
} // namespace vy::standalone
