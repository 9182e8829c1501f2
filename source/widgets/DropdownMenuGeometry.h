#pragma once

#include "layout/MenuStyle.h"
#include "widgets/DropdownMenu.h"

#include <vector>

// The sizes and places of a `DropdownMenu`, as pure functions so that they can be checked
// without a window. Positions are in pixels at the menu's scale.
namespace velloran::dropdown
{
/** The style's sizes × scale, rounded. */
DropdownMenu::Metrics scaledMetrics (const MenuStyle&, float scale);

/** The regular menu typeface at menuSize × scale (the default typeface if none was loaded). */
juce::Font itemFont (const MenuStyle&, float scale);

/** "prefix  text", or the text alone when there is no prefix. */
juce::String displayText (const DropdownMenu::Item&);

/** The widest row any non-separator item needs (text, 16 × scale, the left pad and, for
    an item with a submenu, 12 × scale for its chevron), but at least 100 × scale. */
int contentWidth (const std::vector<DropdownMenu::Item>&, const juce::Font&, int leftPad, float scale);

/** Separators take separatorHeight, every other item itemHeight. */
int contentHeight (const std::vector<DropdownMenu::Item>&, const DropdownMenu::Metrics&);

/** Distance from the top of the first row to the top of row `index`. */
int rowOffset (const std::vector<DropdownMenu::Item>&, int index, const DropdownMenu::Metrics&);

/** Where a menu lies in the component that holds it: its panel (box plus shadow margin)
    and the height of its item viewport. */
struct Placement
{
    juce::Rectangle<int> panel;
    int visibleHeight = 0;
};

/** A top-level menu opening at `position` (the owner's coordinates) with content W × H in
    an owner of `ownerSize`: its box starts 2 × scale below the position, moves left to end
    at the owner's right edge, and near the bottom is shortened (to no less than three
    rows, widened for the scroll bar) and then moved up. */
Placement placeTopLevel (juce::Point<int> position, int contentW, int contentH, juce::Rectangle<int> ownerSize,
                         const DropdownMenu::Metrics&, float scale);

/** Where a top-level menu with content height H should open, at or above `wantedY`, to
    fit whole inside an owner `ownerHeight` high: a long menu opened low in the window moves
    up instead of being shortened. Its panel never starts above the owner's top, so a menu
    taller than the owner opens there and is shortened by placeTopLevel. */
int openingYThatFits (int wantedY, int contentH, int ownerHeight, const DropdownMenu::Metrics&, float scale);

/** A submenu opening at `position` (the top-level menu's coordinates): never shortened,
    kept within the top-level menu's area. Returns the submenu component's bounds. */
juce::Rectangle<int> placeSubmenu (juce::Point<int> position, int contentW, int contentH,
                                   juce::Rectangle<int> topLevelSize, const DropdownMenu::Metrics&, float scale);

/** True when a submenu W′ wide anchored at `anchorScreenX` would pass the top-level menu's
    right edge (screen x), so that it has to open on the left of its parent. */
bool submenuOpensLeft (int topLevelRightOnScreen, int anchorScreenX, int submenuContentWidth);

/** The item whose row, inside `viewport`, lies under `position`, or −1. Rows span the box
    less its padding and start at the viewport's top less the scroll offset. */
int itemIndexAt (const std::vector<DropdownMenu::Item>&, juce::Point<int> position, juce::Rectangle<int> box,
                 juce::Rectangle<int> viewport, int scrollOffset, const DropdownMenu::Metrics&);

/** Inside (edges included) the triangle from `apex` to the two ends of a submenu's edge. */
bool isInSafeTriangle (juce::Point<int> apex, juce::Point<int> edgeTop, juce::Point<int> edgeBottom,
                       juce::Point<int> point);

/** The scroll offset after the wheel moved by `wheelDeltaY`, kept within the content. */
int scrolledOffset (int scrollOffset, float wheelDeltaY, int itemHeight, int contentH, int visibleH);

/** The scroll thumb of a shortened menu, along the right side of its box. */
juce::Rectangle<float> scrollThumb (juce::Rectangle<int> box, juce::Rectangle<int> viewport, int scrollOffset,
                                    int contentH, float scale);
} // namespace velloran::dropdown
