#pragma once

#include "processor/Scales.h"
#include "widgets/DropdownMenu.h"

#include <optional>
#include <vector>

// The scale menu's items and what choosing each one means, apart from any window, so that
// the marks and the choices can be checked as plain values.
namespace velloran::scalemenu
{
/** "Root" with a submenu of the twelve roots, a separator, then the fourteen scales. The
    root and the scale that the keys form now (see matchingScale) are marked; with keys
    that are no scale nothing is. */
std::vector<DropdownMenu::Item> itemsFor (const KeySet& keys, std::optional<ScaleChoice> chosen);

/** The scale an item of that menu stands for: a root keeps the scale in force and a scale
    keeps the root. With keys that are no scale, the last choice (or C major) supplies the
    other half. Nothing for an id the menu does not have. */
std::optional<ScaleChoice> choiceFor (int itemId, const KeySet& keys, std::optional<ScaleChoice> chosen);
} // namespace velloran::scalemenu
