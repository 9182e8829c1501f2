#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The design tool exports a control's states as one SVG document holding a column of
// nested <svg> frames. JUCE's SVG reader would draw them all as one picture, so each frame
// becomes a document of its own.
namespace velloran
{
using DrawableFrames = std::vector<std::unique_ptr<juce::Drawable>>;

/** One frame of a filmstrip, kept as its own markup and turned into drawables the first
    time anything draws or measures it. A window shows one frame of each control, and a
    wheel strip has 128 or more: converting them all made up a third of opening the first
    window. Copies share the markup and the one conversion, so handing a copy to every
    window costs next to nothing. Drawing it is drawing the converted document; it is for
    the message thread only, like every component. */
class SvgFrame final : public juce::Drawable
{
public:
    /** `document` must be an <svg> element (the one kind of markup that always converts). */
    explicit SvgFrame (std::unique_ptr<juce::XmlElement> document);

    /** The text of a nested <svg> frame, read when the frame is first drawn or measured
        and then made a stand-alone document as splitSvgFilmstrip makes it. */
    explicit SvgFrame (std::string_view nestedFrameText);

    std::unique_ptr<juce::Drawable> createCopy() const override;
    juce::Rectangle<float> getDrawableBounds() const override;
    juce::Path getOutlineAsPath() const override;
    void paint (juce::Graphics&) override;

    /** What every copy of this frame shares: the same pointer means the same drawing. */
    std::shared_ptr<const void> sharedSource() const { return source; }

    /** True once the markup has been converted (tests). */
    bool isConverted() const;

private:
    struct Source;
    explicit SvgFrame (std::shared_ptr<Source>);

    std::shared_ptr<Source> source;

    JUCE_LEAK_DETECTOR (SvgFrame)
};

/** The first `numFrames` nested frames of a parsed filmstrip document, one drawable each.
    A document with fewer nested frames than asked for (a plain drawing) gives one drawable
    of the whole document instead, none when it is not an <svg> document. The frames take
    their markup out of `document`; they are converted when first drawn or measured. */
DrawableFrames splitSvgFilmstrip (std::unique_ptr<juce::XmlElement> document, int numFrames);

/** The same frames as splitSvgFilmstrip, found in the document's text without reading
    it (layout/SvgFrameIndex.h): each frame keeps its own text and reads it when first
    drawn or measured. Nothing when the frames cannot be found that way, or there are
    fewer than `numFrames` (a plain drawing): the document must then be read whole. */
std::optional<DrawableFrames> splitSvgFilmstripText (std::string_view text, int numFrames);

/** Drops command letters left without numbers at the very end of every path's "d"
    attribute in the document. They draw nothing, and JUCE 7's path reader runs past the end
    of the text on a trailing "H" or "V"; damaged artwork must not be able to do that. */
void removeDanglingPathCommands (juce::XmlElement& document);

/** Fresh copies of a list of drawables, in order. */
DrawableFrames copyFrames (const DrawableFrames& frames);
} // namespace velloran
