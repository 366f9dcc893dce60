#pragma once

#include "ArtNames.h"

// The editor's words and art names for the five sections, by section id
// (0 Drive, 1 Filters, 2 Gate, 3 EQ, 4 Comp). The processor names the
// sections in its own table; these are the words shown and announced.
namespace tarnwick
{

inline constexpr const char* sectionWords[5] = { "Drive", "Filters", "Gate", "EQ", "Compressor" };
using art::gripNames;
using art::plateNames;
inline constexpr const auto& inNames = art::inLitNames;

} // namespace tarnwick
