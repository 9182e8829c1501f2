// Whether the host hears that its project changed, through the built Velloran.vst3 and the
// framework's VST3 hosting: a change to what the saved state holds beyond the host
// parameters reaches the host as the component's setDirty (a listener sees
// nonParameterStateChanged); playing, the host's own parameters and loads do not.

#include "HostedPlugin.h"
#include "OfflineRender.h"
#include "support/ProjectChangeCounter.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// The VELLORAN_VST3 environment variable overrides the build-time bundle path, as in the bypass
// test.
juce::File bundlePath()
{
    return juce::File (juce::SystemStats::getEnvironmentVariable ("VELLORAN_VST3", VELLORAN_BUILT_VST3));
}

using velloran::test::ProjectChangeCounter;

void letTheMessageThreadRun()
{
    // The plug-in compares on its own timer and the wrapper hands setDirty over
    // asynchronously: a few of their periods.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
}

// Takes the message by value and returns the copy, timestamped at the given sample.
juce::MidiMessage at (juce::MidiMessage message, int sample)
{
    message.setTimeStamp (sample);
    return message;
}

// Offline rendering at 44.1 kHz runs 4096 samples with the transport stopped unless the caller
// says otherwise.
void play (juce::AudioPluginInstance& plugin, std::initializer_list<juce::MidiMessage> events, bool transportPlaying = false,
           int samples = 4096)
{
    juce::MidiMessageSequence input;
    for (const auto& event : events)
        input.addEvent (event);

    velloran::host::RenderSettings settings;
    settings.sampleRate = 44100.0;
    settings.totalSamples = samples;
    settings.transportPlaying = transportPlaying;
    velloran::host::renderOffline (plugin, input, settings);
}

/** A saved state of ours with some attributes changed, as a host hands it back. */
void load (juce::AudioPluginInstance& plugin, const std::function<void (juce::XmlElement&)>& change)
{
    juce::MemoryBlock ours;
    // Through the VST3 wrapper, this state is the wrapper's XML, whose "IComponent" text is base64
    // of our own bytes. The else branch handles a state that is our XML directly.
    plugin.getStateInformation (ours);
    auto xml = juce::AudioProcessor::getXmlFromBinary (ours.getData(), (int) ours.getSize());
    ASSERT_NE (xml, nullptr);

    // The hosting wrapper's state wraps the component's own bytes.
    if (auto* component = xml->getChildByName ("IComponent"))
    {
        juce::MemoryBlock inner;
        inner.fromBase64Encoding (component->getAllSubText());
        auto state = juce::AudioProcessor::getXmlFromBinary (inner.getData(), (int) inner.getSize());
        ASSERT_NE (state, nullptr);
        change (*state);
        inner.reset();
        juce::AudioProcessor::copyXmlToBinary (*state, inner);
        // The old text is deleted first, so the new base64 replaces it rather than being appended
        // to it.
        component->deleteAllTextElements();
        component->addTextElement (inner.toBase64Encoding());
    }
    else
    {
        change (*xml);
    }

    juce::MemoryBlock wrapped;
    juce::AudioProcessor::copyXmlToBinary (*xml, wrapped);
    plugin.setStateInformation (wrapped.getData(), (int) wrapped.getSize());
}

struct Row
{
    const char* what;
    // Whether the action must reach the listener at least once.
    bool told;
    std::function<void (juce::AudioPluginInstance&)> act;
};
} // namespace

TEST (HostedProjectChange, TheHostHearsEveryChangeToTheSavedStateAndNothingElse)
{
    using juce::MidiMessage;
    const std::vector<Row> rows {
        { "a teaching chord below the range", true, [] (auto& p) {
             // Five notes below the range are held together and all released at sample 100; this
             // is the one play-only row expected to be told.
             play (p, { at (MidiMessage::noteOn (1, 33, (juce::uint8) 90), 0), at (MidiMessage::noteOn (1, 36, (juce::uint8) 90), 1),
                        at (MidiMessage::noteOn (1, 38, (juce::uint8) 90), 2), at (MidiMessage::noteOn (1, 40, (juce::uint8) 90), 3),
                        at (MidiMessage::noteOn (1, 43, (juce::uint8) 90), 4), at (MidiMessage::noteOff (1, 33), 100),
                        at (MidiMessage::noteOff (1, 36), 100), at (MidiMessage::noteOff (1, 38), 100),
                        at (MidiMessage::noteOff (1, 40), 100), at (MidiMessage::noteOff (1, 43), 100) });
         } },
        { "nothing done", false, [] (auto&) {} },
        { "keys walked inside the range", false, [] (auto& p) {
             play (p, { at (MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0), at (MidiMessage::noteOn (1, 64, (juce::uint8) 100), 500),
                        at (MidiMessage::noteOff (1, 64), 1500), at (MidiMessage::noteOff (1, 60), 2000) });
         } },
        { "the wheels", false, [] (auto& p) {
             play (p, { at (MidiMessage::pitchWheel (1, 16383), 0), at (MidiMessage::controllerEvent (1, 1, 127), 10),
                        at (MidiMessage::pitchWheel (1, 8192), 20), at (MidiMessage::controllerEvent (1, 1, 0), 30) });
         } },
        { "a host parameter", false, [] (auto& p) {
             // (5 + 24) / 48 = 29/48 normalises transpose +5 over the −24…24 range.
             velloran::host::findParameter (p, "Transpose")->setValueNotifyingHost ((5.0f + 24.0f) / 48.0f);
         } },
        { "a state the host loads", false, [] (auto& p) {
             // Several saved attributes change at once, yet a host's own load must not be reported
             // back to it as a change.
             load (p, [] (juce::XmlElement& s) {
                 s.setAttribute ("keyStates", "101101011010");
                 s.setAttribute ("keySnapStart", 40);
                 s.setAttribute ("autoWalkEnabled", 1);
                 s.setAttribute ("synthEnabled", 0);
                 s.setAttribute ("transposeMidiCC", 7);
             });
         } },
        { "the auto walk's ticks, after a load that switched it on", false, [] (auto& p) {
             load (p, [] (juce::XmlElement& s) { s.setAttribute ("autoWalkEnabled", 1); });
             // The message loop runs between the load and playing, so only the one second of
             // transport-playing ticks that follows is under test.
             letTheMessageThreadRun();
             play (p, { at (MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0), at (MidiMessage::noteOn (1, 62, (juce::uint8) 100), 10) },
                   true, 44100);
         } },
        { "a teaching key in the block after a load", true, [] (auto& p) {
             load (p, [] (juce::XmlElement& s) { s.setAttribute ("autoWalkEnabled", 1); });
             // No message loop runs between the load and the teaching key, so a teach in the very
             // next block must still be told.
             play (p, { at (MidiMessage::noteOn (1, 33, (juce::uint8) 90), 0), at (MidiMessage::noteOff (1, 33), 100) });
         } },
        { "the keys there are, taught again a key at a time", false, [] (auto& p) {
             load (p, [] (juce::XmlElement& s) { s.setAttribute ("keyStates", "100010010000"); s.setAttribute ("keySnapVelocity", "90,64,64,64,90,64,64,90,64,64,64,64"); });
             letTheMessageThreadRun();
             // Keys 36, 40 and 43 are taught one by one, with the message loop run after each, so
             // a report from any single key would show.
             for (const int key : { 36, 40, 43 })
             {
                 play (p, { at (MidiMessage::noteOn (1, key, (juce::uint8) 90), 0) });
                 letTheMessageThreadRun();
             }
             play (p, { at (MidiMessage::noteOff (1, 36), 0), at (MidiMessage::noteOff (1, 40), 0), at (MidiMessage::noteOff (1, 43), 0) });
         } },
        { "the window opened, resized and closed", false, [] (auto& p) {
             // createEditorIfNeeded's editor is held in a unique_ptr, so reset() closes and
             // deletes it.
             std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditorIfNeeded());
             ASSERT_NE (editor, nullptr);
             letTheMessageThreadRun();
             editor->setSize (1000, 518);
             letTheMessageThreadRun();
             editor.reset();
         } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        juce::String error;
        // Every row gets a fresh instance at 44.1 kHz with 512-sample blocks.
        auto plugin = velloran::host::loadVst3 (bundlePath(), 44100.0, 512, error);
        ASSERT_NE (plugin, nullptr) << error;

        ProjectChangeCounter counter;
        plugin->addListener (&counter);
        letTheMessageThreadRun();
        counter.told = 0;   // whatever creating the instance did is not this row's doing

        row.act (*plugin);
        letTheMessageThreadRun();
        // A row passes on told > 0 matching row.told, and the next check caps each row at a single
        // report.
        EXPECT_EQ (counter.told > 0, row.told) << row.what << ": told " << counter.told << " times";
        EXPECT_LE (counter.told, 1) << row.what << ": one change is told once";

        plugin->removeListener (&counter);
    }
}
