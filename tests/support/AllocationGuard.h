#pragma once

// Counts the heap allocations and frees made on the current thread while
// armed. A test program that links this library has its C allocator entry
// points replaced, so operator new and the framework's own heap blocks are
// both seen. Not for sanitizer builds, whose runtimes own the allocator.
namespace allocguard
{
struct Counts
{
    long allocations = 0;
    long frees = 0;
};

void arm();
Counts disarm();
} // namespace allocguard
