#pragma once

#include <optional>
#include <string_view>
#include <vector>

// Finding a filmstrip's frames in its text, without reading the whole document into
// elements: a window shows one frame of each strip, and reading every frame's markup was
// a sixth of opening the first window (the two wheel strips alone are 800 kB).
namespace velloran
{
/** Where one nested frame's markup lies in the text: from its "<svg" to the end of its
    closing tag. */
struct TextRange
{
    std::size_t start = 0, end = 0;
};

/** The nested <svg> elements directly inside the root <svg> element of `text`, in order,
    found by following the markup's structure (tags, quoted attribute values, comments,
    character data, processing instructions) and checking that every closing tag matches
    its opening one. Nothing when the text is anything else or anything unexpected shows up
    (a document type declaration, text outside the root, a zero byte): the caller then
    reads the whole document as before. */
std::optional<std::vector<TextRange>> findNestedSvgFrames (std::string_view text);
} // namespace velloran
