#include "editor/ScaleMenu.h"

namespace velloran::scalemenu
{
namespace
{
// Item ids: one range for the roots, one for the scales.
constexpr int firstRootId = 1;
constexpr int firstScaleId = 101;

ScaleChoice inForce (const KeySet& keys, std::optional<ScaleChoice> chosen)
{
    if (const auto match = matchingScale (keys, chosen))
        return *match;

    return chosen.value_or (ScaleChoice {});
}
} // namespace

std::vector<DropdownMenu::Item> itemsFor (const KeySet& keys, std::optional<ScaleChoice> chosen)
{
    const auto match = matchingScale (keys, chosen);
    std::vector<DropdownMenu::Item> items;

    DropdownMenu::Item roots;
    roots.text = match ? "Root: " + rootName (match->root) : juce::String ("Root");

    for (int root = 0; root < 12; ++root)
    {
        DropdownMenu::Item item;
        item.id = firstRootId + root;
        item.text = rootName (root);
        item.isSelected = match && match->root == root;
        roots.subItems.push_back (item);
    }

    items.push_back (roots);

    DropdownMenu::Item separator;
    separator.isSeparator = true;
    items.push_back (separator);

    for (int scale = 0; scale < numScales; ++scale)
    {
        DropdownMenu::Item item;
        item.id = firstScaleId + scale;
        item.text = scaleName ((Scale) scale);
        item.isSelected = match && match->scale == (Scale) scale;
        items.push_back (item);
    }

    return items;
}

std::optional<ScaleChoice> choiceFor (int itemId, const KeySet& keys, std::optional<ScaleChoice> chosen)
{
    auto choice = inForce (keys, chosen);

    if (itemId >= firstRootId && itemId < firstRootId + 12)
        choice.root = itemId - firstRootId;
    else if (itemId >= firstScaleId && itemId < firstScaleId + numScales)
        choice.scale = (Scale) (itemId - firstScaleId);
    else
        return std::nullopt;

    return choice;
}
} // namespace velloran::scalemenu
