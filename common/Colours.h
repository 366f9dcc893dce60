#pragma once

#include <juce_graphics/juce_graphics.h>

// The house palette. Inline variables: every user sees the same nine values
// from static initialisation on, and nothing changes them afterwards.
namespace vy::colours
{
inline const juce::Colour background{ 0xff1f1d1bu };
inline const juce::Colour panel{ 0xff2a2724u };
inline const juce::Colour outline{ 0xff4a453fu };
inline const juce::Colour text{ 0xfff2e9dcu };
inline const juce::Colour textDim{ 0xff9a918au };
inline const juce::Colour accent{ 0xffff7a3du };
inline const juce::Colour accentSoft{ 0xff8a4a2au };
inline const juce::Colour good{ 0xff7ed07eu };
inline const juce::Colour warn{ 0xffffc857u };
} // namespace vy::colours
