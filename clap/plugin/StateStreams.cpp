/*
 * Loops over the host's CLAP streams until every byte is moved, the stream ends or it fails, and
 * rejects any byte count outside what was asked for.
 */
#include "StateStreams.h"

namespace clapwrap
{
bool writeAll(const clap_ostream_t* stream, const void* data, size_t size)
{
    if (stream == nullptr || stream->write == nullptr)
        return false;
    auto* bytes = static_cast<const char*>(data);
    while (size > 0)
    {
        const int64_t n = stream->write(stream, bytes, size);
        // A zero count would loop forever, and a count above what remains would move the pointer
        // past the data, so both end the write with false.
        if (n <= 0 || static_cast<uint64_t>(n) > size)
            return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool readAll(const clap_istream_t* stream, juce::MemoryBlock& into, size_t maxBytes)
{
    if (stream == nullptr || stream->read == nullptr)
        return false;
    char chunk[4096];
    for (;;)
    {
        const int64_t n = stream->read(stream, chunk, sizeof(chunk));
        if (n == 0)
            return true;
        // The block's current size plus this chunk is checked before appending. With maxBytes of
        // 10000 and an empty block, a 12288-byte stream fails on its third 4096-byte chunk, and
        // the block keeps the first 8192 bytes.
        if (n < 0 || static_cast<uint64_t>(n) > sizeof(chunk) || into.getSize() + static_cast<size_t>(n) > maxBytes)
            return false;
        into.append(chunk, static_cast<size_t>(n));
    }
}
} // namespace clapwrap
