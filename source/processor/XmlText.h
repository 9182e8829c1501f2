#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace velloran
{
/** Parses bytes from outside (a host's project, a settings file) as XML text. The text ends
    at a zero byte, and text that is not valid UTF-8 is refused before the framework's XML
    reader sees it: that reader runs past the end of malformed multi-byte sequences and can
    loop forever inside an unterminated comment. */
inline std::unique_ptr<juce::XmlElement> parseXmlText (const char* text, int length)
{
    if (text == nullptr || length <= 0)
        return {};

    for (int i = 0; i < length; ++i)
    {
        if (text[i] == 0)
        {
            length = i;
            break;
        }
    }

    if (! juce::CharPointer_UTF8::isValidString (text, length))
        return {};

    return juce::parseXML (juce::String::fromUTF8 (text, length));
}
} // namespace velloran
