/*
 * Replaces the global operator new and delete so that each allocation, and each free of a non-null
 * pointer, made on a thread between arm() and disarm() is counted in that thread's own totals.
 * arm() zeroes the totals and starts counting. disarm() stops counting and returns what was seen.
 */
#include "AllocationGuard.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local bool armed = false;
thread_local allocguard::Counts counts;

void* allocate(std::size_t size)
{
    if (armed)
        ++counts.allocations;
    // A zero-size request asks malloc for one byte, so a successful new never hands back null.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void release(void* p) noexcept
{
    if (p != nullptr && armed)
        ++counts.frees;
    std::free(p);
}
} // namespace

namespace allocguard
{
void arm()
{
    counts = {};
    armed = true;
}

Counts disarm()
{
    armed = false;
    return counts;
}
} // namespace allocguard

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate(size); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate(size); } catch (...) { return nullptr; }
}
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
