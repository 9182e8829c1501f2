#include "layout/SvgFilmstrip.h"

#include "XmlText.h"
#include "layout/SvgFrameIndex.h"

#include <limits>

namespace velloran
{
namespace
{
    void makeStandAlone (juce::XmlElement& frame);
} // namespace

struct SvgFrame::Source
{
    std::string text;                           // a nested frame's markup, until read
    std::unique_ptr<juce::XmlElement> markup;   // until converted
    std::unique_ptr<juce::Drawable> drawing;

    const juce::Drawable& converted()
    {
        if (drawing != nullptr)
            return *drawing;

        if (markup == nullptr && ! text.empty())
        {
            // Read like any text from outside (see ResourceCache::loadSvgFrames).
            markup = parseXmlText (text.data(), (int) juce::jmin (text.size(), (size_t) std::numeric_limits<int>::max()));
            text = {};

            if (markup != nullptr)
                makeStandAlone (*markup);
            else
                juce::Logger::outputDebugString ("FigmaRenderer: failed to parse an SVG frame");
        }

        if (markup != nullptr)
        {
            removeDanglingPathCommands (*markup);
            drawing = juce::Drawable::createFromSVG (*markup);
            markup.reset();
        }

        // An <svg> element always converts; this keeps damaged markup from ever being null.
        if (drawing == nullptr)
            drawing = std::make_unique<juce::DrawableComposite>();

        return *drawing;
    }
};

SvgFrame::SvgFrame (std::unique_ptr<juce::XmlElement> document)
    : SvgFrame (std::make_shared<Source>())
{
    jassert (document != nullptr && document->hasTagNameIgnoringNamespace ("svg"));
    source->markup = std::move (document);
}

SvgFrame::SvgFrame (std::string_view nestedFrameText)
    : SvgFrame (std::make_shared<Source>())
{
    source->text = std::string (nestedFrameText);
}

SvgFrame::SvgFrame (std::shared_ptr<Source> sourceToShare)
    : source (std::move (sourceToShare))
{
}

std::unique_ptr<juce::Drawable> SvgFrame::createCopy() const
{
    return std::unique_ptr<juce::Drawable> (new SvgFrame (source));
}

juce::Rectangle<float> SvgFrame::getDrawableBounds() const
{
    return source->converted().getDrawableBounds();
}

juce::Path SvgFrame::getOutlineAsPath() const
{
    return source->converted().getOutlineAsPath();
}

void SvgFrame::paint (juce::Graphics& g)
{
    // This frame has no transform, origin or clip of its own, so drawing through it is
    // drawing the converted document (a transparency layer, when asked for, is made
    // before this is called).
    source->converted().draw (g, 1.0f);
}

bool SvgFrame::isConverted() const
{
    return source->drawing != nullptr;
}

namespace
{
    /** Turns a nested frame, taken out of its strip, into a stand-alone document: the
        frame's size, viewBox and fill with its own drawing (its own defs included). Its x
        and y are left out, so the frame draws at the origin. */
    void makeStandAlone (juce::XmlElement& frame)
    {
        const auto width = frame.getStringAttribute ("width", "0");
        const auto height = frame.getStringAttribute ("height", "0");
        const auto viewBox = frame.getStringAttribute ("viewBox");
        const auto fill = frame.getStringAttribute ("fill");

        frame.removeAllAttributes();
        frame.setAttribute ("xmlns", "http://www.w3.org/2000/svg");
        frame.setAttribute ("width", width);
        frame.setAttribute ("height", height);

        if (viewBox.isNotEmpty())
            frame.setAttribute ("viewBox", viewBox);

        if (fill.isNotEmpty())
            frame.setAttribute ("fill", fill);
    }
} // namespace

DrawableFrames splitSvgFilmstrip (std::unique_ptr<juce::XmlElement> document, int numFrames)
{
    DrawableFrames frames;

    if (document == nullptr)
        return frames;

    std::vector<juce::XmlElement*> nestedFrames;

    for (auto* child : document->getChildIterator())
        if (child->hasTagName ("svg"))
            nestedFrames.push_back (child);

    if ((int) nestedFrames.size() < numFrames)
    {
        // A plain drawing: the painter shows its frame k by shifting it up k heights.
        if (document->hasTagNameIgnoringNamespace ("svg"))
            frames.push_back (std::make_unique<SvgFrame> (std::move (document)));

        return frames;
    }

    for (int k = 0; k < numFrames; ++k)
    {
        auto* frame = nestedFrames[(size_t) k];
        document->removeChildElement (frame, false);
        makeStandAlone (*frame);
        frames.push_back (std::make_unique<SvgFrame> (std::unique_ptr<juce::XmlElement> (frame)));
    }

    return frames;
}

std::optional<DrawableFrames> splitSvgFilmstripText (std::string_view text, int numFrames)
{
    if (numFrames < 1)
        return std::nullopt;

    const auto nested = findNestedSvgFrames (text);

    if (! nested || (int) nested->size() < numFrames)
        return std::nullopt;

    DrawableFrames frames;

    for (int k = 0; k < numFrames; ++k)
    {
        const auto range = (*nested)[(size_t) k];
        frames.push_back (std::make_unique<SvgFrame> (text.substr (range.start, range.end - range.start)));
    }

    return frames;
}

void removeDanglingPathCommands (juce::XmlElement& document)
{
    if (document.hasAttribute ("d"))
    {
        const auto path = document.getStringAttribute ("d");
        // Everything up to the last number, or a close command (the one needing none).
        const auto end = path.trimCharactersAtEnd (" \t\r\n,+-.eEMmLlHhVvCcSsQqTtAa");

        if (end.length() != path.length())
            document.setAttribute ("d", end);
    }

    for (auto* child : document.getChildIterator())
        removeDanglingPathCommands (*child);
}

DrawableFrames copyFrames (const DrawableFrames& frames)
{
    DrawableFrames copies;
    copies.reserve (frames.size());

    for (auto& frame : frames)
        copies.push_back (frame->createCopy());

    return copies;
}
} // namespace velloran
