#include "CapKnob.h"

#include "CapHit.h"

namespace csface
{

bool CapKnob::hitTest(int x, int y)
{
    return capHit(getLocalBounds(), x, y);
}

} // namespace csface
