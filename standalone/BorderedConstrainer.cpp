/*
 * Takes the border off both the proposed and the previous bounds, lets the wrapped constrainer
 * adjust the inner rectangle, then puts the border back around its answer.
 */
#include "BorderedConstrainer.h"

namespace vy::standalone
{
void BorderedConstrainer::checkBounds(juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                      const juce::Rectangle<int>& limits, bool isStretchingTop,
                                      bool isStretchingLeft, bool isStretchingBottom, bool isStretchingRight)
{
    auto* wrapped = getWrappedConstrainer();
    if (wrapped == nullptr)
        return;

    const auto border = getAdditionalBorder();
    auto inner = border.subtractedFrom(bounds);
    // The limits go through unchanged, not shrunk by the border, while both rectangles reach the
    // wrapped constrainer without it.
    wrapped->checkBounds(inner, border.subtractedFrom(previousBounds), limits, isStretchingTop, isStretchingLeft,
                         isStretchingBottom, isStretchingRight);
    bounds = border.addedTo(inner);
}
} // namespace vy::standalone
