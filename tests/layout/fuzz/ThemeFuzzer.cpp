// Arbitrary bytes as "theme.json": reading the menu look never crashes, whatever the
// document holds, and every colour string is read safely.

#include "FuzzResources.h"
#include "layout/ThemeReader.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    velloran::fuzz::initialiseJuceOnce();

    if (auto text = velloran::utf8TextOf ({ data, size }))
    {
        MenuStyle style;
        velloran::readMenuTheme (juce::JSON::parse (*text), style);
        velloran::parseThemeColour (*text);
    }

    return 0;
}
