#pragma once

#include "editor/ArtNames.h"

#include <iterator>
#include <string>
#include <vector>

namespace tarnwick::art
{
// Every layer the art build bakes: the knobs, then the rest.
inline std::vector<std::string> allLayerNames()
{
    std::vector<std::string> names (std::begin (knobNames), std::end (knobNames));
    names.insert (names.end(), std::begin (otherLayerNames), std::end (otherLayerNames));
    return names;
}

} // namespace tarnwick::art
