#pragma once

#include "support/DesktopTestSupport.h"

#include "editor/PluginEditor.h"
#include "widgets/DropdownMenu.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace velloran::editortest
{
using velloran::test::installQuietXErrorHandler;
using velloran::test::itemCentreOnScreen;
} // namespace velloran::editortest

namespace velloran::editortest
{
/** Points new processors at a fresh settings folder for the test's duration. */
class SettingsFolder
{
public:
    SettingsFolder();
    ~SettingsFolder();

    juce::File file() const { return folder.getChildFile ("settings.xml"); }

private:
    juce::String previous;
    juce::File folder;
};

/** Lets queued messages, timers and X events happen, without a modal loop. */
void pump (int milliseconds = 40);

/** A processor ready to play (48 kHz, 512-sample blocks). */
void prepare (PluginProcessor&);

/** One block of MIDI through the processor; events carry their sample positions. */
void processBlock (PluginProcessor&, const std::vector<juce::MidiMessage>& events);

/** Creates the processor's editor, runs `check` and deletes the editor (the processor
    outlives it, as in a host). */
void withEditor (PluginProcessor&, const std::function<void (PluginEditor&)>& check);

/** A processor and its editor shown on the virtual display at a given stored width, with
    mouse gestures delivered through the window's peer the way the window system delivers
    them, so that hit testing goes through the layout's scale transform. */
class EditorOnScreen
{
public:
    explicit EditorOnScreen (int storedWidth = 800);
    ~EditorOnScreen();

    PluginProcessor processor;
    std::unique_ptr<PluginEditor> editor;

    FigmaElement& element (const char* name) const;
    juce::Slider& slider (const char* name) const;

    /** The centre of an element, or of a slider, on the screen. */
    juce::Point<int> centreOf (const char* name) const;

    void moveTo (juce::Point<int> screen, juce::ModifierKeys held = {});
    void press (juce::Point<int> screen, juce::ModifierKeys buttonsAndKeys = leftButton());
    void dragTo (juce::Point<int> screen, juce::ModifierKeys buttonsAndKeys = leftButton());
    void release (juce::Point<int> screen, juce::ModifierKeys keys = {});
    void click (juce::Point<int> screen, juce::ModifierKeys buttonsAndKeys = leftButton());

    /** The menu open in the window, or null. */
    DropdownMenu* openMenu() const;
    void closeMenus();

    static juce::ModifierKeys leftButton() { return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier); }
    static juce::ModifierKeys rightButton() { return juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier); }

private:
    void send (juce::Point<int> screen, juce::ModifierKeys mods);
};

/** The editor (and whatever is open inside it) painted into an image at its own size. */
juce::Image snapshot (juce::Component&);


/** The number of rows of an open menu that answer to an item. */
int countItems (const DropdownMenu&);
} // namespace velloran::editortest
