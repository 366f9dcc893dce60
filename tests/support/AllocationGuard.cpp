#include "AllocationGuard.h"

#include <cstddef>

#include <dlfcn.h>
#include <pthread.h>

// glibc's allocator under its internal names: the replacements below count
// and hand over to it.
extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);
extern "C" void __libc_free(void*);


namespace
{
// Plain thread-locals in the program itself: reading them never allocates.
thread_local bool armed = false;
thread_local allocguard::Counts counts;

void countAllocation()
{
    if (armed)
        ++counts.allocations;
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

extern "C" void* malloc(std::size_t size)
{
    countAllocation();
    return __libc_malloc(size);
}

extern "C" void* calloc(std::size_t n, std::size_t size)
{
    countAllocation();
    return __libc_calloc(n, size);
}

extern "C" void* realloc(void* p, std::size_t size)
{
    countAllocation();
    return __libc_realloc(p, size);
}

extern "C" void free(void* p)
{
    if (p != nullptr && armed)
        ++counts.frees;
    __libc_free(p);
}

namespace
{
using MutexLock = int (*)(pthread_mutex_t*);

// The C library's own lock, looked up once (the look-up may allocate): at
// start-up, or at the first lock if that comes earlier.
MutexLock libcMutexLock()
{
    static const auto lock = reinterpret_cast<MutexLock>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
    return lock;
}
[[maybe_unused]] const MutexLock resolvedAtStart = libcMutexLock();
} // namespace

extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex) noexcept
{
    if (armed)
        ++counts.locks;
    return libcMutexLock()(mutex);
}
