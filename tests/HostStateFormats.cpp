/*
 * Builds and reads the state a hosted plug-in receives from its host. restoreOurState serialises
 * an XmlElement to binary and then takes one of two routes. For LV2 it splices the base64 of those
 * bytes into the Turtle text the instance itself reports, found by lv2StateText. Otherwise it
 * wraps the base64 in a VST3PluginState XML under an IComponent child. ourStateInsideLv2 runs the
 * same lookup the other way and decodes the bytes.
 */
#include "HostStateFormats.h"

namespace velloran::test
{
namespace
{
bool isLv2 (juce::AudioPluginInstance& plugin)
{
    return plugin.getPluginDescription().pluginFormatName == "LV2";
}

// JUCE's LV2 wrapper keeps the plug-in's state bytes, base64-encoded, as the one string
// property "<plug-in URI>:StateString" of the LV2 state.
constexpr const char* lv2StateProperty = ":StateString>";

/** The range of the quoted base64 text after the state property in lilv's Turtle. */
juce::Range<int> lv2StateText (const juce::String& turtle)
{
    // Both quotes are searched for from the property onward; if any piece is missing the range
    // comes back empty.
    const auto property = turtle.indexOf (lv2StateProperty);

    if (property < 0)
        return {};

    const auto open = turtle.indexOfChar (property, '"');
    const auto close = turtle.indexOfChar (open + 1, '"');
    return open < 0 || close < 0 ? juce::Range<int>() : juce::Range<int> (open + 1, close);
}

juce::String hostState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock block;
    plugin.getStateInformation (block);
    return block.toString();
}
} // namespace

void restoreOurState (juce::AudioPluginInstance& plugin, const juce::XmlElement& ours)
{
    juce::MemoryBlock ourState;
    juce::AudioProcessor::copyXmlToBinary (ours, ourState);

    if (isLv2 (plugin))
    {
        auto turtle = hostState (plugin);
        const auto text = lv2StateText (turtle);
        jassert (! text.isEmpty());
        turtle = turtle.replaceSection (text.getStart(), text.getLength(), ourState.toBase64Encoding());
        // The length counts one extra byte so the terminating null of the UTF-8 text is passed as
        // well.
        plugin.setStateInformation (turtle.toRawUTF8(), (int) turtle.getNumBytesAsUTF8() + 1);
        return;
    }

    juce::XmlElement hostStateXml ("VST3PluginState");
    hostStateXml.createNewChildElement ("IComponent")->addTextElement (ourState.toBase64Encoding());
    juce::MemoryBlock wrapped;
    juce::AudioProcessor::copyXmlToBinary (hostStateXml, wrapped);
    plugin.setStateInformation (wrapped.getData(), (int) wrapped.getSize());
}

juce::MemoryBlock ourStateInsideLv2 (juce::AudioPluginInstance& plugin)
{
    const auto turtle = hostState (plugin);
    const auto text = lv2StateText (turtle);
    juce::MemoryBlock ours;
    // If no property is found the range is empty, and the block is decoded from an empty string.
    ours.fromBase64Encoding (turtle.substring (text.getStart(), text.getEnd()));
    return ours;
}
} // namespace velloran::test
