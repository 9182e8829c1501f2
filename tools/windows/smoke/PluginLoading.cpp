// Loading the plug-in the way every check group does.

#include "SmokeChecks.h"

#include "HostedPlugin.h"

namespace velloran::smoke
{
std::unique_ptr<juce::AudioPluginInstance> loadInstance (const juce::File& plugin, SmokeReport& report)
{
    juce::String error;
    auto instance = host::loadVst3 (plugin, sampleRate, maxBlockSize, error);

    if (instance == nullptr)
        report.expect (false, "load " + plugin.getFullPathName(), error);

    return instance;
}
} // namespace velloran::smoke
