#pragma once

namespace vy
{
// Names one embedded art set: the generated resource table's names, their
// count and its lookup function. Owns nothing; the bytes live for the process.
struct ArtSource
{
    using Getter = const char* (*) (const char* name, int& size);

    const char* const* names = nullptr;
    int count = 0;
    Getter get = nullptr;
};
} // namespace vy
