#pragma once

#include "Knob.h"

namespace csface
{

// The editor's knob: answers the mouse only on its round cap, so a click in
// the square corners reaches the plate underneath.
class CapKnob : public vy::Knob
{
public:
    using vy::Knob::Knob;

    bool hitTest(int x, int y) override;
};

} // namespace csface
