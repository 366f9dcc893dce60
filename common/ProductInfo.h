#pragma once

#include <juce_core/juce_core.h>

namespace vy
{
// The build's product settings, shared by the drawn header and the About panel.
juce::String productName();
juce::String productVersion();
juce::String makerName();
// The maker's web site as a bare host name; opened as https://<host>.
juce::String makerHost();
} // namespace vy
