#pragma once

// The editor's words and art names for the five sections, by section id
// (0 Drive, 1 Filters, 2 Gate, 3 EQ, 4 Comp). The processor names the
// sections in its own table; these are the words shown and announced.
namespace tarnwick
{

inline constexpr const char* sectionWords[5] = { "Drive", "Filters", "Gate", "EQ", "Compressor" };
inline constexpr const char* plateNames[5] = { "plateDrive", "plateFilters", "plateGate", "plateEq", "plateComp" };
inline constexpr const char* gripNames[5] = { "gripDrive", "gripFilters", "gripGate", "gripEq", "gripComp" };
inline constexpr const char* inNames[5] = { "driveInLit", "filtersInLit", "gateInLit", "eqInLit", "compInLit" };

} // namespace tarnwick
