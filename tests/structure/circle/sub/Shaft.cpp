/*
 * Reads a Gear from the parent folder, whose unit reads a Shaft.
 */
#include "Shaft.h"

#include "../Gear.h"

int teethOn(const Gear& g) { return g.teeth; }
