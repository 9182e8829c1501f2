// What a Windows host learns about the plug-in from its VST3 factory and its instance.

#include "SmokeChecks.h"

#include "HostedPlugin.h"

namespace velloran::smoke
{
void checkIdentity (const SmokeTarget& target, SmokeReport& report)
{
    juce::PluginDescription description;

    if (! report.expect (host::describeVst3 (target.plugin, description), "the VST3 factory describes a plug-in"))
        return;

    auto instance = loadInstance (target.plugin, report);

    if (instance == nullptr)
        return;

    const auto yesNo = [] (bool value) { return juce::String (value ? "yes" : "no"); };
    const auto* output = instance->getBus (false, 0);

    struct Expected { const char* what; juce::String actual; const char* expected; };
    const Expected table[] = {
        { "name",                 description.name,                                  "Velloran" },
        { "vendor",               description.manufacturerName,                      "Quillmere" },
        { "version",              description.version,                               VELLORAN_VERSION },
        { "category",             description.category,                              "Instrument|Synth" },
        { "format",               description.pluginFormatName,                      "VST3" },
        { "is an instrument",     yesNo (description.isInstrument),                  "yes" },
        { "outputs (factory)",    juce::String (description.numOutputChannels),     "2" },
        { "outputs (instance)",   juce::String (instance->getTotalNumOutputChannels()), "2" },
        { "output bus is stereo", yesNo (output != nullptr
                                         && output->getDefaultLayout() == juce::AudioChannelSet::stereo()), "yes" },
        { "accepts MIDI",         yesNo (instance->acceptsMidi()),                   "yes" },
        { "produces MIDI",        yesNo (instance->producesMidi()),                  "yes" },
        { "has an editor",        yesNo (instance->hasEditor()),                     "yes" },
    };

    for (const auto& row : table)
        report.expectEqual (row.what, row.actual, row.expected);

    // Hosts also see JUCE's hidden MIDI-controller parameters, so ours are found by name.
    struct Parameter { const char* name; const char* defaultText; };
    for (const auto& p : { Parameter { "Transpose", "0" }, Parameter { "Auto Walk Speed", "8th" },
                           Parameter { "Auto Walk Unit", "Straight" } })
    {
        const auto* parameter = host::findParameter (*instance, p.name);
        report.expectEqual (juce::String ("parameter ") + p.name,
                            parameter != nullptr ? parameter->getCurrentValueAsText() : "<missing>", p.defaultText);
    }
}
} // namespace velloran::smoke
