// The guide's pictures must show the window as it is: each is drawn again from the real
// window and compared with the copy in docs/images/. When the window changes, this fails
// until `bash tools/make-guide-pictures.sh` has drawn them again (and the guide's text has
// been read against them). Redrawn pictures are left in the build folder (guide-pictures/)
// to look at.

#include "GuidePictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace
{
using velloran::guide::allPictures;

const juce::File imagesFolder = juce::File (VELLORAN_DOCS_DIR).getChildFile ("images");

// Text may be drawn a shade differently by another version of the framework or its font
// rasteriser; a pixel counts as changed only when a channel moves by more than this.
constexpr int channelTolerance = 40;
// A callout moved or lost, a control redrawn or re-coloured changes far more pixels than
// this share of the picture (a lost callout alone is about 0.15 % of a full window).
constexpr double changedShareAllowed = 0.0005;

struct Difference
{
    bool sameSize = false;
    int changedPixels = 0;
    juce::Rectangle<int> changedArea;
};

Difference compare (const juce::Image& drawn, const juce::Image& stored)
{
    Difference result;
    result.sameSize = drawn.getBounds() == stored.getBounds();

    if (! result.sameSize)
        return result;

    const juce::Image::BitmapData a (drawn, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b (stored, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < drawn.getHeight(); ++y)
    {
        for (int x = 0; x < drawn.getWidth(); ++x)
        {
            const auto p = a.getPixelColour (x, y);
            const auto q = b.getPixelColour (x, y);
            const int most = std::max ({ std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                         std::abs (p.getBlue() - q.getBlue()), std::abs (p.getAlpha() - q.getAlpha()) });

            if (most > channelTolerance)
            {
                ++result.changedPixels;
                result.changedArea = result.changedArea.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                                                  : result.changedArea.getUnion ({ x, y, 1, 1 });
            }
        }
    }

    return result;
}

void keepForLooking (const juce::Image& image, const char* fileName)
{
    const auto folder = juce::File (VELLORAN_GUIDE_PICTURES_OUT);
    folder.createDirectory();
    const auto file = folder.getChildFile (fileName);
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    ASSERT_TRUE (out.openedOk() && png.writeImageToStream (image, out)) << file.getFullPathName();
}

/** The pictures a Markdown text shows from docs/images/. */
std::set<juce::String> picturesShownBy (const juce::File& markdown)
{
    std::set<juce::String> names;
    const auto text = markdown.loadFileAsString();

    for (int at = text.indexOf ("images/"); at >= 0; at = text.indexOf (at + 1, "images/"))
    {
        const auto rest = text.substring (at + 7);
        const auto name = rest.upToFirstOccurrenceOf (")", false, false).upToFirstOccurrenceOf ("\"", false, false).trim();

        if (name.endsWithIgnoreCase (".png"))
            names.insert (name);
    }

    return names;
}

std::set<juce::String> picturesTheCommandDraws()
{
    std::set<juce::String> names;

    for (const auto& picture : allPictures())
        names.insert (picture.fileName);

    return names;
}

class GuidePicture : public ::testing::TestWithParam<size_t>
{
};
} // namespace

TEST_P (GuidePicture, MatchesWhatTheWindowDraws)
{
    const auto& picture = allPictures()[GetParam()];
    const auto drawn = picture.draw();
    keepForLooking (drawn, picture.fileName);

    EXPECT_EQ (drawn.getWidth(), velloran::guide::pictureWidth);

    const auto file = imagesFolder.getChildFile (picture.fileName);
    const auto stored = juce::ImageFileFormat::loadFrom (file);
    ASSERT_TRUE (stored.isValid()) << file.getFullPathName() << " is missing: run bash tools/make-guide-pictures.sh";

    const auto difference = compare (drawn.convertedToFormat (juce::Image::ARGB), stored.convertedToFormat (juce::Image::ARGB));
    ASSERT_TRUE (difference.sameSize) << picture.fileName << ": the window draws " << drawn.getWidth() << " x "
                                      << drawn.getHeight() << ", the guide has " << stored.getWidth() << " x " << stored.getHeight();

    const auto allowed = (int) (changedShareAllowed * drawn.getWidth() * drawn.getHeight());
    EXPECT_LE (difference.changedPixels, allowed)
        << picture.fileName << " no longer shows the window: " << difference.changedPixels << " pixels changed within "
        << difference.changedArea.toString() << ". Run bash tools/make-guide-pictures.sh and read the guide against the new picture.";
}

INSTANTIATE_TEST_SUITE_P (Guide, GuidePicture, ::testing::Range ((size_t) 0, allPictures().size()),
                          [] (const ::testing::TestParamInfo<size_t>& info) {
                              auto name = juce::String (allPictures()[info.param].fileName).upToLastOccurrenceOf (".", false, false);
                              return name.retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789").toStdString();
                          });

TEST (GuidePictures, EveryPictureShownIsDrawnAndEveryDrawnOneIsKept)
{
    const auto drawn = picturesTheCommandDraws();

    for (const auto& markdown : { juce::File (VELLORAN_DOCS_DIR).getChildFile ("guide.md"), juce::File (VELLORAN_README) })
        for (const auto& name : picturesShownBy (markdown))
            EXPECT_EQ (drawn.count (name), 1u) << markdown.getFileName() << " shows images/" << name
                                               << ", which tools/make-guide-pictures.sh does not draw";

    for (const auto& file : imagesFolder.findChildFiles (juce::File::findFiles, false, "*.png"))
        EXPECT_EQ (drawn.count (file.getFileName()), 1u) << "docs/images/" << file.getFileName()
                                                         << " is not drawn by tools/make-guide-pictures.sh";
}
