// Sizes and places of the menu, without a window: placement in the owner, submenu
// placement, rows under the pointer, the safe triangle and wheel scrolling.

#include "MenuTestSupport.h"

#include "JuceCompat.h"
#include "widgets/DropdownMenuGeometry.h"

using namespace velloran;
using Item = DropdownMenu::Item;

namespace
{
// The embedded theme at scale 1: itemHeight 24, separatorHeight 9, padding 4, leftPad 24,
// cornerRadius 6, shadowMargin 8.
DropdownMenu::Metrics themeMetrics (float scale = 1.0f)
{
    return dropdown::scaledMetrics (test::embeddedMenuStyle(), scale);
}

Item separator()
{
    Item item;
    item.isSeparator = true;
    return item;
}
} // namespace

TEST (MenuGeometry, EmbeddedThemeMetrics)
{
    const auto m = themeMetrics();
    EXPECT_EQ (m.itemHeight, 24);
    EXPECT_EQ (m.padding, 4);
    EXPECT_EQ (m.leftPad, 24);
    EXPECT_EQ (m.shadowMargin, 8);

    const auto big = themeMetrics (1.5f);
    EXPECT_EQ (big.itemHeight, 36);
    EXPECT_EQ (big.padding, 6);
    EXPECT_EQ (big.shadowMargin, 12);
}

TEST (MenuGeometry, TopLevelPlacementTable)
{
    struct Case
    {
        const char* what;
        juce::Point<int> position;   // in the owner
        int contentW, contentH;
        float scale;
        juce::Rectangle<int> panel;
        int visibleHeight;
    };

    const auto m = themeMetrics();
    const auto twoRows = 2 * m.itemHeight, twentyRows = 20 * m.itemHeight;

    const Case cases[] {
        { "two items: W + 16 by 2 * 24 + 8 + 16",   { 50, 50 },   120, twoRows,    1.0f, { 42, 44, 136, 72 }, 48 },
        { "right edge: the panel ends at the edge",  { 380, 50 },  120, twoRows,    1.0f, { 264, 44, 136, 72 }, 48 },
        { "left of the owner: kept at 0",            { -20, 50 },  120, twoRows,    1.0f, { 0, 44, 136, 72 }, 48 },
        { "bottom: shortened, room for the thumb",   { 50, 200 },  120, twentyRows, 1.0f, { 42, 194, 144, 106 }, 82 },
        { "bottom: three rows at least, moved up",   { 50, 260 },  120, twentyRows, 1.0f, { 42, 204, 144, 96 }, 72 },
        { "bottom: a short list only moves up",      { 50, 280 },  120, twoRows,    1.0f, { 42, 228, 136, 72 }, 48 },
        { "bottom right: the thumb stays inside",    { 390, 260 }, 120, twentyRows, 1.0f, { 256, 204, 144, 96 }, 72 },
        { "empty list: padding only",                { 50, 50 },   100, 0,          1.0f, { 42, 44, 116, 24 }, 0 },
        { "scale 1.5: every size grows",             { 50, 50 },   180, 72,         1.5f, { 38, 41, 204, 108 }, 72 },
    };

    for (const auto& c : cases)
    {
        const auto placement = dropdown::placeTopLevel (c.position, c.contentW, c.contentH, { 0, 0, 400, 300 },
                                                        themeMetrics (c.scale), c.scale);
        EXPECT_EQ (placement.panel, c.panel) << c.what << ": " << placement.panel.toString();
        EXPECT_EQ (placement.visibleHeight, c.visibleHeight) << c.what;
    }
}

TEST (MenuGeometry, SubmenuPlacementTable)
{
    struct Case { const char* what; juce::Point<int> position; juce::Rectangle<int> bounds; };

    const Case cases[] {
        { "room enough",                      { 200, 50 },  { 192, 44, 116, 72 } },
        { "pulled left inside the top level", { 350, 50 },  { 284, 44, 116, 72 } },
        { "moved up from the bottom",         { 200, 280 }, { 192, 228, 116, 72 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (dropdown::placeSubmenu (c.position, 100, 48, { 0, 0, 400, 300 }, themeMetrics(), 1.0f), c.bounds)
            << c.what;

    EXPECT_FALSE (dropdown::submenuOpensLeft (400, 300, 100));
    EXPECT_TRUE (dropdown::submenuOpensLeft (400, 301, 100));
}

TEST (MenuGeometry, ItemUnderThePointerTable)
{
    // Item 0, a separator, items 2 and 3, in a box at (10, 10) with room for them all,
    // then scrolled by 33 pixels in a viewport of two rows.
    const std::vector<Item> items { test::plainItems ({ 10 })[0], separator(), test::plainItems ({ 12 })[0],
                                    test::plainItems ({ 13 })[0] };
    const auto m = themeMetrics();
    const juce::Rectangle<int> box (10, 10, 120, 81 + 8);
    const juce::Rectangle<int> fullView (10, 14, 120, 81);
    const juce::Rectangle<int> scrolledView (10, 14, 120, 48);

    struct Case { const char* what; juce::Point<int> point; juce::Rectangle<int> view; int scroll; int index; };

    const Case cases[] {
        { "first row",                  { 60, 20 },  fullView,     0,  0 },
        { "separator",                  { 60, 42 },  fullView,     0,  -1 },
        { "after the separator",        { 60, 52 },  fullView,     0,  2 },
        { "last row",                   { 60, 76 },  fullView,     0,  3 },
        { "left padding",               { 12, 20 },  fullView,     0,  -1 },
        { "right padding",              { 127, 20 }, fullView,     0,  -1 },
        { "below the rows",             { 60, 97 },  fullView,     0,  -1 },
        { "scrolled out of view",       { 60, 0 },   scrolledView, 33, -1 },
        { "scrolled to the top",        { 60, 20 },  scrolledView, 33, 2 },
        { "scrolled, second row",       { 60, 50 },  scrolledView, 33, 3 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (dropdown::itemIndexAt (items, c.point, box, c.view, c.scroll, m), c.index) << c.what;

    EXPECT_EQ (dropdown::contentHeight (items, m), 24 + 9 + 24 + 24);
}

TEST (MenuGeometry, SafeTriangleTable)
{
    struct Case { const char* what; juce::Point<int> apex; int edgeX; juce::Point<int> point; bool inside; };

    const Case cases[] {
        { "on the way",            { 0, 50 },   100, { 50, 50 },  true },
        { "inside near the top",   { 0, 50 },   100, { 50, 30 },  true },
        { "above the upper side",  { 0, 50 },   100, { 50, 20 },  false },
        { "on the lower side",     { 0, 50 },   100, { 50, 75 },  true },
        { "at a corner",           { 0, 50 },   100, { 100, 0 },  true },
        { "at the apex",           { 0, 50 },   100, { 0, 50 },   true },
        { "behind the apex",       { 0, 50 },   100, { -1, 50 },  false },
        { "past the edge",         { 0, 50 },   100, { 101, 50 }, false },
        { "leftwards, on the way", { 200, 50 }, 100, { 150, 50 }, true },
        { "leftwards, above",      { 200, 50 }, 100, { 150, 20 }, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (dropdown::isInSafeTriangle (c.apex, { c.edgeX, 0 }, { c.edgeX, 100 }, c.point), c.inside) << c.what;
}

TEST (MenuGeometry, WheelScrollingClampsTable)
{
    struct Case { const char* what; int offset; float deltaY; int result; };

    // 20 rows of 24 in a viewport of three: the offset runs from 0 to 408.
    const Case cases[] {
        { "one notch down: six rows",  0,   -1.0f,  144 },
        { "far down: the last row",    300, -10.0f, 408 },
        { "far up: the first row",     100, 1.0f,   0 },
        { "a small step",              0,   -0.1f,  14 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (dropdown::scrolledOffset (c.offset, c.deltaY, 24, 480, 72), c.result) << c.what;
}
