#pragma once
// A unit whose header needs nothing.
struct Gear
{
    int teeth = 12;
};
