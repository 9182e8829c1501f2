// How a DropdownMenu looks: a soft layered shadow, the rounded box, its rows (separators,
// hover and selected fills, the check mark of the current choice, the chevron of a
// submenu) and, when the menu had to be shortened, a scroll thumb.

#include "widgets/DropdownMenu.h"

#include "widgets/DropdownMenuGeometry.h"

namespace
{
/** The tick of the current choice, centred in `area`. Drawn as a path: the embedded fonts
    have no check-mark glyph, and a missing glyph draws as an empty box. */
void paintCheckMark (juce::Graphics& g, juce::Rectangle<float> area, float scale)
{
    const auto size = juce::jmin (area.getWidth(), area.getHeight()) * 0.4f;
    const auto mark = juce::Rectangle<float> (size, size).withCentre (area.getCentre());

    juce::Path tick;
    tick.startNewSubPath (mark.getX(), mark.getY() + 0.55f * size);
    tick.lineTo (mark.getX() + 0.38f * size, mark.getBottom());
    tick.lineTo (mark.getRight(), mark.getY());
    g.strokePath (tick, juce::PathStrokeType (1.6f * scale, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace

void DropdownMenu::paint (juce::Graphics& g)
{
    const auto box = getBox();

    paintShadowAndBox (g, box);
    paintRows (g, box);

    if (visibleHeight < contentHeight)
        paintScrollThumb (g, box);
}

void DropdownMenu::paintShadowAndBox (juce::Graphics& g, juce::Rectangle<int> box) const
{
    const auto& style = getMenuStyle();
    const auto margin = metrics.shadowMargin;
    const auto radius = (float) metrics.cornerRadius;

    // Rings growing outwards and fading, each one pixel lower: a soft shadow falling down.
    for (int n = margin; n >= 1; --n)
    {
        const auto fade = 1.0f - (float) n / (float) margin;
        g.setColour (juce::Colours::black.withAlpha (0.04f * fade * fade));
        g.fillRoundedRectangle ((float) (box.getX() - n), (float) (box.getY() - n + 1),
                                (float) std::max (0, box.getWidth() + 2 * n), (float) std::max (0, box.getHeight() + 2 * n),
                                radius + (float) n);
    }

    g.setColour (style.bg);
    g.fillRoundedRectangle (box.toFloat(), radius);
    g.setColour (style.border);
    g.drawRoundedRectangle ((float) box.getX() + 0.5f, (float) box.getY() + 0.5f,
                            (float) box.getWidth() - 1.0f, (float) box.getHeight() - 1.0f, radius, 1.0f);
}

void DropdownMenu::paintRows (juce::Graphics& g, juce::Rectangle<int> box) const
{
    const auto& style = getMenuStyle();
    const auto font = velloran::dropdown::itemFont (style, scale);
    const auto view = viewport();
    const auto fillCorner = 4.0f * scale;

    juce::Graphics::ScopedSaveState clipState (g);
    g.setFont (font);
    g.reduceClipRegion (view);

    auto top = view.getY() - scrollOffset;

    for (size_t i = 0; i < items.size(); ++i)
    {
        const auto& item = items[i];
        const auto rowHeight = item.isSeparator ? metrics.separatorHeight : metrics.itemHeight;
        const auto y = top;
        top += rowHeight;

        if (y + rowHeight <= view.getY() || y >= view.getBottom())
            continue;   // scrolled out of sight

        if (item.isSeparator)
        {
            g.setColour (style.border);
            g.fillRect (box.getX() + juce::roundToInt (4.0f * scale), y + metrics.separatorHeight / 2,
                        box.getWidth() - juce::roundToInt (8.0f * scale), 1);
            continue;
        }

        const juce::Rectangle<int> row (box.getX() + metrics.padding, y, box.getWidth() - 2 * metrics.padding,
                                        metrics.itemHeight);
        const auto marked = item.isSelected && item.subItems.empty();
        const auto lit = (int) i == hoveredIndex && item.isEnabled;
        auto textColour = item.isEnabled ? style.text : style.disabledText;

        if (lit || marked)
        {
            const auto fill = lit ? (marked ? style.selectedBg.brighter (0.2f) : style.hoverBg) : style.selectedBg;
            g.setColour (fill);
            g.fillRoundedRectangle (row.toFloat(), fillCorner);
            textColour = marked ? style.selectedText : style.text;
        }

        g.setColour (textColour);

        if (marked)
            paintCheckMark (g, juce::Rectangle<int> (row.getX(), y, metrics.leftPad, metrics.itemHeight).toFloat(), scale);

        if (! item.subItems.empty())
        {
            const auto ascent = font.getAscent();
            const auto x0 = (float) (row.getRight() - juce::roundToInt (12.0f * scale));
            const auto yc = (float) (y + metrics.itemHeight / 2);

            juce::Path chevron;
            chevron.startNewSubPath (x0, yc - 0.25f * ascent);
            chevron.lineTo (x0 + 0.3f * ascent, yc);
            chevron.lineTo (x0, yc + 0.25f * ascent);
            g.strokePath (chevron, juce::PathStrokeType (1.5f));
        }

        const auto textWidth = std::max (0, row.getWidth() - metrics.leftPad - juce::roundToInt (8.0f * scale));
        g.drawText (velloran::dropdown::displayText (item), row.getX() + metrics.leftPad, y, textWidth,
                    metrics.itemHeight, juce::Justification::centredLeft, false);
    }
}

void DropdownMenu::paintScrollThumb (juce::Graphics& g, juce::Rectangle<int> box) const
{
    const auto thumb = velloran::dropdown::scrollThumb (box, viewport(), scrollOffset, contentHeight, scale);
    g.setColour (juce::Colours::black.withAlpha (0.2f));
    g.fillRoundedRectangle (thumb, 3.0f * scale);
}
