#pragma once

#include "ArtSource.h"

namespace tarnwick
{

// The product's embedded art set (the generated resource table and its size).
vy::ArtSource artSource();

} // namespace tarnwick
