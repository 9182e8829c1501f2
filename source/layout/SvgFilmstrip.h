#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

// The design tool exports a control's states as one SVG document holding a column of
// nested <svg> frames. JUCE's SVG reader would draw them all as one picture, so each frame
// becomes a document of its own.
namespace velloran
{
using DrawableFrames = std::vector<std::unique_ptr<juce::Drawable>>;

/** The first `numFrames` nested frames of a parsed filmstrip document, one drawable each
    (a frame that does not convert adds nothing). A document with fewer nested frames
    than asked for (a plain drawing) gives one drawable of the whole document instead. */
DrawableFrames splitSvgFilmstrip (const juce::XmlElement& document, int numFrames);

/** Drops command letters left without numbers at the very end of every path's "d"
    attribute in the document. They draw nothing, and JUCE 7's path reader runs past the end
    of the text on a trailing "H" or "V"; damaged artwork must not be able to do that. */
void removeDanglingPathCommands (juce::XmlElement& document);

/** Fresh copies of a list of drawables, in order. */
DrawableFrames copyFrames (const DrawableFrames& frames);
} // namespace velloran
