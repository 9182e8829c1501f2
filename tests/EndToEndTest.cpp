// The built Velloran.vst3, loaded through JUCE's VST3 hosting exactly as a host loads it.

#include "HostStateFormats.h"
#include "HostedPlugin.h"
#include "OfflineRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace
{
juce::File bundlePath()
{
    // VELLORAN_VST3 points the tests at another bundle, e.g. an installed one.
    return juce::File (juce::SystemStats::getEnvironmentVariable ("VELLORAN_VST3", VELLORAN_BUILT_VST3));
}

std::vector<std::string> describe (const juce::MidiMessageSequence& sequence)
{
    std::vector<std::string> result;
    for (const auto* event : sequence)
    {
        const auto& m = event->message;
        std::string text = m.isNoteOn()       ? "on" + std::to_string (m.getNoteNumber())
                           : m.isNoteOff()    ? "off" + std::to_string (m.getNoteNumber())
                           : m.isController() ? "cc" + std::to_string (m.getControllerNumber()) + "=" + std::to_string (m.getControllerValue())
                           : m.isPitchWheel() ? "pb" + std::to_string (m.getPitchWheelValue())
                                              : m.getDescription().toStdString();
        result.push_back (text + "@" + std::to_string ((long long) m.getTimeStamp()));
    }
    return result;
}

juce::MidiMessage at (juce::MidiMessage message, int sample)
{
    message.setTimeStamp (sample);
    return message;
}

class HostedVelloran : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (bundlePath().isDirectory()) << bundlePath().getFullPathName() << " is not a bundle";
        juce::String error;
        plugin = velloran::host::loadVst3 (bundlePath(), 44100.0, 512, error);
        ASSERT_NE (plugin, nullptr) << error;
    }

    /** Restores our state through the host's own state format: our bytes inside its
        "IComponent" entry, as a project recall hands them over. */
    void restoreThroughTheHost (const juce::XmlElement& ours) { velloran::test::restoreOurState (*plugin, ours); }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
};
} // namespace

TEST_F (HostedVelloran, ReportsItsIdentityBusesAndParameters)
{
    juce::PluginDescription description;
    ASSERT_TRUE (velloran::host::describeVst3 (bundlePath(), description));

    EXPECT_EQ (description.name, "Velloran");
    EXPECT_EQ (description.manufacturerName, "Quillmere");
    EXPECT_EQ (description.version, VELLORAN_VERSION);
    EXPECT_EQ (description.category, "Instrument|Synth");
    EXPECT_TRUE (description.isInstrument);
    EXPECT_EQ (description.pluginFormatName, "VST3");

    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_TRUE (plugin->producesMidi());
    EXPECT_TRUE (plugin->hasEditor());

    ASSERT_EQ (plugin->getBusCount (true), 1);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (plugin->getBus (false, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (plugin->getBus (true, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());

    struct Case { const char* name; const char* text; };
    for (const auto& c : { Case { "Transpose", "0" }, Case { "Auto Walk Speed", "8th" }, Case { "Auto Walk Unit", "Straight" } })
    {
        auto* parameter = velloran::host::findParameter (*plugin, c.name);
        ASSERT_NE (parameter, nullptr) << c.name;
        EXPECT_EQ (parameter->getCurrentValueAsText(), c.text) << c.name;
    }

    auto* transpose = velloran::host::findParameter (*plugin, "Transpose");
    EXPECT_EQ (transpose->getText (1.0f, 16), "+24");
    EXPECT_EQ (transpose->getText (0.0f, 16), "-24");
}

TEST_F (HostedVelloran, WalksTheWorkedExample)
{
    juce::MidiMessageSequence input;
    input.addEvent (at (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 10));
    input.addEvent (at (juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100), 100));
    input.addEvent (at (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100), 200));
    input.addEvent (at (juce::MidiMessage::noteOff (1, 62), 300));
    input.addEvent (at (juce::MidiMessage::noteOff (1, 67), 600));
    input.addEvent (at (juce::MidiMessage::noteOff (1, 64), 700));

    velloran::host::RenderSettings settings;
    settings.sampleRate = 44100.0;
    settings.totalSamples = 44100;
    settings.transportPlaying = false;
    const auto result = velloran::host::renderOffline (*plugin, input, settings);

    EXPECT_EQ (describe (result.midi), (std::vector<std::string> { "on64@10", "on67@100", "off64@188", "on65@200", "off67@288", "off65@300" }));
}

TEST_F (HostedVelloran, SoundsTheTestToneInItsStereoOutput)
{
    juce::MidiMessageSequence input;
    input.addEvent (at (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 127), 0));
    input.addEvent (at (juce::MidiMessage::noteOff (1, 69), 22050));

    velloran::host::RenderSettings settings;
    settings.sampleRate = 44100.0;
    settings.totalSamples = 44100;
    const auto result = velloran::host::renderOffline (*plugin, input, settings);

    for (int channel : { 0, 1 })
    {
        EXPECT_NEAR (result.audio.getMagnitude (channel, 1000, 20000), 0.3f, 0.002f);
        EXPECT_LT (result.audio.getMagnitude (channel, 30000, 14000), 1.0e-4f);   // released after 0.1 s
    }
}

TEST_F (HostedVelloran, WheelsAndControllersReachTheEngineThroughTheHost)
{
    // VST3 delivers controllers as parameter changes; they must arrive as MIDI again and
    // pass through next to the walk.
    juce::MidiMessageSequence input;
    input.addEvent (at (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 10));
    input.addEvent (at (juce::MidiMessage::controllerEvent (1, 64, 127), 20));
    input.addEvent (at (juce::MidiMessage::pitchWheel (1, 12000), 30));
    input.addEvent (at (juce::MidiMessage::controllerEvent (1, 1, 90), 40));

    velloran::host::RenderSettings settings;
    settings.sampleRate = 44100.0;
    settings.totalSamples = 512;
    settings.transportPlaying = false;
    const auto out = describe (velloran::host::renderOffline (*plugin, input, settings).midi);

    for (const char* expected : { "on64@10", "cc64=127", "pb12000", "cc1=90" })
        EXPECT_TRUE (std::any_of (out.begin(), out.end(), [expected] (auto& s) { return s.rfind (expected, 0) == 0; }))
            << expected << " missing";
}

TEST_F (HostedVelloran, StateRestoresIntoASecondInstance)
{
    // Teach C and E, set transpose +3 and the 16th speed through the host.
    juce::MidiMessageSequence teach;
    teach.addEvent (at (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 90), 0));
    teach.addEvent (at (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 90), 1));
    teach.addEvent (at (juce::MidiMessage::noteOff (1, 36), 2));
    teach.addEvent (at (juce::MidiMessage::noteOff (1, 40), 3));

    velloran::host::RenderSettings settings;
    settings.sampleRate = 44100.0;
    settings.totalSamples = 512;
    settings.transportPlaying = false;
    velloran::host::renderOffline (*plugin, teach, settings);

    auto* transpose = velloran::host::findParameter (*plugin, "Transpose");
    auto* speed = velloran::host::findParameter (*plugin, "Auto Walk Speed");
    transpose->setValueNotifyingHost ((3.0f + 24.0f) / 48.0f);   // hosts speak normalised values
    speed->setValueNotifyingHost (4.0f / 5.0f);

    juce::MemoryBlock state;
    plugin->getStateInformation (state);

    juce::String error;
    auto second = velloran::host::loadVst3 (bundlePath(), 44100.0, 512, error);
    ASSERT_NE (second, nullptr) << error;
    second->setStateInformation (state.getData(), (int) state.getSize());

    EXPECT_EQ (velloran::host::findParameter (*second, "Transpose")->getCurrentValueAsText(), "+3");
    EXPECT_EQ (velloran::host::findParameter (*second, "Auto Walk Speed")->getCurrentValueAsText(), "16th");

    // D plus 3 is F, which snaps to E with only C and E enabled (a C-major instance would
    // play F).
    juce::MidiMessageSequence play;
    play.addEvent (at (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100), 5));
    const auto out = describe (velloran::host::renderOffline (*second, play, settings).midi);
    // The restored transpose differs from the one the engine last played with, so the walk
    // restarts first (an all-notes-off at the block start).
    EXPECT_EQ (out, (std::vector<std::string> { "cc123=0@0", "on64@5" }));
}

TEST_F (HostedVelloran, ALearnedControllerSentByTheHostMovesTranspose)
{
    // Restore a state in which controller 7 is learned for transpose.
    juce::XmlElement ours ("VelloranState");
    ours.setAttribute ("keyStates", "101011010101");
    ours.setAttribute ("transposeMidiCC", 7);
    restoreThroughTheHost (ours);

    // Controller 7 at full scale sets +24 at once and restarts the walk where it arrives;
    // the note played after it is transposed.
    juce::MidiMessageSequence input;
    input.addEvent (at (juce::MidiMessage::controllerEvent (1, 7, 127), 10));
    input.addEvent (at (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 600));

    velloran::host::RenderSettings settings;
    settings.sampleRate = 44100.0;
    settings.totalSamples = 1024;
    settings.transportPlaying = false;
    const auto out = describe (velloran::host::renderOffline (*plugin, input, settings).midi);

    // The controller moved transpose: the walk restarts at the controller and the note
    // played after it comes out 24 up. The host turns the controller into a parameter
    // change and back: JUCE 7's VST3 layers deliver it at the block start, JUCE 8's at its
    // own sample; the reset's all-notes-off comes with it, and the controller passes through.
    ASSERT_EQ (out.size(), 3u) << ::testing::PrintToString (out);
    EXPECT_TRUE (out[0] == "cc123=0@0" || out[0] == "cc123=0@10") << out[0];
    EXPECT_EQ (out[1], out[0] == "cc123=0@0" ? "cc7=127@0" : "cc7=127@10");
    EXPECT_EQ (out[2], "on84@600");
}

TEST_F (HostedVelloran, TheHostsPanicSilencesAWalkWhoseKeysStayDown)
{
    // Auto walk on, keys held for good, the host's all-notes-off after 1.5 s.
    juce::XmlElement ours ("VelloranState");
    ours.setAttribute ("keyStates", "101011010101");
    ours.setAttribute ("autoWalkEnabled", 1);
    restoreThroughTheHost (ours);

    juce::MidiMessageSequence input;
    input.addEvent (at (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 10));
    input.addEvent (at (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 100));
    input.addEvent (at (juce::MidiMessage::allNotesOff (1), 66150));

    velloran::host::RenderSettings settings;
    settings.sampleRate = 44100.0;
    settings.totalSamples = 3 * 44100;
    settings.transportPlaying = false;
    const auto result = velloran::host::renderOffline (*plugin, input, settings);

    std::array<bool, 128> sounding {};
    int ticksBefore = 0;
    for (const auto* event : result.midi)
    {
        const auto& m = event->message;
        if (m.isNoteOn())
        {
            EXPECT_LT (m.getTimeStamp(), 66150.0) << "a note-on after the panic";
            EXPECT_FALSE (sounding[(size_t) m.getNoteNumber()]) << m.getNoteNumber() << " struck while sounding";
            sounding[(size_t) m.getNoteNumber()] = true;
            ++ticksBefore;
        }
        else if (m.isNoteOff())
        {
            EXPECT_TRUE (sounding[(size_t) m.getNoteNumber()]) << m.getNoteNumber() << " ended while silent";
            sounding[(size_t) m.getNoteNumber()] = false;
        }
    }

    EXPECT_GT (ticksBefore, 3) << "the auto walk ran until the panic";
    EXPECT_EQ (std::count (sounding.begin(), sounding.end(), true), 0) << "a note still sounds";
    EXPECT_LT (result.audio.getMagnitude (0, 2 * 44100, 44100), 1.0e-4f) << "the tone must fall silent";
}

TEST_F (HostedVelloran, TheSynthBehindIsNeverLeftWhereTheWalkStoppedPassingTheWheels)
{
    // The auto walk keeps the wheels it steers with from the synth: the synth rests while
    // it does (no walk note sounds bent), and gets the player's wheels back after. With VEL
    // off the walk does not use the mod wheel, which then passes on throughout.
    using juce::MidiMessage;
    struct Row
    {
        const char* what;
        bool velocityFromModWheel;
        std::vector<MidiMessage> input;
        int bendAfter, modAfter;   // what the synth holds once the walk is over
        bool modPassesDuringTheWalk;
    };

    const auto anchorAndWalk = [] (std::vector<MidiMessage> extra) {
        std::vector<MidiMessage> events { at (MidiMessage::noteOn (1, 60, (juce::uint8) 100), 1000),
                                          at (MidiMessage::noteOn (1, 62, (juce::uint8) 100), 1100),
                                          at (MidiMessage::noteOff (1, 62), 60000), at (MidiMessage::noteOff (1, 60), 60100) };
        events.insert (events.end(), extra.begin(), extra.end());
        return events;
    };

    const Row rows[] {
        { "bent before the anchor, back to rest during the walk", true,
          anchorAndWalk ({ at (MidiMessage::pitchWheel (1, 16383), 0), at (MidiMessage::controllerEvent (1, 1, 127), 10),
                           at (MidiMessage::pitchWheel (1, 8192), 30000), at (MidiMessage::controllerEvent (1, 1, 0), 30010) }),
          8192, 0, false },
        { "bent during the walk and still bent at its end", true,
          anchorAndWalk ({ at (MidiMessage::pitchWheel (1, 12000), 20000), at (MidiMessage::controllerEvent (1, 1, 90), 20010) }),
          12000, 90, false },
        { "VEL off: the mod wheel passes on during the walk", false,
          anchorAndWalk ({ at (MidiMessage::controllerEvent (1, 1, 90), 20000), at (MidiMessage::pitchWheel (1, 4000), 20010) }),
          4000, 90, true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        juce::String error;
        plugin = velloran::host::loadVst3 (bundlePath(), 44100.0, 512, error);
        ASSERT_NE (plugin, nullptr) << error;

        juce::XmlElement ours ("VelloranState");
        ours.setAttribute ("keyStates", "101011010101");
        ours.setAttribute ("autoWalkEnabled", 1);
        ours.setAttribute ("modWheelToVel", row.velocityFromModWheel ? 1 : 0);
        ours.setAttribute ("synthEnabled", 0);
        restoreThroughTheHost (ours);

        juce::MidiMessageSequence input;
        for (const auto& event : row.input)
            input.addEvent (event);
        input.sort();

        velloran::host::RenderSettings settings;
        settings.sampleRate = 44100.0;
        settings.totalSamples = 70000;
        settings.transportPlaying = false;
        const auto out = velloran::host::renderOffline (*plugin, input, settings).midi;

        int bend = 8192, mod = 0, notes = 0;
        bool modPassed = false;
        for (const auto* event : out)
        {
            const auto& m = event->message;
            if (m.isPitchWheel())
                bend = m.getPitchWheelValue();
            else if (m.isController() && m.getControllerNumber() == 1)
            {
                mod = m.getControllerValue();
                modPassed = modPassed || (m.getTimeStamp() > 1100 && m.getTimeStamp() < 60000 && mod == 90);
            }
            else if (m.isNoteOn())
            {
                ++notes;
                EXPECT_EQ (bend, 8192) << "a walk note at " << m.getTimeStamp() << " sounded bent";
                if (row.velocityFromModWheel)
                    EXPECT_EQ (mod, 0) << "a walk note at " << m.getTimeStamp() << " sounded with the mod wheel the walk steers with";
            }
        }

        EXPECT_GT (notes, 4) << "the walk ticked";
        EXPECT_EQ (bend, row.bendAfter);
        EXPECT_EQ (mod, row.modAfter);
        EXPECT_EQ (modPassed, row.modPassesDuringTheWalk);
    }
}
