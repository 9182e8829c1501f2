#include "widgets/DropdownMenuGeometry.h"

#include "JuceCompat.h"

#include <algorithm>

namespace velloran::dropdown
{
namespace
{
    int panelHeightFor (int visibleHeight, const DropdownMenu::Metrics& m)
    {
        return visibleHeight + 2 * m.shadowMargin + 2 * m.padding;
    }

    // The box starts this far below the point the menu was opened at.
    int boxGap (float scale) { return juce::roundToInt (2.0f * scale); }
} // namespace

DropdownMenu::Metrics scaledMetrics (const MenuStyle& style, float scale)
{
    const auto scaled = [scale] (int value) { return juce::roundToInt ((float) value * scale); };

    DropdownMenu::Metrics m;
    m.itemHeight = scaled (style.itemHeight);
    m.separatorHeight = scaled (style.separatorHeight);
    m.padding = scaled (style.padding);
    m.leftPad = scaled (style.leftPad);
    m.cornerRadius = scaled (style.cornerRadius);
    m.shadowMargin = scaled (style.shadowMargin);
    return m;
}

juce::Font itemFont (const MenuStyle& style, float scale)
{
    const auto height = style.menuSize * scale;
    return style.typeface != nullptr ? compat::makeFont (style.typeface, height) : compat::makeFont (height);
}

juce::String displayText (const DropdownMenu::Item& item)
{
    return item.prefix.isNotEmpty() ? item.prefix + "  " + item.text : item.text;
}

int contentWidth (const std::vector<DropdownMenu::Item>& items, const juce::Font& font, int leftPad, float scale)
{
    auto widest = juce::roundToInt (100.0f * scale);

    for (const auto& item : items)
    {
        if (item.isSeparator)
            continue;

        auto width = juce::roundToInt (compat::stringWidth (font, displayText (item)))
                   + juce::roundToInt (16.0f * scale) + leftPad;

        if (! item.subItems.empty())
            width += juce::roundToInt (12.0f * scale);   // room for the chevron

        widest = std::max (widest, width);
    }

    return widest;
}

int contentHeight (const std::vector<DropdownMenu::Item>& items, const DropdownMenu::Metrics& m)
{
    return rowOffset (items, (int) items.size(), m);
}

int rowOffset (const std::vector<DropdownMenu::Item>& items, int index, const DropdownMenu::Metrics& m)
{
    int offset = 0;

    for (int i = 0; i < std::min (index, (int) items.size()); ++i)
        offset += items[(size_t) i].isSeparator ? m.separatorHeight : m.itemHeight;

    return offset;
}

Placement placeTopLevel (juce::Point<int> position, int contentW, int contentH, juce::Rectangle<int> ownerSize,
                         const DropdownMenu::Metrics& m, float scale)
{
    const auto ownerW = ownerSize.getWidth();
    const auto ownerH = ownerSize.getHeight();

    auto visible = contentH;
    auto panelW = contentW + 2 * m.shadowMargin;
    auto panelH = panelHeightFor (visible, m);
    auto y = position.y - m.shadowMargin + boxGap (scale);

    if (y + panelH > ownerH)
    {
        // Too tall below the point: keep at least three rows and let the rest scroll.
        const auto room = ownerH - y - 2 * m.shadowMargin - 2 * m.padding;
        const auto shortened = std::max (room, 3 * m.itemHeight);

        if (shortened < visible)
        {
            visible = shortened;
            panelH = panelHeightFor (visible, m);

            if (visible < contentH)
                panelW += juce::roundToInt (8.0f * scale);   // room for the scroll thumb
        }

        if (y + panelH > ownerH)
            y = ownerH - panelH;
    }

    // Pulled back after any widening for the scroll thumb, so that a shortened menu near
    // the right edge still ends at the owner's edge instead of losing its thumb beyond it.
    auto x = position.x - m.shadowMargin;

    if (x + panelW > ownerW)
        x = ownerW - panelW;

    return { { std::max (0, x), std::max (0, y), panelW, panelH }, visible };
}

int openingYThatFits (int wantedY, int contentH, int ownerHeight, const DropdownMenu::Metrics& m, float scale)
{
    // The inverse of placeTopLevel's vertical rule: the panel starts at y − margin + gap.
    const auto highest = m.shadowMargin - boxGap (scale);
    const auto lowestThatFits = ownerHeight - panelHeightFor (contentH, m) + m.shadowMargin - boxGap (scale);
    return std::max (highest, std::min (wantedY, lowestThatFits));
}

juce::Rectangle<int> placeSubmenu (juce::Point<int> position, int contentW, int contentH,
                                   juce::Rectangle<int> topLevelSize, const DropdownMenu::Metrics& m, float scale)
{
    const auto panelW = contentW + 2 * m.shadowMargin;
    const auto panelH = panelHeightFor (contentH, m);

    auto x = position.x - m.shadowMargin;

    if (x + panelW > topLevelSize.getWidth())
        x = topLevelSize.getWidth() - panelW;

    auto y = position.y - m.shadowMargin + boxGap (scale);

    if (y + panelH > topLevelSize.getHeight())
        y = topLevelSize.getHeight() - panelH;

    return { std::max (0, x), std::max (0, y), panelW, panelH };
}

bool submenuOpensLeft (int topLevelRightOnScreen, int anchorScreenX, int submenuContentWidth)
{
    return topLevelRightOnScreen < anchorScreenX + submenuContentWidth;
}

int itemIndexAt (const std::vector<DropdownMenu::Item>& items, juce::Point<int> position, juce::Rectangle<int> box,
                 juce::Rectangle<int> viewport, int scrollOffset, const DropdownMenu::Metrics& m)
{
    auto top = viewport.getY() - scrollOffset;

    for (size_t i = 0; i < items.size(); ++i)
    {
        if (items[i].isSeparator)
        {
            top += m.separatorHeight;
            continue;
        }

        const juce::Rectangle<int> row (box.getX() + m.padding, top, box.getWidth() - 2 * m.padding, m.itemHeight);
        const auto rowIsInView = row.getY() < viewport.getBottom() && row.getBottom() > viewport.getY();

        if (rowIsInView && row.contains (position))
            return (int) i;

        top += m.itemHeight;
    }

    return -1;
}

bool isInSafeTriangle (juce::Point<int> apex, juce::Point<int> edgeTop, juce::Point<int> edgeBottom,
                       juce::Point<int> point)
{
    const auto cross = [] (juce::Point<int> from, juce::Point<int> to, juce::Point<int> p)
    {
        return (juce::int64) (to.x - from.x) * (p.y - from.y) - (juce::int64) (to.y - from.y) * (p.x - from.x);
    };

    const auto a = cross (apex, edgeTop, point);
    const auto b = cross (edgeTop, edgeBottom, point);
    const auto c = cross (edgeBottom, apex, point);

    return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
}

int scrolledOffset (int scrollOffset, float wheelDeltaY, int itemHeight, int contentH, int visibleH)
{
    const auto moved = scrollOffset - juce::roundToInt ((float) itemHeight * 6.0f * wheelDeltaY);
    return juce::jlimit (0, std::max (0, contentH - visibleH), moved);
}

juce::Rectangle<float> scrollThumb (juce::Rectangle<int> box, juce::Rectangle<int> viewport, int scrollOffset,
                                    int contentH, float scale)
{
    const auto visibleH = (float) viewport.getHeight();
    const auto thumbH = std::max (visibleH * visibleH / (float) contentH, 20.0f * scale);
    const auto travel = (float) (contentH - viewport.getHeight());
    const auto offset = travel > 0.0f ? (float) scrollOffset / travel * (visibleH - thumbH) : 0.0f;

    return { (float) box.getRight() - 8.0f * scale, (float) viewport.getY() + offset, 6.0f * scale, thumbH };
}
} // namespace velloran::dropdown
