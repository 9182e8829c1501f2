// Reads arbitrary text as settings.xml: the width must always come out inside the editor's
// limits and nothing may crash.

#include "processor/UserSettings.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const juce::File file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                       .getChildFile ("velloran-fuzz-settings.xml");
    file.replaceWithData (data, size);

    UserSettings settings;
    settings.settingsFile = file;
    settings.load();

    if (settings.windowWidth < UserSettings::minimumWidth || settings.windowWidth > UserSettings::maximumWidth)
        std::abort();

    return 0;
}
