// Scripted moments of live use that once hung a note, cut one short or silenced the walk.
// Every session's whole output must stay balanced block by block (see OutputChecker), and
// once all keys and the pedal are up nothing may sound; each row then checks what the
// musician hears in its own moment.

#include "RandomPerformer.h"

#include <gtest/gtest.h>

#include <functional>

using namespace velloran::test;
using Strings = std::vector<std::string>;

namespace
{
/** An engine driven block by block, with every output block checked as it comes. */
struct Session
{
    Session (double sampleRate, int blockSize) : h (sampleRate, blockSize) {}

    /** One block; returns its output with positions inside the block. */
    std::vector<juce::MidiMessage> play (const std::vector<juce::MidiMessage>& events = {}, int numSamples = -1)
    {
        const int n = numSamples < 0 ? h.blockSize : numSamples;
        const auto blockStart = h.samplesProcessed;
        auto out = h.process (events, n);

        juce::MidiBuffer buffer;
        for (const auto& message : out)
        {
            buffer.addEvent (message, (int) message.getTimeStamp());
            auto absolute = message;
            absolute.setTimeStamp ((double) blockStart + message.getTimeStamp());
            everything.push_back (absolute);
        }

        if (const auto problem = checker.addBlock (buffer, n); ! problem.empty() && firstProblem.empty())
            firstProblem = problem + " (block starting at sample " + std::to_string (blockStart) + ")";

        return out;
    }

    Strings playAndDescribe (const std::vector<juce::MidiMessage>& events = {}, int numSamples = -1)
    {
        return describe (play (events, numSamples));
    }

    /** Absolute times of every note-on so far. */
    std::vector<double> noteOnTimes() const
    {
        std::vector<double> times;
        for (const auto& message : everything)
            if (message.isNoteOn())
                times.push_back (message.getTimeStamp());
        return times;
    }

    PluginProcessor& processor() { return h.processor; }

    EngineHarness h;
    OutputChecker checker;
    std::vector<juce::MidiMessage> everything;
    std::string firstProblem;
};

int noteOnsIn (const std::vector<juce::MidiMessage>& messages)
{
    return (int) std::count_if (messages.begin(), messages.end(), [] (const auto& m) { return m.isNoteOn(); });
}

void autoWalkAt (PluginProcessor& p, int speed, int unit)
{
    p.autoWalkEnabled = true;
    *p.autoWalkSpeedParam = speed;
    *p.autoWalkUnitParam = unit;
}

std::string enabledKeys (PluginProcessor& p)
{
    std::string keys;
    for (auto& key : p.keyStates)
        keys += key ? '1' : '0';
    return keys;
}

struct Moment
{
    const char* name;
    double sampleRate;
    int blockSize;
    std::function<void (Session&)> play;   // ends with every key and the pedal up
};

const Moment moments[] {
    { "a looped transport ticks on the grid in every cycle", 48000.0, 500, [] (Session& s) {
          // Eighths in a four-beat loop at 120 bpm: 192 blocks of 500 samples per cycle.
          s.h.attachPlayHead();
          s.h.playHead.playing = true;
          autoWalkAt (s.processor(), 3, 0);

          for (int cycle = 0; cycle < 4; ++cycle)
          {
              int noteOns = 0;
              for (int block = 0; block < 192; ++block)
              {
                  s.h.playHead.ppq = block * 500 * 2.0 / 48000.0;
                  const bool first = cycle == 0 && block == 0;
                  noteOns += noteOnsIn (s.play (first ? std::vector<juce::MidiMessage> { noteOn (60, 0) } : std::vector<juce::MidiMessage> {}));
              }
              EXPECT_EQ (noteOns, 8) << "cycle " << cycle;   // the anchor or the downbeat, then seven more
          }

          s.h.playHead.ppq = 0.0;
          s.play ({ noteOff (60, 0) });
      } },

    { "a jump of the play head continues on the grid without a burst", 48000.0, 512, [] (Session& s) {
          // 32nd triplets at 120 bpm: a tick every 2000 samples, so never two in a block.
          s.h.attachPlayHead();
          s.h.playHead.playing = true;
          autoWalkAt (s.processor(), 5, 2);
          double ppq = 0.0;
          const double perBlock = 512 * 2.0 / 48000.0;

          auto playBlocks = [&] (int count) {
              int noteOns = 0;
              for (int i = 0; i < count; ++i, ppq += perBlock)
              {
                  s.h.playHead.ppq = ppq;
                  const auto out = s.play (ppq == 0.0 ? std::vector<juce::MidiMessage> { noteOn (60, 0), noteOn (64, 1) } : std::vector<juce::MidiMessage> {});
                  EXPECT_LE (noteOnsIn (out), ppq == 0.0 ? 2 : 1) << "at quarter " << ppq;
                  noteOns += noteOnsIn (out);
              }
              return noteOns;
          };

          // 40 blocks after each jump hold exactly ten lines: 64.5 … 65.25, then 35.33 … 36.08.
          playBlocks (20);
          ppq += 64.0;
          EXPECT_EQ (playBlocks (40), 10) << "after a jump forward";
          ppq -= 30.0;
          EXPECT_EQ (playBlocks (40), 10) << "after a jump back";

          s.play ({ noteOff (60, 0), noteOff (64, 0) });
      } },

    { "the pedal holding an anchor that is struck again", 48000.0, 512, [] (Session& s) {
          for (const int mode : { 0, 1 })
          {
              for (const bool stepFirst : { false, true })
              {
                  SCOPED_TRACE ("release mode " + std::to_string (mode) + (stepFirst ? ", step key up first" : ""));
                  auto& p = s.processor();
                  p.releaseMode = mode;
                  p.pedalHoldsAnchor = true;

                  s.play ({ controller (64, 127, 0), noteOn (60, 10) });
                  s.play ({ noteOn (62, 0) });
                  s.play ({ noteOff (60, 0) });
                  if (stepFirst)
                      s.play ({ noteOff (62, 0) });
                  s.play ({ noteOn (60, 0) });
                  s.play ({ noteOff (60, 0) });
                  s.play ({ controller (64, 0, 0) });
                  if (! stepFirst)
                      s.play ({ noteOff (62, 0) });
                  s.play();
                  EXPECT_EQ (s.checker.hangingNotes(), Strings {});

                  // The walk is over: the next key is a fresh anchor.
                  EXPECT_EQ (s.playAndDescribe ({ noteOn (64, 0) }), (Strings { "on64@0" }));
                  s.play ({ noteOff (64, 0) });
              }
          }
      } },

    { "a key released after the range moved away from it", 48000.0, 512, [] (Session& s) {
          auto& p = s.processor();
          p.releaseMode = 0;

          s.play ({ noteOn (50, 0) });
          p.keySnapStart = 55;
          s.play ({ noteOff (50, 0) });
          EXPECT_EQ (s.checker.hangingNotes(), Strings {});
          EXPECT_EQ (s.playAndDescribe ({ noteOn (60, 0) }), (Strings { "on60@0" })) << "a fresh anchor, not a step";
          s.play ({ noteOff (60, 0) });

          // A teaching key released after the range grew over it ends its chord.
          p.keySnapStart = 48;
          s.play ({ noteOn (40, 0) });
          p.keySnapStart = 36;
          s.play ({ noteOff (40, 0) });
          s.play ({ noteOn (30, 0) });
          EXPECT_EQ (enabledKeys (p), "000000100000") << "a new chord replaces the keys";
          s.play ({ noteOff (30, 0) });
      } },

    { "an anchor late in a long block comes before its first tick", 44100.0, 4096, [] (Session& s) {
          // Free-running 32nd triplets at 120 bpm: a tick every 1837.5 samples.
          autoWalkAt (s.processor(), 5, 2);
          const auto first = s.playAndDescribe ({ noteOn (60, 3000) });
          ASSERT_FALSE (first.empty());
          EXPECT_EQ (first.front(), "on60@3000");

          s.play();
          const auto times = s.noteOnTimes();
          ASSERT_GE (times.size(), 3u);
          EXPECT_NEAR (times[1], 3000 + 1837.5, 1.0);
          EXPECT_NEAR (times[2], 3000 + 2 * 1837.5, 1.0);

          s.play ({ noteOff (60, 100) });
      } },

    { "the test tone switched off and on around a release", 48000.0, 512, [] (Session& s) {
          auto& p = s.processor();
          p.synthEnabled = true;
          s.play ({ noteOn (69, 0) });
          for (int i = 0; i < 5; ++i)
              s.play();
          p.synthEnabled = false;
          s.play();
          s.play ({ noteOff (69, 0) });
          p.synthEnabled = true;

          for (int i = 0; i < 20; ++i)
              s.play();
          EXPECT_LT (s.h.audio.getMagnitude (0, 512), 1.0e-4f) << "the voice must have ended";

          // And a tone that stays on still releases its note with a tail.
          s.play ({ noteOn (69, 0) });
          s.play ({ noteOff (69, 0) });
          EXPECT_GT (s.h.audio.getMagnitude (0, 512), 1.0e-3f);
      } },

    { "a stopped host's tempo sets the free clock", 48000.0, 500, [] (Session& s) {
          s.h.attachPlayHead();
          s.h.playHead.playing = false;
          s.h.playHead.bpm = 90.0;
          s.h.playHead.ppq = 17.0;
          autoWalkAt (s.processor(), 2, 0);   // quarters: 32000 samples at 90 bpm

          s.play ({ noteOn (60, 0) });
          for (int i = 0; i < 139; ++i)
              s.play();

          EXPECT_EQ (s.noteOnTimes(), (std::vector<double> { 0.0, 32000.0, 64000.0 }));
          s.play ({ noteOff (60, 0) });
      } },

    { "an anchor struck 4 ms before the loop end waits for its own first tick", 48000.0, 500, [] (Session& s) {
          // Eighths in a four-beat loop at 120 bpm, the host splitting its blocks at the loop
          // end: the loop start is 4 ms after the anchor, the first tick a whole eighth later.
          s.h.attachPlayHead();
          s.h.playHead.playing = true;
          autoWalkAt (s.processor(), 3, 0);

          for (int block = 0; block < 192 + 30; ++block)
          {
              s.h.playHead.ppq = (block % 192) * 500 * 2.0 / 48000.0;
              s.play (block == 191 ? std::vector<juce::MidiMessage> { noteOn (60, 308) } : std::vector<juce::MidiMessage> {});
          }

          EXPECT_EQ (s.noteOnTimes(), (std::vector<double> { 95808.0, 108000.0 }));
          s.play ({ noteOff (60, 0) });
      } },

    { "a transport start during bypass keeps the keys held through it", 48000.0, 512, [] (Session& s) {
          s.h.attachPlayHead();
          s.h.playHead.playing = false;
          s.h.playHead.ppq = 0.0;
          s.play();

          s.h.bypassed = true;
          EXPECT_EQ (s.playAndDescribe ({ noteOn (67, 10) }), (Strings { "cc123=0@0", "on67@10" }));
          s.h.playHead.playing = true;
          s.play();
          s.h.bypassed = false;

          EXPECT_EQ (s.playAndDescribe(), Strings {}) << "the key is still down";
          EXPECT_EQ (s.playAndDescribe ({ noteOff (67, 30) }), (Strings { "off67@30" }));
      } },

    { "a sample-rate change while a key is held keeps the tone sounding", 48000.0, 512, [] (Session& s) {
          auto& p = s.processor();
          p.synthEnabled = true;
          s.play ({ noteOn (69, 0) });
          s.play();

          p.setRateAndBufferSizeDetails (96000.0, 512);
          p.prepareToPlay (96000.0, 512);
          for (int i = 0; i < 4; ++i)
              s.play();
          EXPECT_GT (s.h.audio.getMagnitude (0, 0, 512), 0.1f) << "the MIDI note is still on";

          s.play ({ noteOff (69, 0) });
          for (int i = 0; i < 40; ++i)
              s.play();
          EXPECT_LT (s.h.audio.getMagnitude (0, 0, 512), 1.0e-4f);
      } },

    { "a learned transpose controller resets the walk at its own sample", 48000.0, 512, [] (Session& s) {
          auto& p = s.processor();
          p.transposeMidiCC = 20;
          s.play ({ noteOn (60, 0) });

          // 100 → +13: the walk ends at the controller, and 62 after it starts afresh at +13.
          EXPECT_EQ (s.playAndDescribe ({ controller (20, 100, 100), noteOn (62, 200) }),
                     (Strings { "off60@100", "cc123=0@100", "cc20=100@100", "on76@200" }));
          EXPECT_EQ (s.playAndDescribe(), Strings {}) << "nothing is cut at the next block";
          EXPECT_EQ (s.playAndDescribe ({ noteOff (62, 5) }), (Strings { "off76@5" }));
          s.play ({ noteOff (60, 0) });
      } },

    { "a reset sends every waiting note-off in the order they were queued", 48000.0, 512, [] (Session& s) {
          // Three quick steps at the end of a block leave three overlap note-offs waiting.
          s.play ({ noteOn (60, 0) });
          EXPECT_EQ (s.playAndDescribe ({ noteOn (62, 505), noteOn (64, 510), noteOn (65, 511) }),
                     (Strings { "on62@505", "on65@510", "on71@511" }));

          s.processor().setTranspose (1);
          EXPECT_EQ (s.playAndDescribe(), (Strings { "off60@0", "off62@0", "off65@0", "off71@0", "cc123=0@0" }));
          s.processor().setTranspose (0);
          s.play ({ noteOff (60, 0), noteOff (62, 0), noteOff (64, 0), noteOff (65, 0) });
      } },

    { "walking back inside the overlap", 48000.0, 512, [] (Session& s) {
          // 96 samples of overlap: 60's note-off is still waiting when 60 is struck again.
          s.play ({ noteOn (60, 0) });
          EXPECT_EQ (s.playAndDescribe ({ noteOn (62, 100), noteOn (60, 150) }),
                     (Strings { "on62@100", "off60@150", "on60@150", "off62@246" }));

          s.play ({ noteOff (60, 0), noteOff (62, 10) });
          EXPECT_EQ (s.checker.hangingNotes(), Strings {});
      } },

    { "walking back inside an overlap that runs into the next block", 48000.0, 512, [] (Session& s) {
          s.play ({ noteOn (60, 0) });
          EXPECT_EQ (s.playAndDescribe ({ noteOn (62, 500) }), (Strings { "on62@500" }));
          EXPECT_EQ (s.playAndDescribe ({ noteOn (60, 20) }), (Strings { "off60@20", "on60@20", "off62@116" }));
          s.play ({ noteOff (60, 0), noteOff (62, 0) });
      } },
};
} // namespace

TEST (LiveSession, MomentsThatOnceHungOrSilencedTheWalk)
{
    for (const auto& moment : moments)
    {
        SCOPED_TRACE (moment.name);
        Session session (moment.sampleRate, moment.blockSize);
        moment.play (session);

        for (int i = 0; i < 4; ++i)
            session.play();

        EXPECT_EQ (session.firstProblem, "");
        EXPECT_EQ (session.checker.hangingNotes(), Strings {});
    }
}
