// The guide's pictures must show the window as it is: each is drawn again from the real
// window and compared with the copy in docs/images/. When the window changes, this fails
// until `bash tools/make-guide-pictures.sh` has drawn them again (and the guide's text has
// been read against them). Redrawn pictures are left in the build folder (guide-pictures/)
// to look at.

#include "GuidePictures.h"

#include "JuceCompat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

namespace
{
using velloran::guide::allPictures;

const juce::File imagesFolder = juce::File (VELLORAN_DOCS_DIR).getChildFile ("images");

// Pictures are compared in blocks of 4 x 4 pixels, by their average colour: another version
// of the framework may rasterise the text's edges a shade differently, which averages out
// within a block, while a moved, lost or re-coloured control changes whole blocks.
constexpr int blockSize = 4;
constexpr int channelTolerance = 24;   // of the block's average, 0 … 255
// A callout lost or moved changes about 0.2 % of the blocks of a full window; a control
// moved by two pixels, several percent.
constexpr double changedShareAllowed = 0.0005;

struct Difference
{
    bool sameSize = false;
    int changedBlocks = 0;
    int blocks = 0;
    juce::Rectangle<int> changedArea;
};

/** The average colour of each block, four channels per block, row by row. */
std::vector<float> blockAverages (const juce::Image& image)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    const int columns = image.getWidth() / blockSize, rows = image.getHeight() / blockSize;
    std::vector<float> averages ((size_t) (columns * rows * 4), 0.0f);

    for (int y = 0; y < rows * blockSize; ++y)
    {
        for (int x = 0; x < columns * blockSize; ++x)
        {
            const auto colour = pixels.getPixelColour (x, y);
            auto* block = &averages[(size_t) (((y / blockSize) * columns + x / blockSize) * 4)];
            block[0] += colour.getRed();
            block[1] += colour.getGreen();
            block[2] += colour.getBlue();
            block[3] += colour.getAlpha();
        }
    }

    for (auto& sum : averages)
        sum /= (float) (blockSize * blockSize);

    return averages;
}

Difference compare (const juce::Image& drawn, const juce::Image& stored)
{
    Difference result;
    result.sameSize = drawn.getBounds() == stored.getBounds();

    if (! result.sameSize)
        return result;

    const auto a = blockAverages (drawn), b = blockAverages (stored);
    const int columns = drawn.getWidth() / blockSize;
    result.blocks = (int) a.size() / 4;

    for (int block = 0; block < result.blocks; ++block)
    {
        float most = 0.0f;

        for (int channel = 0; channel < 4; ++channel)
            most = std::max (most, std::abs (a[(size_t) (block * 4 + channel)] - b[(size_t) (block * 4 + channel)]));

        if (most > (float) channelTolerance)
        {
            ++result.changedBlocks;
            const juce::Rectangle<int> area ((block % columns) * blockSize, (block / columns) * blockSize, blockSize, blockSize);
            result.changedArea = result.changedArea.isEmpty() ? area : result.changedArea.getUnion (area);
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
    if constexpr (! velloran::compat::drawsTextAsTheShippedJuce)
        GTEST_SKIP() << "the guide's pictures are drawn with the JUCE the releases are built with";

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

    const auto allowed = (int) (changedShareAllowed * difference.blocks);
    EXPECT_LE (difference.changedBlocks, allowed)
        << picture.fileName << " no longer shows the window: " << difference.changedBlocks << " of " << difference.blocks
        << " blocks of " << blockSize << " x " << blockSize << " pixels changed within "
        << difference.changedArea.toString() << ". Run bash tools/make-guide-pictures.sh and read the guide against the new picture.";
}

INSTANTIATE_TEST_SUITE_P (Guide, GuidePicture, ::testing::Range ((size_t) 0, allPictures().size()),
                          [] (const ::testing::TestParamInfo<size_t>& info) {
                              auto name = juce::String (allPictures()[info.param].fileName).upToLastOccurrenceOf (".", false, false);
                              return name.retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789").toStdString();
                          });

/** The app's pictures: screenshots of the running app, which tools/make-app-pictures.sh
    takes (it names each as docs/images/<name>.png). They are not compared pixel by pixel:
    they show the system's own dialogs and fonts. */
std::set<juce::String> picturesOfTheApp()
{
    std::set<juce::String> names;
    const auto script = juce::File (VELLORAN_DOCS_DIR).getSiblingFile ("tools").getChildFile ("make-app-pictures.sh").loadFileAsString();

    for (int at = script.indexOf ("docs/images/"); at >= 0; at = script.indexOf (at + 1, "docs/images/"))
        if (const auto name = script.substring (at + 12).initialSectionContainingOnly ("abcdefghijklmnopqrstuvwxyz0123456789-."); name.endsWith (".png"))
            names.insert (name);

    return names;
}

TEST (GuidePictures, EveryPictureShownIsDrawnAndEveryDrawnOneIsKept)
{
    auto drawn = picturesTheCommandDraws();
    const auto ofTheApp = picturesOfTheApp();
    EXPECT_FALSE (ofTheApp.empty()) << "tools/make-app-pictures.sh names no picture";
    drawn.insert (ofTheApp.begin(), ofTheApp.end());

    for (const auto& markdown : { juce::File (VELLORAN_DOCS_DIR).getChildFile ("guide.md"), juce::File (VELLORAN_README) })
        for (const auto& name : picturesShownBy (markdown))
            EXPECT_EQ (drawn.count (name), 1u) << markdown.getFileName() << " shows images/" << name
                                               << ", which neither tools/make-guide-pictures.sh nor tools/make-app-pictures.sh makes";

    for (const auto& file : imagesFolder.findChildFiles (juce::File::findFiles, false, "*.png"))
        EXPECT_EQ (drawn.count (file.getFileName()), 1u) << "docs/images/" << file.getFileName()
                                                         << " is made by neither tools/make-guide-pictures.sh nor tools/make-app-pictures.sh";
}
