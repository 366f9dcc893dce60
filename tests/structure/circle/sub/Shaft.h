/*
 * A unit whose header needs nothing, read by Gear's unit.
 */
#pragma once

struct Shaft
{
    int length = 3;
};
