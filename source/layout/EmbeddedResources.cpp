#include "layout/EmbeddedResources.h"

#include "VelloranResources.h"

#include <cstring>

namespace velloran
{
ResourceBytes findEmbeddedResource (const juce::String& fileName)
{
    // The generated table knows each file under a mangled identifier; its list of original
    // file names is what the layout and the loaders refer to.
    for (int i = 0; i < VelloranResources::namedResourceListSize; ++i)
    {
        if (fileName != VelloranResources::originalFilenames[i])
            continue;

        int size = 0;
        if (auto* data = VelloranResources::getNamedResource (VelloranResources::namedResourceList[i], size))
            return { data, (size_t) size };
    }

    return {};
}

std::optional<juce::String> utf8TextOf (ResourceBytes bytes)
{
    if (! bytes.exists())
        return std::nullopt;

    // Text ends at the first zero byte, as it would for any C string reader.
    auto* text = static_cast<const char*> (bytes.data);
    const auto* end = static_cast<const char*> (std::memchr (text, 0, bytes.size));
    const auto byteCount = end != nullptr ? (size_t) (end - text) : bytes.size;
    const auto length = (int) juce::jmin (byteCount, (size_t) std::numeric_limits<int>::max());

    if (length == 0)
        return juce::String();

    if (! juce::CharPointer_UTF8::isValidString (text, length))
        return std::nullopt;

    return juce::String::fromUTF8 (text, length);
}
} // namespace velloran
