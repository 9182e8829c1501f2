// The built Velloran.lv2, loaded through JUCE's LV2 hosting (lilv) as a Linux host loads it,
// next to the built Velloran.vst3: the same walk from both, its state through LV2 state, the
// host's time position followed when the host sends it only as it changes (as LV2 hosts
// do), and a balanced output in a busy random session.

#include "HostStateFormats.h"
#include "HostedLv2.h"
#include "HostedPlugin.h"
#include "MidiFileIO.h"
#include "OfflineRender.h"
#include "OutputChecker.h"
#include "SeededSessions.h"
#include "support/QuietXErrors.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{
juce::File lv2Bundle()
{
    // VELLORAN_LV2 points the tests at another bundle, e.g. an unpacked release.
    return juce::File (juce::SystemStats::getEnvironmentVariable ("VELLORAN_LV2", VELLORAN_BUILT_LV2));
}

juce::File vst3Bundle()
{
    return juce::File (juce::SystemStats::getEnvironmentVariable ("VELLORAN_VST3", VELLORAN_BUILT_VST3));
}

std::unique_ptr<juce::AudioPluginInstance> load (const juce::File& bundle, double rate = 48000.0, int block = 512)
{
    juce::String error;
    auto plugin = velloran::host::loadPlugin (bundle, rate, block, error);
    EXPECT_NE (plugin, nullptr) << bundle.getFullPathName() << ": " << error;
    return plugin;
}

std::vector<std::string> describe (const juce::MidiMessageSequence& sequence)
{
    std::vector<std::string> result;
    for (const auto* event : sequence)
    {
        const auto& m = event->message;
        result.push_back (m.getDescription().toStdString() + " @" + std::to_string ((long long) m.getTimeStamp()));
    }
    return result;
}

/** Equal, or a failure naming the first event where they part. */
::testing::AssertionResult same (const std::vector<std::string>& lv2, const std::vector<std::string>& vst3)
{
    for (size_t i = 0; i < std::max (lv2.size(), vst3.size()); ++i)
        if (i >= lv2.size() || i >= vst3.size() || lv2[i] != vst3[i])
            return ::testing::AssertionFailure() << "event " << i << ": LV2 '" << (i < lv2.size() ? lv2[i] : "(none)")
                                                 << "', VST3 '" << (i < vst3.size() ? vst3[i] : "(none)") << "'";
    return ::testing::AssertionSuccess();
}

int noteOns (const juce::MidiMessageSequence& sequence)
{
    int count = 0;
    for (const auto* event : sequence)
        count += event->message.isNoteOn() ? 1 : 0;
    return count;
}

float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float largest = 0.0f;
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < std::min (a.getNumSamples(), b.getNumSamples()); ++i)
            largest = std::max (largest, std::abs (a.getSample (channel, i) - b.getSample (channel, i)));
    return largest;
}

/** What a piece sets before it plays: our state (through the host's state format) and the
    three parameters (through the host's parameters, in their normalised values). */
struct PieceSetup
{
    juce::String keyStates = "101011010101";
    bool autoWalk = false;
    int transpose = 0, speed = 3, unit = 0;
};

/** One short empty block, with which a host hands the plug-in the parameter changes made
    since the last (the LV2 as patch:Set messages in its control port, the VST3 as
    parameter changes). */
void deliverParameterChanges (juce::AudioPluginInstance& plugin)
{
    juce::AudioBuffer<float> buffer (std::max (2, plugin.getTotalNumOutputChannels()), 64);
    buffer.clear();
    juce::MidiBuffer none;
    plugin.processBlock (buffer, none);
}

void apply (juce::AudioPluginInstance& plugin, const PieceSetup& setup)
{
    juce::XmlElement ours ("VelloranState");
    ours.setAttribute ("keyStates", setup.keyStates);
    ours.setAttribute ("autoWalkEnabled", setup.autoWalk ? 1 : 0);
    velloran::test::restoreOurState (plugin, ours);

    struct Value { const char* name; float normalised; };
    for (const auto& v : { Value { "Transpose", (float) (setup.transpose + 24) / 48.0f },
                           Value { "Auto Walk Speed", (float) setup.speed / 5.0f },
                           Value { "Auto Walk Unit", (float) setup.unit / 2.0f } })
    {
        auto* parameter = velloran::host::findParameter (plugin, v.name);
        ASSERT_NE (parameter, nullptr) << v.name;
        parameter->setValueNotifyingHost (v.normalised);
    }

    deliverParameterChanges (plugin);
}

velloran::host::RenderResult play (const juce::File& bundle, const PieceSetup& setup, const juce::MidiMessageSequence& input,
                                   velloran::host::RenderSettings settings)
{
    auto plugin = load (bundle, settings.sampleRate, settings.blockSize);
    if (plugin == nullptr)
        return {};

    apply (*plugin, setup);
    return velloran::host::renderOffline (*plugin, input, settings);
}

/** A seeded piece as players play: phrases of single notes and chords in and around the
    walking range, notes outside it that teach keys, held notes, the sustain pedal and the
    wheels, on one or two channels. The pedal and the wheels come at the start of a block of
    `blockSize`: JUCE 7's VST3 turns them into parameter changes, which reach the plug-in at
    the start of their block, while an LV2 gets them at their own sample; the auto walk
    steered by a wheel then steps differently in the two formats. On block starts both get
    them at the same sample. One to a block, as the VST3 puts those of a block in its own order. */
juce::MidiMessageSequence generatedPiece (juce::int64 seed, double sampleRate, int blockSize)
{
    std::set<juce::int64> blocksWithAControl;
    const auto onBlockStart = [&blocksWithAControl, blockSize] (double time) {
        auto block = (juce::int64) (time / blockSize);
        while (! blocksWithAControl.insert (block).second)
            ++block;
        return (double) (block * blockSize);
    };
    juce::Random random (seed);
    juce::MidiMessageSequence piece;
    double time = sampleRate * 0.01;
    const int phrases = 6 + random.nextInt (6);

    for (int phrase = 0; phrase < phrases; ++phrase)
    {
        const int channel = 1 + random.nextInt (2);
        const int low = random.nextBool() ? 30 + random.nextInt (20) : 55 + random.nextInt (25);
        const int notes = 1 + random.nextInt (4);
        const double length = sampleRate * (0.05 + random.nextDouble() * 0.6);

        for (int n = 0; n < notes; ++n)
        {
            const int note = juce::jlimit (0, 127, low + random.nextInt (14));
            const double on = time + n * sampleRate * random.nextDouble() * 0.03;
            piece.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) (20 + random.nextInt (100))), on);
            piece.addEvent (juce::MidiMessage::noteOff (channel, note), on + length);
        }

        if (random.nextInt (4) == 0)
            piece.addEvent (juce::MidiMessage::controllerEvent (channel, 64, random.nextBool() ? 127 : 0), onBlockStart (time + length * 0.5));
        if (random.nextInt (4) == 0)
            piece.addEvent (juce::MidiMessage::pitchWheel (channel, random.nextInt (16384)), onBlockStart (time + length * 0.3));
        if (random.nextInt (4) == 0)
            piece.addEvent (juce::MidiMessage::controllerEvent (channel, 1, random.nextInt (128)), onBlockStart (time + length * 0.4));

        time += length * (0.3 + random.nextDouble());
    }

    for (int channel : { 1, 2 })
        piece.addEvent (juce::MidiMessage::controllerEvent (channel, 64, 0), onBlockStart (time + sampleRate * 0.5));

    piece.sort();
    piece.updateMatchedPairs();
    return piece;
}

PieceSetup generatedSetup (juce::int64 seed)
{
    juce::Random random (seed * 7919);
    PieceSetup setup;
    juce::String keys;
    for (int pc = 0; pc < 12; ++pc)
        keys << (random.nextInt (3) == 0 ? "0" : "1");
    setup.keyStates = keys.containsChar ('1') ? keys : "101011010101";
    setup.autoWalk = random.nextInt (3) == 0;
    setup.transpose = random.nextInt (25) - 12;
    setup.speed = random.nextInt (6);
    setup.unit = random.nextInt (3);
    return setup;
}

/** A host transport whose tempo changes and whose loop wraps at block starts, reporting its
    position in every block (as VST3 hosts do) or only in blocks where it does not simply
    play on from the previous one (as LV2 hosts send time:Position). */
class ScriptedTransport final : public velloran::host::BlockPlayHead
{
public:
    struct TempoChange { juce::int64 atSample; double bpm; };

    ScriptedTransport (double rate, std::vector<TempoChange> tempi, double loopStartPpq, double loopEndPpq, bool onlyChanges)
        : sampleRate (rate), tempoChanges (std::move (tempi)), loopStart (loopStartPpq), loopEnd (loopEndPpq),
          reportOnlyChanges (onlyChanges)
    {
    }

    void setBlockStart (juce::int64 start) noexcept override
    {
        // Positions count from the last change, as a host's transport does, so that rounding
        // does not pile up from block to block.
        const double bpmBefore = bpm;
        ppq = changePpq + (double) (start - changeSample) / sampleRate * bpm / 60.0;

        for (const auto& change : tempoChanges)
            if (change.atSample <= start)
                bpm = change.bpm;

        bool wrapped = false;

        if (loopEnd > loopStart && ppq >= loopEnd)
        {
            ppq -= loopEnd - loopStart;
            wrapped = true;
        }

        changed = start == 0 || wrapped || ! juce::approximatelyEqual (bpm, bpmBefore);

        if (changed)
        {
            changeSample = start;
            changePpq = ppq;
        }

        lastStart = start;
    }

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (reportOnlyChanges && ! changed)
            return {};

        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (bpm);
        info.setPpqPosition (ppq);
        info.setTimeInSamples (lastStart);
        info.setTimeInSeconds ((double) lastStart / sampleRate);
        info.setTimeSignature (TimeSignature {});
        return info;
    }

private:
    double sampleRate;
    std::vector<TempoChange> tempoChanges;
    double loopStart, loopEnd;
    bool reportOnlyChanges;
    double bpm = 120.0, ppq = 0.0, changePpq = 0.0;
    juce::int64 lastStart = 0, changeSample = 0;
    bool changed = true;
};
} // namespace

TEST (Lv2Bundle, ReportsItsIdentityBusesAndControls)
{
    juce::PluginDescription description;
    juce::String error;
    ASSERT_TRUE (velloran::host::describePlugin (lv2Bundle(), description, error)) << error;

    EXPECT_EQ (description.name, "Velloran");
    EXPECT_EQ (description.manufacturerName, "Quillmere");
    EXPECT_EQ (description.pluginFormatName, "LV2");
    EXPECT_EQ (description.fileOrIdentifier, "https://quillmere.example/plugins/velloran");
    EXPECT_TRUE (description.isInstrument);

    auto plugin = load (lv2Bundle());
    ASSERT_NE (plugin, nullptr);
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_TRUE (plugin->producesMidi());
    EXPECT_TRUE (plugin->hasEditor());
    ASSERT_GE (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getChannelCountOfBus (false, 0), 2);

    // The controls the host builds from the TTL: their integer steps, and the value a
    // normalised position stands for.
    struct Control { const char* name; int steps; const char* atDefault; float normalised; const char* text; };
    for (const auto& c : { Control { "Transpose", 49, "0", 1.0f, "24" },
                           Control { "Auto Walk Speed", 6, "3", 0.8f, "4" },
                           Control { "Auto Walk Unit", 3, "0", 0.5f, "1" } })
    {
        SCOPED_TRACE (c.name);
        auto* parameter = velloran::host::findParameter (*plugin, c.name);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getNumSteps(), c.steps);
        EXPECT_TRUE (parameter->isDiscrete());
        EXPECT_EQ (parameter->getCurrentValueAsText(), c.atDefault);
        EXPECT_EQ (parameter->getText (c.normalised, 16), c.text);
    }
}

TEST (Lv2AndVst3, WalkTheDemoFileAndAGeneratedCorpusAlike)
{
    constexpr double rate = 48000.0;
    constexpr int block = 512;
    struct Piece { std::string name; PieceSetup setup; juce::MidiMessageSequence events; double bpm; };
    std::vector<Piece> corpus;

    velloran::host::LoadedMidi demo;
    juce::String error;
    ASSERT_TRUE (velloran::host::readMidiFile (juce::File (VELLORAN_DEMO_MIDI), rate, 120.0, demo, error)) << error;
    corpus.push_back ({ "walk-demo.mid", {}, demo.events, demo.bpm });
    PieceSetup demoWithAutoWalk;
    demoWithAutoWalk.autoWalk = true;
    corpus.push_back ({ "walk-demo.mid with auto walk", demoWithAutoWalk, demo.events, demo.bpm });

    const auto pieces = velloran::test::envOr ("VELLORAN_LV2_CORPUS", 24);
    for (juce::int64 seed = 1; seed <= pieces; ++seed)
        corpus.push_back ({ "generated piece " + std::to_string (seed), generatedSetup (seed), generatedPiece (seed, rate, block),
                            80.0 + (double) (seed % 5) * 20.0 });

    int notesCompared = 0;
    for (const auto& piece : corpus)
    {
        SCOPED_TRACE (piece.name);
        velloran::host::RenderSettings settings;
        settings.sampleRate = rate;
        settings.blockSize = block;
        settings.bpm = piece.bpm;

        const auto vst3 = play (vst3Bundle(), piece.setup, piece.events, settings);
        const auto lv2 = play (lv2Bundle(), piece.setup, piece.events, settings);

        EXPECT_TRUE (same (describe (lv2.midi), describe (vst3.midi)));
        ASSERT_EQ (lv2.audio.getNumSamples(), vst3.audio.getNumSamples());
        EXPECT_LT (largestDifference (lv2.audio, vst3.audio), 1.0e-6f) << "the test tone sounds differently";
        notesCompared += noteOns (vst3.midi);
    }

    EXPECT_GT (notesCompared, 200) << "the corpus played too few notes to compare";
}

TEST (Lv2State, ASavedStateRestoresIntoASecondInstance)
{
    auto plugin = load (lv2Bundle());
    ASSERT_NE (plugin, nullptr);

    // Teach C and E, set transpose +3 and the 16th speed through the host.
    juce::MidiMessageSequence teach;
    teach.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 90), 0);
    teach.addEvent (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 90), 1);
    teach.addEvent (juce::MidiMessage::noteOff (1, 36), 2);
    teach.addEvent (juce::MidiMessage::noteOff (1, 40), 3);

    velloran::host::RenderSettings settings;
    settings.totalSamples = 512;
    settings.transportPlaying = false;
    velloran::host::renderOffline (*plugin, teach, settings);

    velloran::host::findParameter (*plugin, "Transpose")->setValueNotifyingHost (27.0f / 48.0f);
    velloran::host::findParameter (*plugin, "Auto Walk Speed")->setValueNotifyingHost (4.0f / 5.0f);
    deliverParameterChanges (*plugin);

    // The host keeps LV2 state as lilv writes it: Turtle, with our bytes as a property.
    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    EXPECT_TRUE (state.toString().contains ("https://quillmere.example/plugins/velloran:StateString"));

    auto second = load (lv2Bundle());
    ASSERT_NE (second, nullptr);
    second->setStateInformation (state.getData(), (int) state.getSize());
    deliverParameterChanges (*second);   // the restored values reach the host's controls

    EXPECT_EQ (velloran::host::findParameter (*second, "Transpose")->getCurrentValueAsText(), "3");
    EXPECT_EQ (velloran::host::findParameter (*second, "Auto Walk Speed")->getCurrentValueAsText(), "4");
    EXPECT_EQ (velloran::test::ourStateInsideLv2 (*second), velloran::test::ourStateInsideLv2 (*plugin));

    // D plus 3 is F, which snaps to E with only C and E taught (a C-major instance would
    // play F).
    juce::MidiMessageSequence play;
    play.addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100), 5);
    const auto out = velloran::host::renderOffline (*second, play, settings).midi;
    ASSERT_EQ (noteOns (out), 1);
    EXPECT_EQ (out.getEventPointer (out.getNumEvents() - 1)->message.getNoteNumber(), 64);
}

TEST (Lv2TimePosition, TheAutoWalkFollowsAPositionSentOnlyWhenItChanges)
{
    // Auto walk over two held keys. The VST3 hears the position in every block; the LV2
    // hears it as LV2 hosts send it (at the start, at a tempo change, at a loop's wrap) and
    // must tick on the same grid.
    constexpr double rate = 48000.0;
    struct Scenario
    {
        const char* what;
        std::vector<ScriptedTransport::TempoChange> tempi;
        double loopStart, loopEnd;
    };
    const Scenario scenarios[] {
        { "steady tempo", { { 0, 120.0 } }, 0.0, 0.0 },
        { "a tempo change", { { 0, 120.0 }, { 96000, 90.0 }, { 192000, 150.0 } }, 0.0, 0.0 },
        { "a loop of five quarters", { { 0, 120.0 } }, 1.0, 6.0 },
    };

    juce::MidiMessageSequence held;
    held.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 100);
    held.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 200);
    held.addEvent (juce::MidiMessage::noteOff (1, 64), 280000);
    held.addEvent (juce::MidiMessage::noteOff (1, 60), 280100);

    PieceSetup autoWalk;
    autoWalk.autoWalk = true;

    for (const auto& scenario : scenarios)
    {
        SCOPED_TRACE (scenario.what);
        const auto render = [&] (const juce::File& bundle, bool onlyChanges) {
            ScriptedTransport transport (rate, scenario.tempi, scenario.loopStart, scenario.loopEnd, onlyChanges);
            velloran::host::RenderSettings settings;
            settings.sampleRate = rate;
            settings.totalSamples = 300000;
            settings.playHead = &transport;
            return play (bundle, autoWalk, held, settings).midi;
        };

        const auto vst3 = render (vst3Bundle(), false);
        EXPECT_GT (noteOns (vst3), 20) << "the auto walk ticked";
        EXPECT_TRUE (same (describe (render (lv2Bundle(), true)), describe (vst3))) << "position sent only when it changes";
        EXPECT_TRUE (same (describe (render (lv2Bundle(), false)), describe (vst3))) << "position sent in every block";
    }
}

TEST (Lv2Session, TheOutputStaysBalancedInARandomSession)
{
    // A busy, careless session through the LV2: every channel, repeated and overlapping
    // notes, the pedal and the wheels, transpose and speed moved by the host, auto walk on,
    // the transport looping and changing tempo and sending its position only then. After every block the output must
    // be well-formed and balanced, and nothing may hang at the end.
    constexpr double rate = 48000.0;
    constexpr int totalSamples = 20 * 48000;

    for (const juce::int64 seed : { 1, 2, 3 })
    {
        SCOPED_TRACE ("seed " + std::to_string (seed));
        auto plugin = load (lv2Bundle(), rate, 256);
        ASSERT_NE (plugin, nullptr);
        PieceSetup setup;
        setup.autoWalk = true;
        apply (*plugin, setup);

        juce::Random random (seed);
        juce::MidiMessageSequence input;
        for (int i = 0; i < totalSamples / 400; ++i)
        {
            const double time = random.nextInt (totalSamples - 48000);
            const int channel = 1 + random.nextInt (16);
            const int note = 20 + random.nextInt (90);
            switch (random.nextInt (8))
            {
                case 0: case 1: case 2: input.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) (1 + random.nextInt (127))), time); break;
                case 3: case 4: input.addEvent (juce::MidiMessage::noteOff (channel, note), time); break;
                case 5: input.addEvent (juce::MidiMessage::controllerEvent (channel, 64, random.nextBool() ? 127 : 0), time); break;
                case 6: input.addEvent (juce::MidiMessage::pitchWheel (channel, random.nextInt (16384)), time); break;
                default: input.addEvent (juce::MidiMessage::controllerEvent (channel, 1, random.nextInt (128)), time); break;
            }
        }
        // Everything is released at the end, a channel per block: an LV2 host's event buffer
        // holds a few hundred events per block, not the 2048 note-offs of all channels at once.
        for (int channel = 1; channel <= 16; ++channel)
        {
            const double end = totalSamples - 40000 + channel * 512;
            input.addEvent (juce::MidiMessage::controllerEvent (channel, 64, 0), end);
            for (int note = 0; note < 128; ++note)
                input.addEvent (juce::MidiMessage::noteOff (channel, note), end + 1);
        }
        input.sort();

        std::vector<ScriptedTransport::TempoChange> tempi { { 0, 60.0 + random.nextInt (120) } };
        for (int i = 0; i < 6; ++i)
            tempi.push_back ({ (juce::int64) random.nextInt (totalSamples), 60.0 + random.nextInt (120) });
        std::sort (tempi.begin(), tempi.end(), [] (auto& a, auto& b) { return a.atSample < b.atSample; });
        ScriptedTransport transport (rate, tempi, 2.0 + random.nextInt (4), 9.0 + random.nextInt (8), true);

        velloran::test::OutputChecker checker;
        std::string problem;
        auto* transpose = velloran::host::findParameter (*plugin, "Transpose");
        auto* speed = velloran::host::findParameter (*plugin, "Auto Walk Speed");

        velloran::host::RenderSettings settings;
        settings.sampleRate = rate;
        settings.blockSize = 256;
        settings.totalSamples = totalSamples;
        settings.playHead = &transport;
        settings.afterEachBlock = [&] (const juce::MidiBuffer& out, int numSamples) {
            if (problem.empty())
                problem = checker.addBlock (out, numSamples);
            // The host moves the controls between blocks now and then.
            if (random.nextInt (200) == 0)
                transpose->setValueNotifyingHost ((float) random.nextInt (49) / 48.0f);
            if (random.nextInt (200) == 0)
                speed->setValueNotifyingHost ((float) random.nextInt (6) / 5.0f);
        };
        velloran::host::renderOffline (*plugin, input, settings);

        EXPECT_EQ (problem, "");
        EXPECT_EQ (checker.hangingNotes(), std::vector<std::string> {});
        EXPECT_GT (checker.noteOnsSeen(), 100);
    }
}

TEST (Lv2Ui, TheWindowIsThePlugInsUi)
{
    // The host finds the X11 UI in the TTL and embeds the window in one of its own.
    velloran::test::installQuietXErrorHandler();
    auto plugin = load (lv2Bundle());
    ASSERT_NE (plugin, nullptr);
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 800);   // the window's default size, as in the VST3
    EXPECT_EQ (editor->getHeight(), 414);
}

TEST (Lv2Bundle, RunsInAHostThatConnectsOnlyTheRequiredPorts)
{
    // A host may leave every port it need not connect unconnected: JUCE's LV2 hosting does
    // so for a bus that is off, as it is by default. The walk plays as ever, and the bundle
    // declares no audio input for such a host to leave open.
    juce::String error;
    auto plugin = velloran::host::loadLv2 (lv2Bundle(), 48000.0, 512, error, velloran::host::Buses::onlyDefault);
    ASSERT_NE (plugin, nullptr) << error;

    juce::AudioBuffer<float> audio (2, 512);
    std::vector<int> notesOut;
    for (int block = 0; block < 8; ++block)
    {
        audio.clear();
        juce::MidiBuffer midi;
        if (block == 1)
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 3);
        if (block == 2)
            midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 7);
        plugin->processBlock (audio, midi);
        for (const auto event : midi)
            if (const auto m = event.getMessage(); m.isNoteOn())
                notesOut.push_back (m.getNoteNumber());
    }
    EXPECT_EQ (notesOut, (std::vector<int> { 60, 64 })) << "C, then two C-major keys up";

    plugin->enableAllBuses();
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 0) << "no audio input declared";
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
}
