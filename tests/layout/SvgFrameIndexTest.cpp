// Finding a filmstrip's nested frames in its text: the same frames, drawing the same
// pixels, as reading the whole document, and nothing found (so the whole document is read)
// whenever the text is anything but plain markup.

#include "XmlText.h"
#include "layout/EmbeddedResources.h"
#include "layout/SvgFilmstrip.h"
#include "layout/SvgFrameIndex.h"

#include <gtest/gtest.h>

using namespace velloran;

namespace
{
std::vector<std::string> framesOf (std::string_view text)
{
    std::vector<std::string> pieces;

    if (const auto ranges = findNestedSvgFrames (text))
        for (auto& range : *ranges)
            pieces.emplace_back (text.substr (range.start, range.end - range.start));

    return pieces;
}

juce::Image drawn (const juce::Drawable& frame)
{
    const auto bounds = frame.getDrawableBounds().getSmallestIntegerContainer();
    juce::Image image (juce::Image::ARGB, juce::jmax (1, bounds.getRight() + 1), juce::jmax (1, bounds.getBottom() + 1), true);
    juce::Graphics g (image);
    frame.draw (g, 1.0f);
    return image;
}
} // namespace

TEST (SvgFrameIndex, FindsTheFramesDirectlyInsideTheRoot)
{
    struct Case { const char* what; const char* text; std::vector<std::string> frames; };

    const Case cases[] {
        { "two frames", R"(<svg w="1"><svg y="0"><rect/></svg><svg y="8"><path d="M0 0"/></svg></svg>)",
          { R"(<svg y="0"><rect/></svg>)", R"(<svg y="8"><path d="M0 0"/></svg>)" } },
        { "declaration, comments and white space around",
          "<?xml version=\"1.0\"?>\n<!-- made by hand -->\n<svg>\n  <svg/>\n</svg>\n<!-- end -->\n",
          { "<svg/>" } },
        { "frames deeper down do not count", R"(<svg><g><svg><rect/></svg></g><svg><svg/></svg></svg>)",
          { R"(<svg><svg/></svg>)" } },
        { "markup-like text inside quotes, comments and character data",
          R"(<svg><svg id="a>b" title='</svg>'><!-- <svg> --><![CDATA[</svg>]]><?pi </svg>?></svg></svg>)",
          { R"(<svg id="a>b" title='</svg>'><!-- <svg> --><![CDATA[</svg>]]><?pi </svg>?></svg>)" } },
        { "defs beside the frames", R"(<svg><defs><linearGradient id="g"/></defs><svg/></svg>)", { "<svg/>" } },
        { "a plain drawing", R"(<svg><rect width="4"/></svg>)", {} },
        { "an empty root", R"(<svg/>)", {} },
    };

    for (auto& c : cases)
    {
        ASSERT_TRUE (findNestedSvgFrames (c.text).has_value()) << c.what;
        EXPECT_EQ (framesOf (c.text), c.frames) << c.what;
    }
}

TEST (SvgFrameIndex, FindsNothingInAnythingButPlainMarkup)
{
    struct Case { const char* what; std::string text; };

    const Case cases[] {
        { "another root", "<html><svg/></html>" },
        { "a document type", "<!DOCTYPE svg [<!ENTITY a \"b\">]><svg><svg/></svg>" },
        { "a closing tag that does not match", "<svg><svg><g></svg></g></svg>" },
        { "an unclosed root", "<svg><svg/>" },
        { "an unclosed quote", "<svg><svg id=\"a></svg></svg>" },
        { "an unclosed comment", "<svg><!-- <svg/></svg>" },
        { "text after the root", "<svg><svg/></svg>junk" },
        { "bytes before the root", "\xff\xfe<svg><svg/></svg>" },
        { "a zero byte", std::string ("<svg><svg/></svg>\0", 18) },
        { "nothing", "" },
    };

    for (auto& c : cases)
        EXPECT_FALSE (findNestedSvgFrames (c.text).has_value()) << c.what;
}

TEST (SvgFrameIndex, EmbeddedStripsGiveTheFramesOfReadingTheWholeDocument)
{
    struct Case { const char* file; int frames; };

    const Case cases[] {
        { "modwheel.svg", 128 }, { "pitchwheel.svg", 128 }, { "synth_lead_mode.svg", 6 }, { "auto_walk.svg", 6 },
        { "straight.svg", 6 }, { "speed_32nd.svg", 6 }, { "mw_to_vel.svg", 6 }, { "test_tone.svg", 6 },
        { "transpose.svg", 1 }, { "scale.svg", 3 }, { "pno_key_playable_active_white.svg", 2 },
        { "pno_key_keysnap_inactive_black.svg", 2 },
    };

    for (auto& c : cases)
    {
        const auto bytes = findEmbeddedResource (c.file);
        ASSERT_TRUE (bytes.exists()) << c.file;
        const std::string_view text (static_cast<const char*> (bytes.data), bytes.size);

        auto fromText = splitSvgFilmstripText (text, c.frames);
        ASSERT_TRUE (fromText.has_value()) << c.file;
        auto whole = splitSvgFilmstrip (parseXmlText (text.data(), (int) text.size()), c.frames);
        ASSERT_EQ (fromText->size(), whole.size()) << c.file;

        for (size_t k = 0; k < whole.size(); ++k)
        {
            ASSERT_EQ ((*fromText)[k]->getDrawableBounds(), whole[k]->getDrawableBounds()) << c.file << " frame " << k;

            if (k % 17 != 0 && k + 1 != whole.size())
                continue;   // the pixels of every seventeenth frame and the last

            const auto a = drawn (*(*fromText)[k]), b = drawn (*whole[k]);
            ASSERT_EQ (a.getBounds(), b.getBounds());

            for (int y = 0; y < a.getHeight(); ++y)
                for (int x = 0; x < a.getWidth(); ++x)
                    ASSERT_EQ (a.getPixelAt (x, y), b.getPixelAt (x, y)) << c.file << " frame " << k << " at " << x << ", " << y;
        }
    }

    // Fewer nested frames than asked for (none at all in the keyboard's handle): a plain
    // drawing, read whole by the caller.
    for (auto [file, frames] : { std::pair { "walk_down.svg", 3 }, std::pair { "handle.svg", 1 } })
    {
        const auto bytes = findEmbeddedResource (file);
        EXPECT_FALSE (splitSvgFilmstripText ({ static_cast<const char*> (bytes.data), bytes.size }, frames).has_value()) << file;
    }
}
