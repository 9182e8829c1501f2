#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

// The pictures of the musician's guide (docs/images/), drawn from the real window on a
// virtual display. Each picture shows one idea: the window is put into a state through the
// processor and the mouse, painted at 1200 pixels wide, cut to the rows that matter, and
// numbered callouts are drawn onto it. The guide refers to the numbers, so a callout's
// number must keep its meaning when the list changes.
namespace velloran::guide
{
/** Width of every picture: the largest window the plug-in opens. */
constexpr int pictureWidth = 1200;

/** One picture: its file name in docs/images/ and how to draw it. */
struct Picture
{
    const char* fileName;
    std::function<juce::Image()> draw;
};

/** Every picture of the guide, in the order the guide first shows them. Adding a picture
    means adding one entry here (see GuidePictures.cpp). */
const std::vector<Picture>& allPictures();
} // namespace velloran::guide
