#pragma once

#include <atomic>

// Counts heap allocations and frees made on the current thread while armed.
// The test program replaces the global operator new and delete to feed it.
namespace allocguard
{
struct Counts
{
    long allocations = 0;
    long frees = 0;
};

void arm();
Counts disarm();

struct Scope
{
    Scope() { arm(); }
    ~Scope() { disarm(); }
};
} // namespace allocguard
