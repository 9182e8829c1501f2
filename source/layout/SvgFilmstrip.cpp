#include "layout/SvgFilmstrip.h"

namespace velloran
{
namespace
{
    /** A stand-alone document for one nested frame: the frame's size, viewBox and fill
        with a deep copy of its drawing (its own defs included). Its x and y are left out,
        so the frame draws at the origin. */
    std::unique_ptr<juce::XmlElement> standAloneFrame (const juce::XmlElement& frame)
    {
        auto document = std::make_unique<juce::XmlElement> ("svg");
        document->setAttribute ("xmlns", "http://www.w3.org/2000/svg");
        document->setAttribute ("width", frame.getStringAttribute ("width", "0"));
        document->setAttribute ("height", frame.getStringAttribute ("height", "0"));

        for (auto* key : { "viewBox", "fill" })
        {
            const auto value = frame.getStringAttribute (key);

            if (value.isNotEmpty())
                document->setAttribute (key, value);
        }

        for (auto* child : frame.getChildIterator())
            document->addChildElement (new juce::XmlElement (*child));

        return document;
    }
} // namespace

DrawableFrames splitSvgFilmstrip (const juce::XmlElement& document, int numFrames)
{
    std::vector<const juce::XmlElement*> nestedFrames;

    for (auto* child : document.getChildIterator())
        if (child->hasTagName ("svg"))
            nestedFrames.push_back (child);

    DrawableFrames frames;

    if ((int) nestedFrames.size() < numFrames)
    {
        // A plain drawing: the painter shows its frame k by shifting it up k heights.
        if (auto whole = juce::Drawable::createFromSVG (document))
            frames.push_back (std::move (whole));

        return frames;
    }

    for (int k = 0; k < numFrames; ++k)
        if (auto frame = juce::Drawable::createFromSVG (*standAloneFrame (*nestedFrames[(size_t) k])))
            frames.push_back (std::move (frame));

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
