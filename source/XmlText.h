#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <string_view>

namespace velloran
{
/** True when the framework's XML reader can be trusted to return on this text.

    That reader loops forever on a processing instruction inside an element's text
    ("<a>x<?p?>y</a>" never returns) and on some unterminated comments and CDATA sections.
    Velloran's own state and settings texts hold none of these: at most the leading XML
    declaration, no comments, no CDATA. So any "<?" after that declaration, and any comment
    or CDATA section without its end, refuses the text. Comments and CDATA sections that
    are closed are stepped over whole, so a "<?" inside one does not count. */
inline bool isSafeForXmlReader (std::string_view text) noexcept
{
    std::size_t i = text.find_first_not_of (" \t\r\n");

    if (i == std::string_view::npos)
        return true;

    if (text.substr (i, 5) == "<?xml")
    {
        const auto declarationEnd = text.find ("?>", i + 5);

        if (declarationEnd == std::string_view::npos)
            return false;

        i = declarationEnd + 2;
    }

    const auto skipPast = [&text] (std::size_t from, std::string_view terminator) noexcept
    {
        const auto end = text.find (terminator, from);
        return end == std::string_view::npos ? end : end + terminator.size();
    };

    while ((i = text.find ('<', i)) != std::string_view::npos)
    {
        const auto rest = text.substr (i);

        if (rest.substr (0, 2) == "<?")
            return false;

        if (rest.substr (0, 4) == "<!--")
            i = skipPast (i + 4, "-->");
        else if (rest.substr (0, 9) == "<![CDATA[")
            i = skipPast (i + 9, "]]>");
        else
            ++i;

        if (i == std::string_view::npos)
            return false;
    }

    return true;
}

/** Parses bytes from outside (a host's project, a settings file) as XML text. The text ends
    at a zero byte. Text that is not valid UTF-8 is refused before the framework's XML reader
    sees it (that reader runs past the end of malformed multi-byte sequences), and so is text
    the reader could loop on forever (see isSafeForXmlReader). */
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

    if (! isSafeForXmlReader ({ text, (std::size_t) length }))
        return {};

    return juce::parseXML (juce::String::fromUTF8 (text, length));
}
} // namespace velloran
