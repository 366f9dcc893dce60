/*
 * Parses a resource variable name at its last underscore: the extension comes after it, then an
 * optional 1x to 3x density suffix is taken off the stem.
 */
#include "ResourceName.h"

namespace vy
{
namespace
{
bool isDensityDigit(juce::juce_wchar c) { return c >= '1' && c <= '3'; }
} // namespace

bool splitResourceName(const juce::String& variableName, juce::String& artName, int& scale, juce::String& extension)
{
    const auto underscore = variableName.lastIndexOfChar('_');
    if (underscore <= 0)
        return false;

    extension = variableName.substring(underscore + 1).toLowerCase();
    auto stem = variableName.substring(0, underscore);
    scale = 1;

    const auto length = stem.length();
    // With a separator, "knobDrive_2x_png" gives png, stem "knobDrive_2x", scale 2 and art name
    // "knobDrive".
    if (length >= 3 && stem[length - 3] == '_' && isDensityDigit(stem[length - 2]) && stem[length - 1] == 'x')
    {
        scale = (int) (stem[length - 2] - '0');
        stem = stem.dropLastCharacters(3);
    }
    else if (length > 2 && isDensityDigit(stem[length - 2]) && stem[length - 1] == 'x')
    {
        scale = (int) (stem[length - 2] - '0');
        stem = stem.dropLastCharacters(2);
    }

    artName = stem;
    return artName.isNotEmpty();
}
} // namespace vy
