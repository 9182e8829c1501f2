// A shortened menu scrolling with the wheel, and what the rows look like in pixels.

#include "MenuTestSupport.h"

#include <map>

using namespace velloran::test;
using Item = DropdownMenu::Item;

namespace
{
std::vector<Item> twentyItems()
{
    std::vector<Item> items;

    for (int id = 1; id <= 20; ++id)
        items.push_back (plainItems ({ id })[0]);

    return items;
}

bool isNear (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

int rowCentreY (const DropdownMenu& menu, int index)
{
    return menu.getLocalPoint (nullptr, itemCentreOnScreen (menu, index)).y;
}

/** The ink of a cell (pixels that stand out from its fill) must form a tick: a mark of some
    size whose top-left and bottom-right corners are empty. An outlined box, the look of a
    missing glyph, has ink in every corner. */
void expectCheckMarkShape (const juce::Image& image, juce::Rectangle<int> cell, juce::Colour fill)
{
    std::vector<juce::Point<int>> ink;

    for (int y = cell.getY() + 2; y < cell.getBottom() - 2; ++y)
        for (int x = cell.getX() + 2; x < cell.getRight() - 2; ++x)
            if (! isNear (image.getPixelAt (x, y), fill, 60))
                ink.push_back ({ x, y });

    ASSERT_FALSE (ink.empty()) << "no mark at all";
    juce::Rectangle<int> extent (ink.front(), ink.front());

    for (auto p : ink)
        extent = extent.getUnion ({ p.x, p.y, 1, 1 });

    EXPECT_GE (extent.getWidth(), 6);
    EXPECT_GE (extent.getHeight(), 6);

    const auto cornerW = extent.getWidth() * 3 / 10, cornerH = extent.getHeight() * 3 / 10;
    const juce::Rectangle<int> topLeft (extent.getX(), extent.getY(), cornerW, cornerH);
    const juce::Rectangle<int> bottomRight (extent.getRight() - cornerW, extent.getBottom() - cornerH, cornerW, cornerH);
    int inCorners = 0;

    for (auto p : ink)
        inCorners += topLeft.contains (p) || bottomRight.contains (p) ? 1 : 0;

    EXPECT_EQ (inCorners, 0) << "ink spans " << extent.toString();
}
} // namespace

class MenuScrolling : public MenuWindowTest {};

TEST_F (MenuScrolling, WheelScrollsAShortenedMenuWithinItsContent)
{
    // Opened near the bottom of a 300 pixel owner: three rows of twenty remain.
    OwnerWindow window ({ 100, 100, 400, 300 }, { 20, 200, 60, 20 });
    const juce::Component::SafePointer<DropdownMenu> menu (window.pressOnElement (twentyItems(), false));
    window.release (window.elementScreenCentre());
    ASSERT_NE (menu, nullptr);
    ASSERT_EQ (menu->getVisibleHeight(), 72);
    ASSERT_EQ (menu->getContentHeight(), 480);
    EXPECT_EQ (menu->getPanel().getBottom(), 300) << "moved up to fit";

    const auto inBox = boxOnScreen (*menu).getCentre();

    struct Step { float deltaY; int offset; };
    const Step steps[] { { -1.0f, 144 }, { -10.0f, 408 }, { 0.5f, 336 }, { 10.0f, 0 }, { -1.0f, 144 } };

    for (const auto& step : steps)
    {
        window.wheel (inBox, step.deltaY);
        EXPECT_EQ (menu->getScrollOffset(), step.offset) << "wheel " << step.deltaY;
    }

    // Scrolled by six rows, the first visible row is the seventh item.
    window.click (itemCentreOnScreen (*menu, 6));
    EXPECT_EQ (window.chosen, std::vector<int> { 7 });
}

TEST_F (MenuScrolling, WheelLeavesAMenuThatFitsAlone)
{
    OwnerWindow window;
    const juce::Component::SafePointer<DropdownMenu> menu (window.openMenu (plainItems ({ 1, 2, 3 })));
    ASSERT_NE (menu, nullptr);

    window.wheel (boxOnScreen (*menu).getCentre(), -1.0f);
    EXPECT_EQ (menu->getScrollOffset(), 0);
}

class MenuPainting : public MenuWindowTest {};

TEST_F (MenuPainting, HoverAndSelectedFillsAndTheCheckMark)
{
    const auto& style = getMenuStyle();
    auto items = plainItems ({ 1, 2 });
    items[1].isSelected = true;

    OwnerWindow window;
    const juce::Component::SafePointer<DropdownMenu> menu (window.openMenu (items));
    ASSERT_NE (menu, nullptr);

    const auto box = menu->getBox();
    const auto m = velloran::test::embeddedMenuStyle();
    const auto fillX = box.getRight() - m.padding - 6;   // inside the row, clear of its text
    const auto checkCell = [&] (int row)
    {
        const auto y = rowCentreY (*menu, row);
        return juce::Rectangle<int> (box.getX() + m.padding, y - m.itemHeight / 2, m.leftPad, m.itemHeight);
    };
    // Pixels of the cell (clear of the fill's rounded corners) that stand out from the fill.
    const auto inkIn = [] (const juce::Image& image, juce::Rectangle<int> cell, juce::Colour fill)
    {
        int count = 0;

        for (int y = cell.getY() + 3; y < cell.getBottom() - 3; ++y)
            for (int x = cell.getX() + 3; x < cell.getRight() - 3; ++x)
                count += isNear (image.getPixelAt (x, y), fill, 60) ? 0 : 1;

        return count;
    };

    struct Case { const char* what; int hovered; juce::Colour row0, row1; };

    const Case cases[] {
        { "nothing hovered",     -1, style.bg,                                style.selectedBg },
        { "plain row hovered",   0,  style.bg.overlaidWith (style.hoverBg),   style.selectedBg },
        { "marked row hovered",  1,  style.bg,                                style.selectedBg.brighter (0.2f) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        menu->setHovered (c.hovered);
        const auto image = menu->createComponentSnapshot (menu->getLocalBounds());

        EXPECT_TRUE (isNear (image.getPixelAt (fillX, rowCentreY (*menu, 0)), c.row0))
            << image.getPixelAt (fillX, rowCentreY (*menu, 0)).toString();
        EXPECT_TRUE (isNear (image.getPixelAt (fillX, rowCentreY (*menu, 1)), c.row1))
            << image.getPixelAt (fillX, rowCentreY (*menu, 1)).toString();

        // A tick on the marked row only: not an empty box, which is how a missing glyph shows.
        expectCheckMarkShape (image, checkCell (1), c.row1);
        EXPECT_EQ (inkIn (image, checkCell (0), c.row0), 0);
    }

    // Outside the box lies only the faint shadow, and its lowest ring is darker than the top.
    const auto image = menu->createComponentSnapshot (menu->getLocalBounds());
    const auto below = image.getPixelAt (box.getCentreX(), box.getBottom() + 1);
    const auto above = image.getPixelAt (box.getCentreX(), box.getY() - 1);
    EXPECT_GT (below.getAlpha(), above.getAlpha());
    EXPECT_LT (below.getAlpha(), 40);
}

// A top-level menu covers its whole owner (to see clicks outside its box), but a hover
// change repaints only the box: a probe in the owner away from the menu sees no paint.
TEST_F (MenuPainting, AHoverChangeRepaintsOnlyTheMenu)
{
    OwnerWindow window;
    const juce::Component::SafePointer<DropdownMenu> menu (window.openMenu (plainItems ({ 1, 2, 3 })));
    ASSERT_NE (menu, nullptr);

    struct Probe final : juce::Component
    {
        int paints = 0;
        void paint (juce::Graphics&) override { ++paints; }
    } probe;

    probe.setInterceptsMouseClicks (false, false);
    window.owner().addAndMakeVisible (probe);
    probe.setBounds (window.owner().getLocalBounds().removeFromBottom (40).removeFromRight (80));
    ASSERT_FALSE (probe.getBounds().intersects (menu->getPanel() + menu->getPosition()));

    // A bare display may expose the new window late, which repaints all of it: count only
    // once the probe has been left alone for a while.
    for (int step = 0, quietSteps = 0, seen = -1; quietSteps < 10 && step < 150; ++step)
    {
        pump (20);
        quietSteps = probe.paints == seen ? quietSteps + 1 : 0;
        seen = probe.paints;
    }

    probe.paints = 0;

    for (const int index : { 0, 1, 2, 1 })
    {
        window.moveTo (itemCentreOnScreen (*menu, index));
        pump (30);
        EXPECT_EQ (menu->getHoveredIndex(), index);
    }

    EXPECT_EQ (probe.paints, 0);

    menu->repaint();   // the probe itself works: a repaint of the whole menu reaches it
    pump (30);
    EXPECT_GT (probe.paints, 0);
    window.owner().removeChildComponent (&probe);
}

// How wide a menu opens, seen in its pixels: never narrower than 100 units, and wide enough
// for its longest row, prefix and submenu chevron included, without being much wider.
TEST_F (MenuPainting, TheBoxFitsItsLongestRow)
{
    const auto& style = getMenuStyle();
    Item longItem;
    longItem.id = 1;
    longItem.text = "A rather long menu item text";
    Item prefixed = longItem;
    prefixed.prefix = "CC";
    auto withSubmenu = itemWithSubmenu (1, plainItems ({ 2 }));
    withSubmenu.text = longItem.text;
    Item longSeparator;
    longSeparator.isSeparator = true;
    longSeparator.text = longItem.text + longItem.text;

    struct Case { const char* what; std::vector<Item> items; float scale; bool minimum; };

    const Case cases[] {
        { "short text: the minimum",       plainItems ({ 1 }),                     1.0f, true },
        { "short text at scale 1.5",       plainItems ({ 1 }),                     1.5f, true },
        { "separators are not measured",   { longSeparator, plainItems ({ 1 })[0] }, 1.0f, true },
        { "long text",                     { longItem },                           1.0f, false },
        { "long text at scale 1.5",        { longItem },                           1.5f, false },
        { "prefix, two spaces, text",      { prefixed },                           1.0f, false },
        { "room for a submenu's chevron",  { withSubmenu },                        1.0f, false },
    };

    std::map<std::string, int> textRight;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        OwnerWindow window ({ 100, 100, 600, 300 });
        const juce::Component::SafePointer<DropdownMenu> menu (window.openMenu (c.items, c.scale));
        ASSERT_NE (menu, nullptr);
        const auto box = menu->getBox();

        if (c.minimum)
        {
            EXPECT_EQ (box.getWidth(), juce::roundToInt (100.0f * c.scale));
            continue;
        }

        // The rightmost ink of the row, and where the row's ink starts from the right.
        const auto image = menu->createComponentSnapshot (menu->getLocalBounds());
        const auto row = c.items.size() - 1;
        const auto y0 = rowCentreY (*menu, (int) row) - juce::roundToInt (6.0f * c.scale);
        std::vector<bool> inkInColumn ((size_t) image.getWidth(), false);

        for (int y = y0; y < y0 + juce::roundToInt (12.0f * c.scale); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                if (! isNear (image.getPixelAt (x, y), style.bg, 60))
                    inkInColumn[(size_t) x] = true;

        int right = box.getRight() - 2;
        while (right > box.getX() && ! inkInColumn[(size_t) right])
            --right;

        if (! c.items[row].subItems.empty())
        {
            // Skip the chevron and the gap before it: the text ends left of the gap.
            while (right > box.getX() && inkInColumn[(size_t) right])
                --right;

            const auto gapEnd = right;

            while (right > box.getX() && ! inkInColumn[(size_t) right])
                --right;

            EXPECT_GE (gapEnd - right, juce::roundToInt (4.0f * c.scale)) << "the chevron touches the text";
        }

        const auto room = box.getRight() - 1 - right;
        EXPECT_GE (room, juce::roundToInt (8.0f * c.scale)) << "the text reaches the box's edge";
        EXPECT_LE (room, juce::roundToInt (30.0f * c.scale)) << "the box is wider than its text needs";
        EXPECT_GT (box.getWidth(), juce::roundToInt (100.0f * c.scale));
        textRight[c.what] = right - box.getX();
    }

    EXPECT_GT (textRight["prefix, two spaces, text"], textRight["long text"]) << "the prefix widens the row";
}
