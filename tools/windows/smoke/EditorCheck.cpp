// The editor as a Windows host shows it: created at its design size, put on screen in a
// window of the host, painted, and closed again. Needs a display (Xvfb under Wine).

#include "SmokeChecks.h"

#include "ScreenCapture.h"

namespace velloran::smoke
{
namespace
{
juce::String sizeOf (const juce::Component& component)
{
    return juce::String (component.getWidth()) + " x " + juce::String (component.getHeight());
}

void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
} // namespace

void checkEditor (const SmokeTarget& target, SmokeReport& report)
{
    auto instance = loadInstance (target.plugin, report);

    if (instance == nullptr)
        return;

    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());

    if (! report.expect (editor != nullptr, "the plug-in creates its editor"))
        return;

    report.expectEqual ("editor size when created", sizeOf (*editor), "800 x 414");

    // The host-side editor attaches the plug-in's view once it is showing on the desktop.
    editor->setTopLeftPosition (40, 40);
    editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor->setVisible (true);
    editor->toFront (false);
    pumpMessages (1500);

    report.expect (editor->isShowing(), "editor window is on screen");
    report.expectEqual ("editor size on screen", sizeOf (*editor), "800 x 414");

    // A view that never attached or never painted leaves the host's black (or an empty)
    // area; the design draws a picture and text, which give many colours.
    const auto shot = captureFromScreen (*editor);
    const int colours = countColours (shot);
    report.expect (shot.isValid() && colours > 16, "editor painted its window",
                   juce::String (colours) + " colours");

    if (shot.isValid() && target.outputFolder != juce::File())
    {
        const auto file = target.outputFolder.getChildFile ("editor-windows.png");
        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat png;
        report.expect (stream.openedOk() && png.writeImageToStream (shot, stream), "editor picture saved",
                       file.getFullPathName());
    }

    editor->setVisible (false);
    editor->removeFromDesktop();
    editor.reset();   // tells the plug-in its editor is gone, as a host closing the window does
    pumpMessages (300);

    report.expect (instance->getActiveEditor() == nullptr, "editor closed");
}
} // namespace velloran::smoke
