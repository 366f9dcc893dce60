#pragma once

// Counts the heap allocations, frees and mutex locks made on the current
// thread while armed. A test program that links this library has its C
// allocator entry points and pthread_mutex_lock replaced, so operator new,
// the framework's own heap blocks, its critical sections and std::mutex are
// all seen, in the program and in the modules it loads. Not for sanitizer
// builds, whose runtimes own the allocator.
namespace allocguard
{
struct Counts
{
    long allocations = 0;
    long frees = 0;
    long locks = 0;
};

void arm();
Counts disarm();
} // namespace allocguard
