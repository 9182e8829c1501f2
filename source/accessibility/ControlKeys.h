#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velloran::controlkeys
{
/** True for a key without Ctrl, Alt or Command: the only kind a control of the window
    takes, so that the host's own shortcuts (which all carry one of them) reach the host
    even while a control has the focus. Shift is allowed; Shift-Tab is still navigation. */
inline bool isPlain (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    return ! (mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown());
}

/** Space or Return without modifiers: press, toggle or choose. */
inline bool isActivation (const juce::KeyPress& key)
{
    return isPlain (key) && ! key.getModifiers().isShiftDown()
        && (key.isKeyCode (juce::KeyPress::spaceKey) || key.isKeyCode (juce::KeyPress::returnKey));
}

/** +1 for Up and Right, −1 for Down and Left (without modifiers), else 0. */
inline int arrowDirection (const juce::KeyPress& key)
{
    if (! isPlain (key) || key.getModifiers().isShiftDown())
        return 0;

    const auto code = key.getKeyCode();

    if (code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey)
        return 1;

    if (code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey)
        return -1;

    return 0;
}

/** +1 for Page Up, −1 for Page Down (without modifiers), else 0. */
inline int pageDirection (const juce::KeyPress& key)
{
    if (! isPlain (key) || key.getModifiers().isShiftDown())
        return 0;

    if (key.isKeyCode (juce::KeyPress::pageUpKey))
        return 1;

    if (key.isKeyCode (juce::KeyPress::pageDownKey))
        return -1;

    return 0;
}

/** Shift-F10, the usual keyboard way to a control's context menu. */
inline bool isContextMenu (const juce::KeyPress& key)
{
    return key.getKeyCode() == juce::KeyPress::F10Key && key.getModifiers().isShiftDown()
        && ! key.getModifiers().isCtrlDown() && ! key.getModifiers().isAltDown();
}
} // namespace velloran::controlkeys
