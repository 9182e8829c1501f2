/*
 * Tests the processor's saved state: the container layout and attribute order a fresh instance
 * writes, a full round trip into a second instance, and how loading treats partial, malformed, raw
 * or foreign data. The helpers save a processor into a MemoryBlock, pull the XML text out of that
 * block, build containers from attribute text, load a block back, and spell the twelve key states
 * as a string. Each reading case starts from a processor set away from its defaults, so that
 * "changes nothing" can be told apart from a reset.
 */
#include "EngineHarness.h"

#include <gtest/gtest.h>

using namespace velloran::test;

namespace
{
juce::MemoryBlock stateOf (PluginProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

juce::String xmlTextOf (const juce::MemoryBlock& block)
{
    // Skips the 8-byte header (four magic bytes, then a four-byte length) and the trailing zero
    // byte, hence size minus 9; a 100-byte block gives the 91 characters from offset 8.
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
}

/** A "VelloranState" container holding the given attributes (and optional child). */
juce::MemoryBlock wrappedState (const juce::String& attributes, const juce::String& children = {})
{
    const auto xml = juce::parseXML ("<VelloranState " + attributes + ">" + children + "</VelloranState>");
    juce::MemoryBlock block;
    // Wraps the XML in the framework's binary container, so these blocks are read the same way a
    // saved state is.
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return block;
}

void load (PluginProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), (int) block.getSize());
}

std::string keysOf (PluginProcessor& p)
{
    std::string s;
    // One character per key, in index order; after setKeys (p, { 1, 3, 6 }) this gives
    // "010100100000".
    for (auto& key : p.keyStates)
        s += key ? '1' : '0';
    return s;
}
} // namespace

TEST (State, AFreshInstanceSavesTheDefaultsInOrder)
{
    PluginProcessor p;
    const auto block = stateOf (p);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());

    // The header and the zero terminator take 9 bytes, so anything smaller could not hold any XML
    // text.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) bytes, 4), "VC2!");
    // The length field counts only the text: the 8 header bytes and the final zero byte are left
    // out.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto text = xmlTextOf (block);
    // The whole document must be written on a single line.
    EXPECT_FALSE (text.containsChar ('\n'));
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    ASSERT_TRUE (xml->hasTagName ("VelloranState"));

    const std::pair<const char*, const char*> expected[] {
        { "keyStates", "101011010101" },
        { "keySnapVelocity", "64,64,64,64,64,64,64,64,64,64,64,64" },
        { "keySnapStart", "48" }, { "keySnapEnd", "95" }, { "releaseMode", "1" }, { "overlapNotes", "1" },
        { "pedalHoldsAnchor", "0" }, { "autoWalkEnabled", "0" }, { "modWheelToVel", "0" },
        { "transposeMidiCC", "-1" }, { "version", "8" },
    };

    // Both the count and the order of the attributes are checked. A fresh instance writes no
    // synthEnabled attribute.
    ASSERT_EQ (xml->getNumAttributes(), (int) std::size (expected));
    for (int i = 0; i < xml->getNumAttributes(); ++i)
    {
        EXPECT_EQ (xml->getAttributeName (i), expected[i].first);
        EXPECT_EQ (xml->getAttributeValue (i), expected[i].second) << expected[i].first;
    }

    // Parameters is the only child element.
    ASSERT_EQ (xml->getNumChildElements(), 1);
    const auto* parameters = xml->getChildElement (0);
    EXPECT_TRUE (parameters->hasTagName ("Parameters"));
    ASSERT_EQ (parameters->getNumChildElements(), 3);

    // The parameter tree writes its PARAM children in its own order.
    const std::pair<const char*, double> params[] { { "transpose", 0.0 }, { "autoWalkSpeed", 3.0 }, { "autoWalkUnit", 0.0 } };
    for (const auto& [id, value] : params)
    {
        const auto* param = parameters->getChildByAttribute ("id", id);
        ASSERT_NE (param, nullptr) << id;
        EXPECT_TRUE (param->hasTagName ("PARAM"));
        EXPECT_EQ (param->getDoubleAttribute ("value"), value) << id;
    }
}

TEST (State, RoundTripsIntoASecondInstance)
{
    PluginProcessor a;
    setKeys (a, { 1, 3, 6 });
    a.keySnapVelocity[3] = 17;
    a.keySnapStart = 40;
    a.keySnapEnd = 100;
    a.releaseMode = 0;
    a.overlapNotes = false;
    a.pedalHoldsAnchor = true;
    a.autoWalkEnabled = true;
    a.modWheelToVel = true;
    a.transposeMidiCC = 7;
    a.synthEnabled = false;
    // This flag is what makes synthEnabled get saved, as the next check shows. The last test
    // covers the case where the flag is clear and the attribute is left out.
    a.synthEnabledFromState = true;
    a.setTranspose (-5);
    *a.autoWalkSpeedParam = 4;
    *a.autoWalkUnitParam = 1;

    const auto saved = stateOf (a);
    EXPECT_TRUE (xmlTextOf (saved).contains ("synthEnabled=\"0\""));

    PluginProcessor b;
    load (b, saved);
    // Saving the loaded copy must give the same bytes, so every field that gets saved also gets
    // restored.
    EXPECT_EQ (stateOf (b), saved);
    EXPECT_EQ (b.getTranspose(), -5);
    EXPECT_EQ (b.autoWalkSpeedParam->get(), 4);
    EXPECT_FALSE (b.synthEnabled);
}

TEST (State, ReadingRules)
{
    struct Case
    {
        const char* name;
        juce::MemoryBlock data;
        std::function<void (PluginProcessor&)> check;
    };

    const juce::uint8 cMajorRaw[] { 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0x30, 0, 0, 0, 0x5f, 0, 0, 0 };
    // Only a block of exactly this length is read in the raw form. The 19- and 21-byte copies
    // check that a length one short or one over is ignored.
    juce::MemoryBlock raw (cMajorRaw, sizeof (cMajorRaw));
    juce::MemoryBlock raw19 (cMajorRaw, 19), raw21 (cMajorRaw, sizeof (cMajorRaw));
    raw21.append ("\0", 1);

    auto truncated = wrappedState ("keyStates=\"111111111111\"");
    // Halving the size cuts the XML text in two and leaves the length field larger than the data
    // that follows it.
    truncated.setSize (truncated.getSize() / 2);

    // These values match the setup in the loop below, so they show that loading left the processor
    // alone.
    const auto unchanged = [] (PluginProcessor& p) {
        EXPECT_EQ (keysOf (p), "010100100000");
        EXPECT_EQ (p.keySnapStart, 30);
        EXPECT_EQ (p.releaseMode, 0);
    };

    const Case cases[] {
        { "a keyStates text of four characters changes nothing", wrappedState ("keyStates=\"1111\" keySnapStart=\"30\" releaseMode=\"0\""),
          [] (PluginProcessor& p) { EXPECT_EQ (keysOf (p), "010100100000"); } },
        { "velocities are clamped and only given ones change", wrappedState ("keySnapVelocity=\"200,-5\""),
          [] (PluginProcessor& p) {
              EXPECT_EQ (p.keySnapVelocity[0].load(), 127);
              EXPECT_EQ (p.keySnapVelocity[1].load(), 0);
              // Index 2 keeps the 33 it was given in setup; only the two given velocities change,
              // 200 clamped to 127 and -5 to 0.
              EXPECT_EQ (p.keySnapVelocity[2].load(), 33);
          } },
        { "a missing range resets to 48 … 95 and missing options to their defaults", wrappedState ("keyStates=\"100000000000\""),
          [] (PluginProcessor& p) {
              EXPECT_EQ (keysOf (p), "100000000000");
              EXPECT_EQ (p.keySnapStart, 48);
              EXPECT_EQ (p.keySnapEnd, 95);
              EXPECT_EQ (p.releaseMode, 1);
              EXPECT_EQ (p.transposeMidiCC, -1);
              EXPECT_TRUE (p.overlapNotes);
              EXPECT_FALSE (p.synthEnabledFromState);
          } },
        { "booleans read their first non-blank character", wrappedState ("pedalHoldsAnchor=\"  yes\" autoWalkEnabled=\"True\" modWheelToVel=\"0\" overlapNotes=\"no\""),
          [] (PluginProcessor& p) {
              EXPECT_TRUE (p.pedalHoldsAnchor);
              EXPECT_TRUE (p.autoWalkEnabled);
              EXPECT_FALSE (p.modWheelToVel);
              EXPECT_FALSE (p.overlapNotes);
          } },
        { "unparsable numbers read as 0", wrappedState ("keySnapStart=\"abc\" keySnapEnd=\"12x\""),
          [] (PluginProcessor& p) { EXPECT_EQ (p.keySnapStart, 0); EXPECT_EQ (p.keySnapEnd, 12); } },
        { "autoWalkRate 4 overrides the parameters child",
          wrappedState ("autoWalkRate=\"4\"", "<Parameters><PARAM id=\"autoWalkSpeed\" value=\"5\"/><PARAM id=\"transpose\" value=\"3\"/></Parameters>"),
          [] (PluginProcessor& p) {
              // The rate of 4 sets both walk parameters and wins over the PARAM value 5. The
              // transpose from the same child is still applied.
              EXPECT_EQ (p.autoWalkSpeedParam->get(), 2);
              EXPECT_EQ (p.autoWalkUnitParam->get(), 2);
              EXPECT_EQ (p.getTranspose(), 3);
          } },
        { "autoWalkRate 12 acts as 9", wrappedState ("autoWalkRate=\"12\""),
          [] (PluginProcessor& p) { EXPECT_EQ (p.autoWalkSpeedParam->get(), 5); EXPECT_EQ (p.autoWalkUnitParam->get(), 0); } },
        { "the 20-byte block restores C major and the range", raw,
          [] (PluginProcessor& p) {
              EXPECT_EQ (keysOf (p), "101011010101");
              EXPECT_EQ (p.keySnapStart, 48);
              EXPECT_EQ (p.keySnapEnd, 95);
              EXPECT_EQ (p.releaseMode, 1);
          } },
        { "19 bytes change nothing", raw19, unchanged },
        { "21 bytes change nothing", raw21, unchanged },
        { "a truncated container changes nothing", truncated, unchanged },
        { "another root changes nothing", [] {
              juce::MemoryBlock b;
              // A container whose root tag is not VelloranState is ignored.
              juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("OtherState"), b);
              return b;
          }(), unchanged },
        { "no data changes nothing", juce::MemoryBlock(), unchanged },
        { "text that is not valid UTF-8 changes nothing", [] {
              // A multi-byte lead byte right before the end made the XML reader run past it.
              juce::MemoryBlock b;
              // The text ends in a byte that starts a two-byte UTF-8 sequence, with no byte after
              // it to finish it.
              const char text[] = "<?xml version=\"1.0\"?><VelloranState keyStates=\"111111111111\"><P\xdf";
              b.append ("VC2!", 4);
              const auto length = (juce::uint32) (sizeof (text) - 1);
              // The length field is written so that it matches the text exactly, so only the bad
              // byte can be the reason for rejecting it.
              b.append (&length, 4);
              b.append (text, sizeof (text) - 1);
              return b;
          }(), unchanged },
    };

    for (const auto& c : cases)
    {
        // Failures inside the loop are reported with the case's name.
        SCOPED_TRACE (c.name);
        // A new processor for each case, so no case can leak into the next one.
        PluginProcessor p;
        setKeys (p, { 1, 3, 6 });
        // A velocity of 33 on every key lets the velocity case see which entries the load did not
        // touch.
        for (auto& v : p.keySnapVelocity)
            v = 33;
        p.keySnapStart = 30;
        p.releaseMode = 0;

        load (p, c.data);
        c.check (p);
    }
}

TEST (State, MissingSynthAttributeFallsBackToTheUserSetting)
{
    PluginProcessor p;
    p.machineToneChoice = false;
    p.synthEnabled = true;
    p.synthEnabledFromState = true;

    // The state holds no synthEnabled attribute, so synthEnabled takes the value of
    // machineToneChoice (false here). The from-state flag is cleared, so the next save leaves the
    // attribute out again.
    load (p, wrappedState ("keyStates=\"101011010101\""));
    EXPECT_FALSE (p.synthEnabled);
    EXPECT_FALSE (p.synthEnabledFromState);
    EXPECT_FALSE (xmlTextOf (stateOf (p)).contains ("synthEnabled"));
}
