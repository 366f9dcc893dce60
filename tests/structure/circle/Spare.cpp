#include "Gear.h"

// Uses a unit without being used: no circle.
int spare() { return Gear {}.teeth; }
