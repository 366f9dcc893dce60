/*
 * Reads a Shaft from sub, whose own unit reads a Gear back.
 */
#include "Gear.h"

#include "sub/Shaft.h"

int turns(const Shaft& s) { return s.length; }
