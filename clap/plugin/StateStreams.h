#pragma once

#include <juce_core/juce_core.h>

#include "../abi/Stream.h"

namespace clapwrap
{
// Host streams may move fewer bytes than asked for on every call; these keep
// going until everything is moved, the stream ends or it reports an error.

// Writes all bytes; false on an error or a stream that stops taking bytes.
bool writeAll(const clap_ostream_t* stream, const void* data, size_t size);

// Reads to the end of the stream; false on an error or more than maxBytes.
bool readAll(const clap_istream_t* stream, juce::MemoryBlock& into, size_t maxBytes);
} // namespace clapwrap
