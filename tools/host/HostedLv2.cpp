#include "HostedLv2.h"
#include "HostedPlugin.h"

namespace velloran::host
{
namespace
{
/** Every bundle on the LV2 path besides `bundle` whose manifest declares `uri`. */
juce::StringArray otherBundlesDeclaring (const juce::String& uri, const juce::File& bundle,
                                         const juce::FileSearchPath& path)
{
    juce::StringArray others;

    for (int i = 0; i < path.getNumPaths(); ++i)
        for (const auto& entry : juce::RangedDirectoryIterator (path[i], false, "*.lv2", juce::File::findDirectories))
            if (entry.getFile() != bundle && lv2PluginUri (entry.getFile()) == uri)
                others.add (entry.getFile().getFullPathName());

    return others;
}
} // namespace

juce::String lv2PluginUri (const juce::File& bundle)
{
    // JUCE's manifest names the plug-in first: "<uri>\n\ta lv2:Plugin ;".
    const auto manifest = bundle.getChildFile ("manifest.ttl").loadFileAsString();
    const auto plugin = manifest.indexOf ("\n\ta lv2:Plugin");

    if (plugin < 0)
        return {};

    const auto open = manifest.substring (0, plugin).lastIndexOfChar ('<');
    return open < 0 ? juce::String() : manifest.substring (open + 1, plugin).upToFirstOccurrenceOf (">", false, false);
}

namespace
{
bool findLv2 (juce::LV2PluginFormat& format, const juce::File& bundle, juce::PluginDescription& description,
              juce::String& error)
{
    const auto uri = lv2PluginUri (bundle);

    if (uri.isEmpty())
    {
        error = "no LV2 plug-in declared in " + bundle.getFullPathName();
        return false;
    }

    // lilv reads every bundle in the default places and in the bundle's own folder.
    auto searched = format.getDefaultLocationsToSearch();
    searched.addIfNotAlreadyThere (bundle.getParentDirectory());

    if (const auto others = otherBundlesDeclaring (uri, bundle, searched); ! others.isEmpty())
    {
        error = "another bundle declares " + uri + " and would be loaded instead: " + others.joinIntoString (", ");
        return false;
    }

    // Only the bundle's own folder is added to the places JUCE's LV2 hosting searches.
    format.searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()), false, false);

    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, uri);

    if (found.isEmpty())
    {
        error = "lilv cannot load " + uri + " from " + bundle.getFullPathName();
        return false;
    }

    description = *found.getFirst();
    return true;
}
} // namespace

bool describeLv2 (const juce::File& bundle, juce::PluginDescription& description, juce::String& error)
{
    juce::LV2PluginFormat format;
    return findLv2 (format, bundle, description, error);
}

std::unique_ptr<juce::AudioPluginInstance> loadLv2 (const juce::File& bundle, double sampleRate, int blockSize,
                                                    juce::String& error, Buses buses)
{
    juce::LV2PluginFormat format;
    juce::PluginDescription description;

    if (! findLv2 (format, bundle, description, error))
        return nullptr;

    return instantiate (format, description, sampleRate, blockSize, error, buses);
}
} // namespace velloran::host
