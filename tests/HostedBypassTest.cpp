// The host's bypass button and the host's view of the parameters, through the built
// Velloran.vst3 as a host loads it. Bypass comes and goes mid-phrase: the output must stay
// balanced throughout, and the test tone is silent while bypassed.

#include "HostedPlugin.h"
#include "OutputChecker.h"

#include <gtest/gtest.h>

#include <functional>

using velloran::test::OutputChecker;

namespace
{
// The VELLORAN_VST3 environment variable, when set, names the bundle to load; otherwise the path
// fixed at build time as VELLORAN_BUILT_VST3 is used.
juce::File bundlePath()
{
    return juce::File (juce::SystemStats::getEnvironmentVariable ("VELLORAN_VST3", VELLORAN_BUILT_VST3));
}

/** Restores our state through the host's own state format (our bytes inside its
    "IComponent" entry), as a host recalling a project does. */
void restoreState (juce::AudioPluginInstance& plugin, const juce::String& velloranStateXml)
{
    // The XML is serialised twice: first into the processor's binary form, then base64-encoded
    // inside an "IComponent" child of a "VST3PluginState" element, which is serialised again.
    // setStateInformation therefore gets the nested layout the hosting wrapper reads. If parsing
    // fails, the ASSERT returns from this helper only, and the plug-in keeps its state.
    const auto ours = juce::parseXML (velloranStateXml);
    ASSERT_NE (ours, nullptr);
    juce::MemoryBlock ourState;
    juce::AudioProcessor::copyXmlToBinary (*ours, ourState);

    juce::XmlElement hostState ("VST3PluginState");
    hostState.createNewChildElement ("IComponent")->addTextElement (ourState.toBase64Encoding());
    juce::MemoryBlock wrapped;
    juce::AudioProcessor::copyXmlToBinary (hostState, wrapped);
    plugin.setStateInformation (wrapped.getData(), (int) wrapped.getSize());
}

/** A hosted instance played block by block, its every output block checked. */
struct BypassSession
{
    static constexpr int blockSize = 512;

    // A failed load only records a failure and leaves plugin and bypass null. The test bodies then
    // stop at their ASSERT_NE checks before any block is played.
    BypassSession()
    {
        juce::String error;
        // The plug-in runs at 48 kHz with 512-sample blocks, the same size every play() uses.
        plugin = velloran::host::loadVst3 (bundlePath(), 48000.0, blockSize, error);
        EXPECT_NE (plugin, nullptr) << error;
        if (plugin != nullptr)
            bypass = plugin->getBypassParameter();
    }

    // The session's own flag follows the host parameter so that play() knows which blocks count as
    // bypassed. bypass must be non-null, which the tests assert before any scenario runs.
    void setBypassed (bool shouldBypass)
    {
        bypass->setValueNotifyingHost (shouldBypass ? 1.0f : 0.0f);
        bypassed = shouldBypass;
    }

    /** One block; `events` carry their positions as timestamps. Returns its MIDI. */
    std::vector<juce::MidiMessage> play (std::vector<juce::MidiMessage> events = {})
    {
        // Each event's timestamp becomes its sample position in this block, so callers keep
        // timestamps within 0…511.
        juce::MidiBuffer midi;
        for (const auto& event : events)
            midi.addEvent (event, (int) event.getTimeStamp());

        // A fresh, cleared stereo buffer each block means any audio left after processBlock is
        // what the plug-in produced.
        juce::AudioBuffer<float> audio (2, blockSize);
        audio.clear();
        plugin->processBlock (audio, midi);

        // The checker sees every block's MIDI output, bypassed ones included, so balance is
        // checked across each bypass edge. Only the first problem is kept, tagged with the count
        // of blocks played before it.
        if (const auto problem = checker.addBlock (midi, blockSize); ! problem.empty() && firstProblem.empty())
            firstProblem = problem + " in block " + std::to_string (blocks);

        // The peak is the larger of the two channels' magnitudes over the whole block.
        const float peak = std::max (audio.getMagnitude (0, 0, blockSize), audio.getMagnitude (1, 0, blockSize));
        lastPeak = peak;
        // setBypassed runs before the block it affects, so the block in which bypass engages
        // already counts towards loudestWhileBypassed.
        if (bypassed)
            loudestWhileBypassed = std::max (loudestWhileBypassed, peak);

        ++blocks;
        std::vector<juce::MidiMessage> out;
        // processBlock rewrites the MidiBuffer in place. Its output is copied back into messages,
        // with timestamps set to their sample positions, so scenarios can search them.
        for (const auto metadata : midi)
            out.push_back (metadata.getMessage().withTimeStamp (metadata.samplePosition));
        return out;
    }

    void playFor (int count)
    {
        for (int i = 0; i < count; ++i)
            play();
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    // A non-owning pointer into plugin's parameters; it is null if loading failed.
    juce::AudioProcessorParameter* bypass = nullptr;
    OutputChecker checker;
    std::string firstProblem;
    bool bypassed = false;
    // lastPeak holds only the most recent block's peak, read after the trailing silent blocks.
    float loudestWhileBypassed = 0.0f, lastPeak = 0.0f;
    int blocks = 0;
};

// Velocity 100 on channel 1 unless given; the timestamp is the sample position within the block.
juce::MidiMessage on (int note, int position, int channel = 1)
{
    return juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100).withTimeStamp (position);
}

juce::MidiMessage off (int note, int position, int channel = 1)
{
    return juce::MidiMessage::noteOff (channel, note).withTimeStamp (position);
}

// Matches on note number alone, on any channel.
bool containsNote (const std::vector<juce::MidiMessage>& messages, bool noteOn, int note)
{
    return std::any_of (messages.begin(), messages.end(), [=] (const auto& m) {
        return (noteOn ? m.isNoteOn() : m.isNoteOff()) && m.getNoteNumber() == note;
    });
}

struct BypassScenario
{
    const char* name;
    std::function<void (BypassSession&)> play;   // ends with every key up and bypass off
};

const BypassScenario scenarios[] {
    { "on and off while a walk note sounds, keys released while bypassed", [] (BypassSession& s) {
          s.play ({ on (60, 0), on (63, 100) });   // the walk sounds 62
          s.setBypassed (true);
          const auto engaged = s.play();
          EXPECT_TRUE (containsNote (engaged, false, 62)) << "bypass ends the walk note";
          const auto released = s.play ({ off (63, 10), off (60, 20) });
          EXPECT_FALSE (containsNote (released, false, 63)) << "the walk took these keys; nothing to end downstream";
          EXPECT_FALSE (containsNote (released, false, 60));
          s.setBypassed (false);
          s.play();

          // Afterwards the walk starts afresh.
          const auto next = s.play ({ on (64, 0) });
          EXPECT_TRUE (containsNote (next, true, 64));
          s.play ({ off (64, 0) });
      } },

    { "keys pressed while bypassed pass through and end after it", [] (BypassSession& s) {
          s.setBypassed (true);
          // Note 72 goes on channel 3, so passthrough is checked off the default channel as well.
          const auto pressed = s.play ({ on (60, 5), on (72, 6, 3) });
          EXPECT_TRUE (containsNote (pressed, true, 60));
          EXPECT_TRUE (containsNote (pressed, true, 72));
          s.setBypassed (false);
          s.play();
          const auto released = s.play ({ off (60, 10), off (72, 11, 3) });
          EXPECT_TRUE (containsNote (released, false, 60)) << "its raw note-off, although the walk is back";
          EXPECT_TRUE (containsNote (released, false, 72));
      } },

    { "a key held across both edges", [] (BypassSession& s) {
          s.play ({ on (60, 0) });
          s.setBypassed (true);
          s.play();
          s.setBypassed (false);
          s.play ({ on (62, 0) });   // no walk is left: a fresh anchor
          s.play ({ off (60, 0), off (62, 5) });
      } },

    { "the auto walk running when bypass engages", [] (BypassSession& s) {
          // Enables the auto walk with speed step 5 ("32nd" in the speed texts checked below). The
          // key block plus 40 more blocks is 41 × 512 = 20992 samples, room for about seven ticks
          // of 3000 samples each.
          restoreState (*s.plugin, "<VelloranState autoWalkEnabled=\"1\"><Parameters>"
                                   "<PARAM id=\"autoWalkSpeed\" value=\"5\"/></Parameters></VelloranState>");
          s.play ({ on (60, 0), on (64, 10) });
          s.playFor (40);   // a 32nd is 3000 samples at 120 bpm
          EXPECT_GT (s.checker.noteOnsSeen(), 6) << "the auto walk ticks";
          s.setBypassed (true);
          s.play();
          // The count is taken after the block in which bypass engaged, so whatever that block
          // ended does not count against the bypassed stretch.
          const int before = s.checker.noteOnsSeen();
          s.playFor (20);
          EXPECT_EQ (s.checker.noteOnsSeen(), before) << "no ticks while bypassed";
          s.play ({ off (64, 0), off (60, 0) });
          s.setBypassed (false);
          s.playFor (20);
          EXPECT_EQ (s.checker.noteOnsSeen(), before) << "released keys do not walk again";
      } },

    { "bypass toggled over and over in a phrase", [] (BypassSession& s) {
          // A fixed seed makes every run toggle and play the same sequence.
          juce::Random random (11);
          std::array<bool, 128> held {};
          for (int block = 0; block < 300; ++block)
          {
              if (random.nextInt (6) == 0)
                  s.setBypassed (! s.bypassed);

              std::vector<juce::MidiMessage> events;
              // One of notes 40…79 per block: pressed if not held, released if held, at a random
              // position 0…511. held mirrors what the test pressed, so the final releases leave
              // every key up, as the scenario contract requires.
              const int note = 40 + random.nextInt (40);
              events.push_back (held[(size_t) note] ? off (note, random.nextInt (512)) : on (note, random.nextInt (512)));
              held[(size_t) note] = ! held[(size_t) note];
              s.play (events);
          }
          std::vector<juce::MidiMessage> releases;
          for (int note = 0; note < 128; ++note)
              if (held[(size_t) note])
                  releases.push_back (off (note, 0));
          s.play (releases);
          // Bypass is turned off after the releases, so the scenario ends with bypass off as
          // play's contract states.
          s.setBypassed (false);
      } },
};
} // namespace

TEST (HostedBypass, TheOutputStaysBalancedAndTheToneSilent)
{
    for (const auto& scenario : scenarios)
    {
        SCOPED_TRACE (scenario.name);
        // Each scenario gets its own freshly loaded instance, so no state carries between
        // scenarios.
        BypassSession session;
        ASSERT_NE (session.plugin, nullptr);
        ASSERT_NE (session.bypass, nullptr) << "hosts see a bypass parameter";

        scenario.play (session);
        // Twenty silent blocks, 10240 samples or about 0.21 s at 48 kHz, pass before lastPeak is
        // judged.
        session.playFor (20);

        EXPECT_EQ (session.firstProblem, "");
        EXPECT_EQ (session.checker.hangingNotes(), std::vector<std::string> {});
        // Exactly zero: any nonzero sample in a bypassed block fails.
        EXPECT_EQ (session.loudestWhileBypassed, 0.0f) << "the test tone is silent while bypassed";
        EXPECT_LT (session.lastPeak, 1.0e-4f) << "and has died away once everything is up";
    }
}

TEST (HostedParameters, HostsSeeSteppedParametersWithTheirTexts)
{
    BypassSession session;
    ASSERT_NE (session.plugin, nullptr);

    struct Expected
    {
        const char* name;
        juce::StringArray texts;
    };

    juce::StringArray transposeTexts;
    // Values −24…24 give 49 texts: positives with "+", zero as "0".
    for (int value = -24; value <= 24; ++value)
        transposeTexts.add (value > 0 ? "+" + juce::String (value) : juce::String (value));

    const Expected expected[] {
        { "Transpose", transposeTexts },
        { "Auto Walk Speed", { "Whole", "Half", "Quarter", "8th", "16th", "32nd" } },
        { "Auto Walk Unit", { "Straight", "Dotted", "Triplet" } },
    };

    for (const auto& e : expected)
    {
        SCOPED_TRACE (e.name);
        auto* parameter = velloran::host::findParameter (*session.plugin, e.name);
        ASSERT_NE (parameter, nullptr);
        EXPECT_TRUE (parameter->isDiscrete());
        EXPECT_EQ (parameter->getNumSteps(), e.texts.size());

        for (int step = 0; step < e.texts.size(); ++step)
            EXPECT_EQ (parameter->getText ((float) step / (float) (e.texts.size() - 1), 16), e.texts[step]) << "step " << step;
    }

    // A project saved before the parameters were stepped loads to the same values.
    restoreState (*session.plugin, "<VelloranState keyStates=\"101011010101\" version=\"8\"><Parameters>"
                                   "<PARAM id=\"transpose\" value=\"-3.0\"/><PARAM id=\"autoWalkSpeed\" value=\"4.0\"/>"
                                   "<PARAM id=\"autoWalkUnit\" value=\"1.0\"/></Parameters></VelloranState>");
    // The stored values are plain semitones and indices, not normalised ones: −3 reads "−3", speed
    // 4 reads "16th" (fifth text), unit 1 reads "Dotted".
    EXPECT_EQ (velloran::host::findParameter (*session.plugin, "Transpose")->getCurrentValueAsText(), "-3");
    EXPECT_EQ (velloran::host::findParameter (*session.plugin, "Auto Walk Speed")->getCurrentValueAsText(), "16th");
    EXPECT_EQ (velloran::host::findParameter (*session.plugin, "Auto Walk Unit")->getCurrentValueAsText(), "Dotted");
}
