#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <string_view>

namespace velloran
{
/** True when `text` at `i` starts an entity reference the framework's reader ends safely:
    one of the five named ones, or a decimal or hexadecimal character number, each closed
    by ';'. The reader runs past the end of the text on an unclosed character number. */
inline bool isWellFormedEntity (std::string_view text, std::size_t i) noexcept
{
    const auto rest = text.substr (i + 1);

    for (std::string_view named : { "amp;", "lt;", "gt;", "quot;", "apos;" })
        if (rest.substr (0, named.size()) == named)
            return true;

    if (rest.empty() || rest[0] != '#')
        return false;

    const bool hex = rest.size() > 1 && (rest[1] == 'x' || rest[1] == 'X');
    std::size_t digits = 0, j = hex ? 2 : 1;

    for (; j < rest.size() && digits <= 8; ++j, ++digits)
    {
        const char c = rest[j];
        const bool isDigit = (c >= '0' && c <= '9')
                             || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
        if (! isDigit)
            break;
    }

    return digits > 0 && digits <= 8 && j < rest.size() && rest[j] == ';';
}

/** True when the framework's XML reader can be trusted to return on this text, and to stay
    inside it.

    That reader loops forever on a processing instruction inside an element's text
    ("<a>x<?p?>y</a>" never returns), and on comments, CDATA sections and declarations that
    its own idea of where a tag ends makes unterminated; it reads past the end of the text
    on an unclosed character number ("&#xf" at the end). Velloran's own texts (the saved
    state, settings.xml, the artwork) hold at most a leading XML declaration, no comment,
    CDATA section or document type, and only the entities the framework's writer makes. So
    anything else refuses the text: any "<?" after that declaration, any "<!", and any "&"
    that does not start one of those entities. The rules look at no context (inside a tag or
    not), so the reader's own view of the text cannot get around them. */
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

    for (; i < text.size(); ++i)
    {
        if (text[i] == '<' && i + 1 < text.size() && (text[i + 1] == '?' || text[i + 1] == '!'))
            return false;

        if (text[i] == '&' && ! isWellFormedEntity (text, i))
            return false;
    }

    return true;
}

/** True for UTF-8 as the standard defines it: every sequence complete and in its shortest
    form, no surrogates, nothing above U+10FFFF. The framework's reader decodes an overlong
    sequence to the character it spells (C0 BC is a '<' to it), so the byte checks below
    would not see what the reader sees; and it steps past the end of an incomplete one. */
inline bool isShortestFormUtf8 (std::string_view text) noexcept
{
    for (std::size_t i = 0; i < text.size();)
    {
        const auto lead = (unsigned char) text[i];

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        std::size_t continuationBytes = 0;
        unsigned char secondLow = 0x80, secondHigh = 0xbf;   // the range of the byte after the lead

        if (lead >= 0xc2 && lead <= 0xdf)       continuationBytes = 1;
        else if (lead == 0xe0)                  { continuationBytes = 2; secondLow = 0xa0; }
        else if (lead == 0xed)                  { continuationBytes = 2; secondHigh = 0x9f; }
        else if (lead >= 0xe1 && lead <= 0xef)  continuationBytes = 2;
        else if (lead == 0xf0)                  { continuationBytes = 3; secondLow = 0x90; }
        else if (lead == 0xf4)                  { continuationBytes = 3; secondHigh = 0x8f; }
        else if (lead >= 0xf1 && lead <= 0xf3)  continuationBytes = 3;
        else                                    return false;

        if (i + continuationBytes >= text.size())
            return false;

        const auto second = (unsigned char) text[i + 1];

        if (second < secondLow || second > secondHigh)
            return false;

        for (std::size_t k = 2; k <= continuationBytes; ++k)
            if (((unsigned char) text[i + k] & 0xc0) != 0x80)
                return false;

        i += continuationBytes + 1;
    }

    return true;
}

/** Parses bytes from outside (a host's project, a settings file) as XML text. The text ends
    at a zero byte. Text that is not valid UTF-8 is refused before the framework's XML reader
    sees it (see isShortestFormUtf8), and so is text the reader could loop on forever (see
    isSafeForXmlReader). */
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

    if (! isShortestFormUtf8 ({ text, (std::size_t) length }))
        return {};

    if (! isSafeForXmlReader ({ text, (std::size_t) length }))
        return {};

    return juce::parseXML (juce::String::fromUTF8 (text, length));
}
} // namespace velloran
