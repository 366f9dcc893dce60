#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzzsupport
{
// Aborts, naming the promise that broke, so that the fuzzer keeps the input
// and its log says which check it failed.
inline void check(bool ok, const char* what)
{
    if (ok)
        return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}
} // namespace fuzzsupport
