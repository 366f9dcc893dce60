/*
 * Bundles the generated resource list, its size and its lookup function into one art source.
 */
#include "ArtSet.h"

#include <VYArt.h>

namespace tarnwick
{

vy::ArtSource artSource()
{
    return { VYArt::namedResourceList, VYArt::namedResourceListSize, VYArt::getNamedResource };
}

} // namespace tarnwick
