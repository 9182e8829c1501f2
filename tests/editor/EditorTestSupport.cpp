#include "EditorTestSupport.h"

#include "JuceCompat.h"

#include <set>

namespace velloran::editortest
{
SettingsFolder::SettingsFolder()
    : previous (juce::SystemStats::getEnvironmentVariable ("VELLORAN_SETTINGS_DIR", {})),
      folder (juce::File::createTempFile ("velloran-editor-settings"))
{
    setenv ("VELLORAN_SETTINGS_DIR", folder.getFullPathName().toRawUTF8(), 1);
}

SettingsFolder::~SettingsFolder()
{
    folder.deleteRecursively();
    setenv ("VELLORAN_SETTINGS_DIR", previous.toRawUTF8(), 1);
}

void pump (int milliseconds)
{
    compat::runMessageLoopFor (milliseconds);
}

void prepare (PluginProcessor& processor)
{
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
}

void processBlock (PluginProcessor& processor, const std::vector<juce::MidiMessage>& events)
{
    juce::AudioBuffer<float> audio (2, 512);
    audio.clear();
    juce::MidiBuffer midi;

    for (const auto& event : events)
        midi.addEvent (event, (int) event.getTimeStamp());

    processor.processBlock (audio, midi);
}

void withEditor (PluginProcessor& processor, const std::function<void (PluginEditor&)>& check)
{
    std::unique_ptr<juce::AudioProcessorEditor> created (processor.createEditor());
    auto* editor = dynamic_cast<PluginEditor*> (created.get());
    ASSERT_NE (editor, nullptr);
    check (*editor);
}

//==============================================================================
EditorOnScreen::EditorOnScreen (int storedWidth)
{
    installQuietXErrorHandler();
    prepare (processor);
    processor.userSettings.windowWidth = storedWidth;
    editor.reset (dynamic_cast<PluginEditor*> (processor.createEditor()));

    editor->setTopLeftPosition (50, 50);
    editor->addToDesktop (0);
    installQuietXErrorHandler();
    editor->setVisible (true);

    for (int i = 0; i < 100 && ! editor->isShowing(); ++i)
        pump (10);

    juce::Desktop::setMousePosition ({ 2, 2 });   // the pointer starts outside the window
    pump (20);
}

EditorOnScreen::~EditorOnScreen()
{
    juce::ModifierKeys::currentModifiers = {};

    if (editor != nullptr)   // a test may have closed the window itself
    {
        closeMenus();
        editor->removeFromDesktop();
        editor.reset();
    }

    pump (20);
}

FigmaElement& EditorOnScreen::element (const char* name) const
{
    auto* found = editor->getRenderer()->findElement (name);

    if (found == nullptr)
        throw std::runtime_error (std::string ("no element ") + name);

    return *found;
}

juce::Slider& EditorOnScreen::slider (const char* name) const
{
    auto* found = editor->getRenderer()->findSlider (name);

    if (found == nullptr)
        throw std::runtime_error (std::string ("no slider ") + name);

    return *found;
}

juce::Point<int> EditorOnScreen::centreOf (const char* name) const
{
    if (auto* s = editor->getRenderer()->findSlider (name))
        return s->getScreenBounds().getCentre();

    return element (name).getScreenBounds().getCentre();
}

void EditorOnScreen::send (juce::Point<int> screen, juce::ModifierKeys mods)
{
    // The window system updates the framework's modifier state before it delivers an event.
    juce::ModifierKeys::currentModifiers = mods;
    editor->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                         editor->getLocalPoint (nullptr, screen).toFloat(), mods,
                                         juce::MouseInputSource::defaultPressure,
                                         juce::MouseInputSource::defaultOrientation,
                                         juce::Time::currentTimeMillis());
}

void EditorOnScreen::moveTo (juce::Point<int> screen, juce::ModifierKeys held)
{
    juce::Desktop::setMousePosition (screen);
    send (screen, held.withoutMouseButtons());
}

void EditorOnScreen::press (juce::Point<int> screen, juce::ModifierKeys buttonsAndKeys)
{
    moveTo (screen, buttonsAndKeys);
    send (screen, buttonsAndKeys);
}

void EditorOnScreen::dragTo (juce::Point<int> screen, juce::ModifierKeys buttonsAndKeys)
{
    juce::Desktop::setMousePosition (screen);
    send (screen, buttonsAndKeys);
}

void EditorOnScreen::release (juce::Point<int> screen, juce::ModifierKeys keys)
{
    send (screen, keys.withoutMouseButtons());
}

void EditorOnScreen::click (juce::Point<int> screen, juce::ModifierKeys buttonsAndKeys)
{
    press (screen, buttonsAndKeys);
    release (screen, buttonsAndKeys);
}

DropdownMenu* EditorOnScreen::openMenu() const
{
    for (auto* child : editor->getChildren())
        if (auto* menu = dynamic_cast<DropdownMenu*> (child); menu != nullptr && menu->isOpen())
            return menu;

    return nullptr;
}

void EditorOnScreen::closeMenus()
{
    for (auto* child : editor->getChildren())
        if (auto* menu = dynamic_cast<DropdownMenu*> (child))
            menu->dismiss();

    pump (30);   // the framework deletes the dismissed menus
}

//==============================================================================
juce::Image snapshot (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    return image;
}

int countItems (const DropdownMenu& menu)
{
    const auto box = menu.getBox();
    std::set<int> indices;

    for (int y = box.getY(); y < box.getBottom(); ++y)
        if (const int index = menu.itemIndexAt ({ box.getCentreX(), y }); index >= 0)
            indices.insert (index);

    return (int) indices.size();
}
} // namespace velloran::editortest
