/*
 * Returns the build's product and maker settings, fixed by preprocessor macros, as strings.
 */
#include "ProductInfo.h"

namespace vy
{
juce::String productName() { return VY_PRODUCT_NAME; }
juce::String productVersion() { return VY_PRODUCT_VERSION; }
juce::String makerName() { return VY_MAKER_NAME; }
juce::String makerHost() { return VY_MAKER_HOST; }
} // namespace vy
