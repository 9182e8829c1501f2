// Named scales: the keys each one enables, which scale a set of keys is and how it reads,
// the scale menu's marks and choices, and choosing a scale through the processor.

#include "EngineHarness.h"

#include "editor/ScaleMenu.h"
#include "processor/Scales.h"

#include <gtest/gtest.h>

using namespace velloran::test;
using velloran::KeySet;
using velloran::Scale;
using velloran::ScaleChoice;

namespace velloran
{
// Read as "D Dorian" in a failure message.
void PrintTo (const ScaleChoice& choice, std::ostream* out)
{
    *out << (rootName (choice.root) + " " + scaleName (choice.scale));
}
} // namespace velloran

namespace
{
/** "101011010101": one digit per pitch class, C first. */
std::string keyText (const KeySet& keys)
{
    std::string text;

    for (const bool enabled : keys)
        text += enabled ? '1' : '0';

    return text;
}

KeySet keysFrom (const std::string& text)
{
    KeySet keys {};

    for (size_t pc = 0; pc < 12; ++pc)
        keys[pc] = text[pc] == '1';

    return keys;
}

std::string keysOf (PluginProcessor& p)
{
    return keyText (p.currentKeys());
}

juce::XmlElement savedState (PluginProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    return xml != nullptr ? *xml : juce::XmlElement ("none");
}

std::vector<juce::String> attributeNames (const juce::XmlElement& xml)
{
    std::vector<juce::String> names;

    for (int i = 0; i < xml.getNumAttributes(); ++i)
        names.push_back (xml.getAttributeName (i));

    return names;
}

constexpr int C = 0, Cs = 1, D = 2, Ds = 3, E = 4, F = 5, Fs = 6, G = 7, Gs = 8, A = 9, As = 10, B = 11;
const KeySet cMajorKeys = keysFrom ("101011010101");
} // namespace

// Written out note by note from the scales themselves, not from the step table.
TEST (Scales, KeysOfAScaleOnARoot)
{
    struct Case { int root; Scale scale; const char* notes; const char* keys; };
    const Case cases[] {
        { C, Scale::major, "C D E F G A B", "101011010101" },
        { Fs, Scale::major, "F# G# A# B C# D# E#", "010101101011" },
        { A, Scale::naturalMinor, "A B C D E F G", "101011010101" },
        { E, Scale::harmonicMinor, "E F# G A B C D#", "100110110101" },
        { A, Scale::harmonicMinor, "A B C D E F G#", "101011001101" },
        { A, Scale::melodicMinor, "A B C D E F# G#", "101010101101" },
        { D, Scale::dorian, "D E F G A B C", "101011010101" },
        { Ds, Scale::dorian, "Eb F Gb Ab Bb C Db", "110101101010" },
        { D, Scale::phrygian, "D Eb F G A Bb C", "101101010110" },
        { As, Scale::lydian, "Bb C D E F G A", "101011010110" },
        { G, Scale::mixolydian, "G A B C D E F", "101011010101" },
        { B, Scale::locrian, "B C D E F G A", "101011010101" },
        { C, Scale::majorPentatonic, "C D E G A", "101010010100" },
        { A, Scale::minorPentatonic, "A C D E G", "101010010100" },
        { A, Scale::blues, "A C D Eb E G", "101110010100" },
        { C, Scale::wholeTone, "C D E F# G# A#", "101010101010" },
        { Cs, Scale::wholeTone, "C# D# F G A B", "010101010101" },
        { Gs, Scale::chromatic, "all twelve", "111111111111" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (velloran::rootName (c.root) + " " + velloran::scaleName (c.scale) + ": " + c.notes);
        EXPECT_EQ (keyText (velloran::keysOf ({ c.root, c.scale })), c.keys);
    }
}

TEST (Scales, NamesAsTheMenuShowsThem)
{
    const char* const expected[] { "Major", "Natural minor", "Harmonic minor", "Melodic minor", "Dorian", "Phrygian",
                                   "Lydian", "Mixolydian", "Locrian", "Major pentatonic", "Minor pentatonic", "Blues",
                                   "Whole tone", "Chromatic" };

    for (int scale = 0; scale < velloran::numScales; ++scale)
        EXPECT_EQ (velloran::scaleName ((Scale) scale), expected[scale]);

    EXPECT_EQ (velloran::rootName (0), "C");
    EXPECT_EQ (velloran::rootName (1), "C#");
    EXPECT_EQ (velloran::rootName (11), "B");
}

// What the control reads for a set of keys, with and without the scale last chosen.
TEST (Scales, LabelOfTheKeys)
{
    struct Case { const char* what; const char* keys; std::optional<ScaleChoice> chosen; const char* label; };
    const Case cases[] {
        { "the default keys", "101011010101", std::nullopt, "C Major" },
        { "the same keys chosen as D Dorian", "101011010101", ScaleChoice { D, Scale::dorian }, "D Dorian" },
        { "chosen as A minor", "101011010101", ScaleChoice { A, Scale::naturalMinor }, "A Natural minor" },
        { "taught away from the choice", "101011010101", ScaleChoice { E, Scale::harmonicMinor }, "C Major" },
        { "a harmonic minor", "101011001101", std::nullopt, "A Harmonic minor" },
        { "pentatonic keys name the major one first", "101010010100", std::nullopt, "C Major pentatonic" },
        { "unless the minor one was chosen", "101010010100", ScaleChoice { A, Scale::minorPentatonic }, "A Minor pentatonic" },
        { "blues", "101110010100", std::nullopt, "A Blues" },
        { "the whole-tone scale on C#", "010101010101", std::nullopt, "C# Whole tone" },
        { "all keys", "111111111111", std::nullopt, "C Chromatic" },
        { "a triad", "100010010000", std::nullopt, "Custom" },
        { "a major scale and one more", "101011110101", ScaleChoice { C, Scale::major }, "Custom" },
        { "no key", "000000000000", std::nullopt, "Custom" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (velloran::scaleLabel (keysFrom (c.keys), c.chosen), juce::String (c.label));
        EXPECT_EQ (velloran::matchingScale (keysFrom (c.keys), c.chosen).has_value(), juce::String (c.label) != "Custom");
    }
}

namespace
{
/** The marked entries of the menu: the root's submenu and the scales, by their texts. */
std::vector<juce::String> markedTexts (const std::vector<DropdownMenu::Item>& items)
{
    std::vector<juce::String> marked;

    for (const auto& item : items)
    {
        if (item.isSelected)
            marked.push_back (item.text);

        for (const auto& sub : item.subItems)
            if (sub.isSelected)
                marked.push_back ("root " + sub.text);
    }

    return marked;
}
} // namespace

TEST (ScaleMenu, ItemsAndMarks)
{
    const auto items = velloran::scalemenu::itemsFor (cMajorKeys, ScaleChoice { D, Scale::dorian });

    ASSERT_EQ (items.size(), 16u);
    EXPECT_EQ (items[0].text, "Root: D");
    ASSERT_EQ (items[0].subItems.size(), 12u);
    EXPECT_EQ (items[0].subItems.front().text, "C");
    EXPECT_EQ (items[0].subItems.back().text, "B");
    EXPECT_TRUE (items[1].isSeparator);
    EXPECT_EQ (items[2].text, "Major");
    EXPECT_EQ (items[15].text, "Chromatic");

    std::set<int> ids;

    for (const auto& item : items)
    {
        if (! item.isSeparator && item.subItems.empty())
            ids.insert (item.id);

        for (const auto& sub : item.subItems)
            ids.insert (sub.id);
    }

    EXPECT_EQ (ids.size(), 26u) << "every root and every scale has an id of its own";

    struct Case { const char* what; const char* keys; std::optional<ScaleChoice> chosen; std::vector<juce::String> marked; };
    const Case cases[] {
        { "D Dorian chosen", "101011010101", ScaleChoice { D, Scale::dorian }, { "root D", "Dorian" } },
        { "nothing chosen yet", "101011010101", std::nullopt, { "root C", "Major" } },
        { "blues keys", "101110010100", std::nullopt, { "root A", "Blues" } },
        { "a triad is no scale", "100010010000", ScaleChoice { D, Scale::dorian }, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (markedTexts (velloran::scalemenu::itemsFor (keysFrom (c.keys), c.chosen)), c.marked);
    }

    EXPECT_EQ (velloran::scalemenu::itemsFor (keysFrom ("100010010000"), std::nullopt)[0].text, "Root");
}

// A root keeps the scale in force and a scale keeps the root; each id is found through the
// item that carries its text, as a click on it would send.
TEST (ScaleMenu, WhatEachChoiceSets)
{
    const auto idOf = [] (const juce::String& text) {
        for (const auto& item : velloran::scalemenu::itemsFor (cMajorKeys, std::nullopt))
        {
            if (item.text == text && item.subItems.empty())
                return item.id;

            for (const auto& sub : item.subItems)
                if ("root " + sub.text == text)
                    return sub.id;
        }

        ADD_FAILURE() << "no item " << text;
        return -1;
    };

    struct Case { const char* what; const char* keys; std::optional<ScaleChoice> chosen; const char* item; std::optional<ScaleChoice> result; };
    const Case cases[] {
        { "root E from D Dorian", "101011010101", ScaleChoice { D, Scale::dorian }, "root E", ScaleChoice { E, Scale::dorian } },
        { "Major from D Dorian", "101011010101", ScaleChoice { D, Scale::dorian }, "Major", ScaleChoice { D, Scale::major } },
        { "Dorian from the default keys", "101011010101", std::nullopt, "Dorian", ScaleChoice { C, Scale::dorian } },
        { "root D from a triad: major", "100010010000", std::nullopt, "root D", ScaleChoice { D, Scale::major } },
        { "Blues from a triad: on C", "100010010000", std::nullopt, "Blues", ScaleChoice { C, Scale::blues } },
        { "root G after taught keys keeps the last choice's scale", "100010010000", ScaleChoice { A, Scale::blues },
          "root G", ScaleChoice { G, Scale::blues } },
        { "Lydian after taught keys keeps the last choice's root", "100010010000", ScaleChoice { A, Scale::blues },
          "Lydian", ScaleChoice { A, Scale::lydian } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (velloran::scalemenu::choiceFor (idOf (c.item), keysFrom (c.keys), c.chosen), c.result);
    }

    EXPECT_EQ (velloran::scalemenu::choiceFor (0, cMajorKeys, std::nullopt), std::nullopt);
    EXPECT_EQ (velloran::scalemenu::choiceFor (9999, cMajorKeys, std::nullopt), std::nullopt);
}

// A scale chosen through the processor acts as teaching its keys would, leaving the taught
// velocities, the state's format and teaching itself as they were.
TEST (ScaleChoice, SetsTheKeysAsTeachingWould)
{
    struct Case { ScaleChoice choice; const char* keys; int played; const char* sounds; };
    const Case cases[] {
        { { D, Scale::dorian }, "101011010101", 61, "on62@0" },
        { { Fs, Scale::major }, "010101101011", 60, "on61@0" },
        { { A, Scale::blues }, "101110010100", 65, "on64@0" },
        { { C, Scale::wholeTone }, "101010101010", 65, "on66@0" },
        { { G, Scale::chromatic }, "111111111111", 61, "on61@0" },
    };

    struct Counter final : PluginProcessor::KeyStateListener
    {
        int calls = 0;
        void keyStatesChanged() override { ++calls; }
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (velloran::scaleLabel (velloran::keysOf (c.choice), c.choice));
        EngineHarness h;
        auto& p = h.processor;
        Counter counter;
        p.addKeyStateListener (&counter);

        // Taught first: a C major triad with velocities of its own.
        h.run ({ noteOn (36, 0, 1, 10), noteOn (40, 1, 1, 20), noteOn (43, 2, 1, 30) });
        h.run ({ noteOff (36, 0), noteOff (40, 0), noteOff (43, 0) });
        ASSERT_EQ (keysOf (p), "100010010000");
        const auto stateBefore = savedState (p);
        const int callsBefore = counter.calls;

        p.chooseScale (c.choice);

        EXPECT_EQ (keysOf (p), c.keys);
        EXPECT_EQ (counter.calls, callsBefore + 1) << "the listeners are told once";
        EXPECT_EQ (p.getChosenScale(), c.choice);

        const auto stateAfter = savedState (p);
        EXPECT_EQ (stateAfter.getStringAttribute ("keyStates"), c.keys);
        EXPECT_EQ (stateAfter.getStringAttribute ("keySnapVelocity"), stateBefore.getStringAttribute ("keySnapVelocity"));
        EXPECT_EQ (stateBefore.getStringAttribute ("keySnapVelocity"), "10,64,64,64,20,64,64,30,64,64,64,64");
        EXPECT_EQ (attributeNames (stateAfter), attributeNames (stateBefore)) << "the state format stays";

        // Played at once, then taught afresh exactly as before.
        EXPECT_EQ (h.run ({ noteOn (c.played, 0) }), std::vector<std::string> { c.sounds });
        h.run ({ noteOff (c.played, 0) });
        h.run ({ noteOn (38, 0, 1, 90) });
        EXPECT_EQ (keysOf (p), "001000000000") << "a fresh teaching note replaces the scale";
        EXPECT_EQ (p.keySnapVelocity[(size_t) D].load(), 90);
        EXPECT_EQ (p.keySnapVelocity[(size_t) C].load(), 10);

        p.removeKeyStateListener (&counter);
    }
}

TEST (ScaleChoice, ASecondInstanceLoadsTheKeys)
{
    EngineHarness first, second;
    first.processor.chooseScale ({ Ds, Scale::dorian });

    juce::MemoryBlock block;
    first.processor.getStateInformation (block);
    second.processor.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_EQ (keysOf (second.processor), "110101101010");
    EXPECT_EQ (second.processor.getChosenScale(), std::nullopt) << "the choice itself is not saved";
    EXPECT_EQ (velloran::scaleLabel (second.processor.currentKeys(), second.processor.getChosenScale()), "C# Major")
        << "the same keys, named by the first match";
}
