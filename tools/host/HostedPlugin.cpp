#include "HostedPlugin.h"

#if JUCE_PLUGINHOST_LV2
 #include "HostedLv2.h"
#endif

namespace velloran::host
{
bool describeVst3 (const juce::File& bundle, juce::PluginDescription& description)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundle.getFullPathName());

    if (found.isEmpty())
        return false;

    description = *found.getFirst();
    return true;
}

std::unique_ptr<juce::AudioPluginInstance> loadVst3 (const juce::File& bundle, double sampleRate, int blockSize,
                                                     juce::String& error)
{
    juce::PluginDescription description;

    if (! describeVst3 (bundle, description))
    {
        error = "no VST3 plug-in found in " + bundle.getFullPathName();
        return nullptr;
    }

    juce::VST3PluginFormat format;
    return instantiate (format, description, sampleRate, blockSize, error);
}

std::unique_ptr<juce::AudioPluginInstance> instantiate (juce::AudioPluginFormat& format, const juce::PluginDescription& description,
                                                        double sampleRate, int blockSize, juce::String& error, Buses buses)
{
    auto instance = format.createInstanceFromDescription (description, sampleRate, blockSize, error);

    if (instance == nullptr)
        return nullptr;

    if (buses == Buses::all)
        instance->enableAllBuses();
    // The hosted instance skips a set-up whose rate and size it already has, so its rate
    // and block size are left for prepareToPlay to set.
    instance->prepareToPlay (sampleRate, blockSize);
    return instance;
}

namespace
{
bool isLv2 (const juce::File& bundle)
{
    return bundle.hasFileExtension ("lv2");
}
} // namespace

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const juce::File& bundle, double sampleRate, int blockSize,
                                                       juce::String& error)
{
   #if JUCE_PLUGINHOST_LV2
    if (isLv2 (bundle))
        return loadLv2 (bundle, sampleRate, blockSize, error);
   #else
    if (isLv2 (bundle))
    {
        error = "this build hosts no LV2";
        return nullptr;
    }
   #endif

    return loadVst3 (bundle, sampleRate, blockSize, error);
}

bool describePlugin (const juce::File& bundle, juce::PluginDescription& description, juce::String& error)
{
   #if JUCE_PLUGINHOST_LV2
    if (isLv2 (bundle))
        return describeLv2 (bundle, description, error);
   #endif

    if (describeVst3 (bundle, description))
        return true;

    error = "no plug-in found in " + bundle.getFullPathName();
    return false;
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (128) == name)
            return parameter;

    return nullptr;
}

juce::String describeIdentity (juce::AudioPluginInstance& plugin, const juce::PluginDescription& description)
{
    juce::StringArray lines;
    lines.add ("name:       " + description.name);
    lines.add ("vendor:     " + description.manufacturerName);
    lines.add ("version:    " + description.version);
    lines.add ("category:   " + description.category);
    lines.add ("format:     " + description.pluginFormatName);
    lines.add ("instrument: " + juce::String (description.isInstrument ? "yes" : "no"));
    lines.add ("midi:       in " + juce::String (plugin.acceptsMidi() ? "yes" : "no")
               + ", out " + juce::String (plugin.producesMidi() ? "yes" : "no"));

    for (const bool isInput : { true, false })
    {
        for (int i = 0; i < plugin.getBusCount (isInput); ++i)
        {
            const auto* bus = plugin.getBus (isInput, i);
            lines.add (juce::String (isInput ? "input bus:  " : "output bus: ") + bus->getName() + " ("
                       + bus->getDefaultLayout().getDescription() + ")");
        }
    }

    for (const char* name : { "Transpose", "Auto Walk Speed", "Auto Walk Unit" })
        if (auto* parameter = findParameter (plugin, name))
            lines.add ("parameter:  " + juce::String (name) + " = " + parameter->getCurrentValueAsText());

    return lines.joinIntoString ("\n");
}
} // namespace velloran::host
