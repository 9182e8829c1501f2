// The host's saved state of one instance, restored into a second one.

#include "SmokeChecks.h"

#include "HostedPlugin.h"
#include "MidiText.h"
#include "OfflineRender.h"

namespace velloran::smoke
{
namespace
{
juce::MidiMessageSequence play (juce::AudioPluginInstance& instance, const juce::MidiMessageSequence& input)
{
    host::RenderSettings settings;
    settings.sampleRate = sampleRate;
    settings.blockSize = maxBlockSize;
    settings.totalSamples = maxBlockSize;
    settings.transportPlaying = false;
    return host::renderOffline (instance, input, settings).midi;
}

juce::String parameterText (juce::AudioPluginInstance& instance, const char* name)
{
    const auto* parameter = host::findParameter (instance, name);
    return parameter != nullptr ? parameter->getCurrentValueAsText() : "<missing>";
}
} // namespace

void checkState (const SmokeTarget& target, SmokeReport& report)
{
    auto first = loadInstance (target.plugin, report);

    if (first == nullptr)
        return;

    // Teach the keys C and E (notes below the walking range), then set transpose +3 and the
    // 16th speed the way a host does, with normalised values.
    juce::MidiMessageSequence teach;
    teach.addEvent (at (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 90), 0));
    teach.addEvent (at (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 90), 1));
    teach.addEvent (at (juce::MidiMessage::noteOff (1, 36), 2));
    teach.addEvent (at (juce::MidiMessage::noteOff (1, 40), 3));
    play (*first, teach);

    auto* transpose = host::findParameter (*first, "Transpose");
    auto* speed = host::findParameter (*first, "Auto Walk Speed");

    if (! report.expect (transpose != nullptr && speed != nullptr, "the first instance has its parameters"))
        return;

    transpose->setValueNotifyingHost ((3.0f + 24.0f) / 48.0f);
    speed->setValueNotifyingHost (4.0f / 5.0f);

    juce::MemoryBlock state;
    first->getStateInformation (state);

    if (! report.expect (state.getSize() > 0, "the state is not empty", juce::String ((int) state.getSize()) + " bytes"))
        return;

    auto second = loadInstance (target.plugin, report);

    if (second == nullptr)
        return;

    second->setStateInformation (state.getData(), (int) state.getSize());

    report.expectEqual ("restored transpose", parameterText (*second, "Transpose"), "+3");
    report.expectEqual ("restored auto-walk speed", parameterText (*second, "Auto Walk Speed"), "16th");

    // D plus 3 is F, which snaps to E with only C and E enabled; an instance that lost the
    // taught keys (C major) would play F.
    juce::MidiMessageSequence note;
    note.addEvent (at (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100), 5));
    report.expectEqual ("restored keys and transpose walk D to E", describe (play (*second, note), true), "on64@5");
}
} // namespace velloran::smoke
