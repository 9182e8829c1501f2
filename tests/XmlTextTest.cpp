// Text from outside is refused before the framework's XML reader can loop on it forever,
// while everything Velloran writes itself still reads.

#include "EngineHarness.h"
#include "XmlText.h"

#include <gtest/gtest.h>

using velloran::test::setKeys;

namespace
{
juce::MemoryBlock fromBase64 (const char* text)
{
    juce::MemoryOutputStream bytes;
    EXPECT_TRUE (juce::Base64::convertFromBase64 (bytes, text));
    return bytes.getMemoryBlock();
}

juce::MemoryBlock stateOf (PluginProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

std::unique_ptr<juce::XmlElement> parse (const std::string& text)
{
    return velloran::parseXmlText (text.data(), (int) text.size());
}

// A fuzzer's damaged state: the framework's binary container around text with a processing
// instruction inside an element's text. The framework's reader never returned on it.
constexpr const char* damagedState =
    "VkMyId8BAAA8P3htbCB2ZTFpc249Im9yLjAiIGVuY29kaW5nPSJVVEYtOCI/PiA8VmVsbG9yYW5TdGF0ZSBrZXB5bmFTdEVhbmQ9"
    "Ijk1IiByZWxlYXNlTW9kZT0iMSIgbnNwb3NlTWlkaUNDPSI3IiBhdXRleVN0YW5hcEVuZD0iOTUiIHJlbGVhc2VNb2RlPSIxIiBu"
    "c3Bvc2VNaWRpQ0M9IjciIGF1dG9XYWxrUmF0ZT0iNiIgdmVyc2lvbj0iOCI+MTw/eG1sIHZlc2lvbnI9IjEuMCIgZW5jb2Rpbmc9"
    "IlVURi04Ij9vV2Fsa1JhdGU9IjYiIHZlcnNpb249IjgiPjE8P3htbCB2ZXNpb25yPSIxLjAiFxcXFxcXFxcXFxcXFxcXFxcXFxcX"
    "FxcXFxcXFxcXFxcXFxcXFxcXFxcXFxcXFxcXFxcXFxcXFxcXFxcXFxcXFxcXFxdjb2Rpbmc9IlVURi04Ij8+IHgBAAAAAAAAKG4g"
    "a2V5U25hcEVuenp6enp6enp6enp6enp6enp6enp6enp6enp6enp6enp6enr/lZWVOAGAAAEAlZWVOAEAAQEQATAAAABfAAAAenp6"
    "enp6enp6enp6enp6enp6enp6enp6enp6ej0iLTMuMCIvPjxQQVI=";

// A damaged settings.xml of the same kind.
constexpr const char* damagedSettings = "Cg0KPFZlbGxvcmFuU2V0dGluZ3M+DQogIDxXaW5kKHdTaTw/eG1sIHoiPz4NCg12ZXI=";

// Found by fuzzing the readers alone: a state ending in an unclosed character number (the
// reader ran past the end of the text), and a settings text whose comment starts inside a
// quoted attribute (the reader looped forever).
constexpr const char* stateWithUnclosedCharacterNumber = "VkMyIQEA3yA8VmVTdGE+JiYmJiYjeGYAAAAAAAAATjEA";
constexpr const char* settingsWithACommentInAnAttribute = "PFZVbnM+PGdzPjxXaVdvPm48byIvLzo8L1ZsWmVuZzwhLS1zc2Fub3JhdHM+PFdpdGg9IjE8U3ludGh0aDAwMDAwIi88U2R0aDIiL2dzPj9ndDw/PCEtLT5zPFZlbGxvcmF0cz48V2l0aD0iMTxTeW50aHRoMDAwMDAiLzxTZHRoMiIvPjxTZHRoLz48U3ludGd0Im4tOCI/Pg0hWyBlPFNkdDc=";
} // namespace

TEST (XmlText, TextTheReaderCouldLoopOnIsRefused)
{
    struct Case
    {
        const char* name;
        std::string text;
        bool reads;
    };

    const Case cases[] {
        { "processing instruction inside text", "<a>x<?p?>y</a>", false },
        { "processing instruction after text, unterminated", "<a>1<?x?> x", false },
        { "processing instruction alone in an element", "<a><?p?></a>", false },
        { "a second declaration inside an element", "<a>1<?xml v=\"1\"?></a>", false },
        { "processing instruction before the root", "<?xml version=\"1.0\"?><?p?><a/>", false },
        { "processing instruction before the root, no declaration", "<?p?><a/>", false },
        { "unterminated declaration", "<?xml version=\"1.0\" <a/>", false },
        { "unterminated comment", "<a>x<!-- y</a>", false },
        { "unterminated comment before the root", "<!-- <a/>", false },
        { "unterminated CDATA section", "<a><![CDATA[ y</a>", false },
        { "a comment, closed or not: Velloran never writes one", "<a><!-- x --></a>", false },
        { "a CDATA section", "<a><![CDATA[x]]></a>", false },
        { "a comment the reader sees inside a tag", "<a b=\"<!--\"><?p?><!-- --></a>", false },
        { "a document type", "<!DOCTYPE a [<!ENTITY e \"<?p?>\">]><a>&e;</a>", false },
        { "an unclosed character number at the end", "<a>&#xf", false },
        { "an unclosed decimal character number", "<a>&#12</a>", false },
        { "a named entity the writer never makes", "<a>&e;</a>", false },
        { "a bare ampersand", "<a>fish & chips</a>", false },
        { "an overlong '&' before an unclosed character number", "<g>\xC0\xA6#X", false },
        { "an overlong '<' spelling a processing instruction", "<a>x\xC0\xBC?p?>y</a>", false },
        { "an overlong NUL", "<a>\xC0\x80</a>", false },
        { "an encoded surrogate", "<a>\xED\xA0\x80</a>", false },
        { "a sequence cut off at the end", "<a>\xE2\x82", false },
        { "beyond U+10FFFF", "<a>\xF4\x90\x80\x80</a>", false },
        { "two, three and four byte characters", "<a b=\"\xC3\xA9\">\xE2\x82\xAC\xF0\x9F\x98\x80</a>", true },
        { "every entity the writer makes", "<a b=\"&amp;&lt;&gt;&quot;&apos;&#10;&#x41;\">&amp;&#13;</a>", true },
        { "leading white space before the declaration", "\r\n <?xml version=\"1.0\"?>\n<a/>", true },
        { "no declaration at all", "<a b=\"1\">text</a>", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (parse (c.text) != nullptr, c.reads);
    }
}

TEST (XmlText, EverythingVelloranWritesStillReads)
{
    PluginProcessor p;
    p.keySnapStart = 36;
    p.transposeMidiCC = 7;
    setKeys (p, { 0, 4, 7 });
    p.setTranspose (-5);

    const auto saved = stateOf (p);
    PluginProcessor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (stateOf (restored), saved);

    const juce::TemporaryFile file ("settings.xml");
    UserSettings settings;
    settings.settingsFile = file.getFile();
    settings.chooseWindowWidth (1000);
    settings.chooseSynthEnabled (false);
    settings.save();

    UserSettings reread;
    reread.settingsFile = file.getFile();
    reread.load();
    EXPECT_EQ (reread.windowWidth, 1000);
    EXPECT_FALSE (reread.synthEnabled);
}

TEST (XmlText, DamagedStatesReturnAtOnceAndChangeNothing)
{
    for (const auto* damagedText : { damagedState, stateWithUnclosedCharacterNumber })
    {
        PluginProcessor p;
        p.keySnapEnd = 80;
        p.releaseMode = 0;
        setKeys (p, { 2, 9 });
        const auto before = stateOf (p);

        const auto damaged = fromBase64 (damagedText);
        p.setStateInformation (damaged.getData(), (int) damaged.getSize());

        EXPECT_EQ (stateOf (p), before);
    }
}

TEST (XmlText, ADamagedSettingsFileLoadsTheDefaults)
{
    const juce::TemporaryFile file ("settings.xml");
    const auto damaged = fromBase64 (damagedSettings);
    ASSERT_EQ (damaged.getSize(), 50u);
    ASSERT_TRUE (file.getFile().replaceWithData (damaged.getData(), damaged.getSize()));

    UserSettings settings;
    settings.settingsFile = file.getFile();
    settings.windowWidth = 777;
    settings.load();

    EXPECT_EQ (settings.windowWidth, 777);
    EXPECT_TRUE (settings.synthEnabled);

    const auto looping = fromBase64 (settingsWithACommentInAnAttribute);
    EXPECT_FALSE (UserSettings::parse (looping.getData(), looping.getSize()).has_value());
}

TEST (XmlText, AParameterValueTheNumberReaderCannotTakeRefusesTheState)
{
    // The framework's number reader gathers exponent digits in an int; a fuzzer's damaged
    // state made it overflow with the transpose value "4e9152060860".
    struct Case
    {
        const char* value;
        bool loads;
        int transpose;
    };

    const Case cases[] {
        { "12.0", true, 12 },
        { "-5.0", true, -5 },
        { "7", true, 7 },
        { "3e0", true, 3 },
        { "1e-05", true, 0 },
        { "4e9152060860", false, 0 },
        { "1e1000", false, 0 },
        { "12.0.0", false, 0 },
        { "twelve", false, 0 },
        { "", false, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);

        PluginProcessor source;
        source.keySnapStart = 40;
        auto xml = juce::AudioProcessor::getXmlFromBinary (stateOf (source).getData(), (int) stateOf (source).getSize());
        ASSERT_NE (xml, nullptr);
        auto* transpose = xml->getChildByName ("Parameters")->getChildByAttribute ("id", "transpose");
        ASSERT_NE (transpose, nullptr);
        transpose->setAttribute ("value", c.value);
        juce::MemoryBlock edited;
        juce::AudioProcessor::copyXmlToBinary (*xml, edited);

        PluginProcessor p;
        p.setTranspose (-9);
        const auto before = stateOf (p);
        p.setStateInformation (edited.getData(), (int) edited.getSize());

        if (c.loads)
        {
            EXPECT_EQ (p.getTranspose(), c.transpose);
            EXPECT_EQ (p.keySnapStart.load(), 40);
        }
        else
        {
            EXPECT_EQ (stateOf (p), before);
        }
    }
}
