// The fast settings target: arbitrary bytes read as settings.xml from memory, through the
// same reader the file goes through, with no file written per input (SettingsFuzzer does
// that, for the whole load path).

#include "processor/UserSettings.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (const auto choices = UserSettings::parse (data, size))
        if (choices->windowWidth < UserSettings::minimumWidth || choices->windowWidth > UserSettings::maximumWidth)
            std::abort();

    return 0;
}
