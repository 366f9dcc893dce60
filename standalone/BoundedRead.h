#pragma once

#include <juce_core/juce_core.h>

namespace vy::standalone
{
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
};
} // namespace vy::standalone
