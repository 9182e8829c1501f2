// The window's size: the stored width at opening, the limits and ratio of later resizes,
// which widths are remembered, and the settings file written on closing.

#include "EditorTestSupport.h"

using namespace velloran::editortest;

namespace
{
float layoutScale (PluginEditor& editor)
{
    // The layout is scaled alike in both directions, so one factor describes it.
    const auto transform = editor.getRenderer()->root.getTransform();
    EXPECT_EQ (transform, juce::AffineTransform::scale (transform.mat00));
    return transform.mat00;
}

void writeSettings (const juce::File& file, int width)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText ("<VelloranSettings><WindowSize width=\"" + juce::String (width)
                          + "\"/><Synth enabled=\"1\"/></VelloranSettings>");
}
} // namespace

TEST (EditorSize, OpensAtTheStoredWidth)
{
    struct Case { const char* what; int storedWidth; int width, height; };
    const Case cases[] {
        { "no settings file", 0, 800, 414 },
        { "1200 stored", 1200, 1200, 621 },
        { "600 stored", 600, 600, 310 },
        { "1000 stored", 1000, 1000, 518 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SettingsFolder settings;

        if (c.storedWidth > 0)
            writeSettings (settings.file(), c.storedWidth);

        PluginProcessor processor;
        withEditor (processor, [&] (PluginEditor& editor)
        {
            EXPECT_EQ (editor.getWidth(), c.width);
            EXPECT_EQ (editor.getHeight(), c.height);
            EXPECT_FLOAT_EQ (layoutScale (editor), (float) c.width / 800.0f);
            EXPECT_EQ (editor.getRenderer()->root.getBounds(), juce::Rectangle<int> (0, 0, 800, 414));
        });
    }
}

TEST (EditorSize, HostResizesKeepTheRatioAndTheLimits)
{
    struct Case { int requestedWidth, requestedHeight; int minWidth, maxWidth; };
    const Case cases[] {
        { 1000, 518, 1000, 1000 },
        { 2000, 1100, 1200, 1200 },
        { 300, 150, 600, 600 },
        { 1000, 300, 600, 1000 },    // a squashed request: the ratio wins, within the limits
        { 700, 900, 700, 1200 },
    };

    PluginProcessor processor;
    withEditor (processor, [&] (PluginEditor& editor)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.requestedWidth) + " x " + juce::String (c.requestedHeight));
            editor.setBoundsConstrained ({ 0, 0, c.requestedWidth, c.requestedHeight });

            const int w = editor.getWidth(), h = editor.getHeight();
            EXPECT_GE (w, c.minWidth - 1);   // the framework rounds the ratio either way
            EXPECT_LE (w, c.maxWidth + 1);
            EXPECT_TRUE (w >= 600 && w <= 1200 && h >= 310 && h <= 621) << w << " x " << h;
            EXPECT_NEAR ((double) h, w * 414.0 / 800.0, 1.0) << w << " x " << h;
            EXPECT_FLOAT_EQ (layoutScale (editor), (float) w / 800.0f);
        }
    });
}

TEST (EditorSize, CornerDragKeepsTheRatioAndTheLimits)
{
    EditorOnScreen screen;
    auto& editor = *screen.editor;

    juce::ResizableCornerComponent* corner = nullptr;

    for (auto* child : editor.getChildren())
        if (auto* c = dynamic_cast<juce::ResizableCornerComponent*> (child))
            corner = c;

    ASSERT_NE (corner, nullptr);

    struct Case { int dx, dy; int expectedWidth; };
    const Case cases[] {
        { 200, 0, 1000 },       // wider: the height follows
        { 1000, 1000, 1200 },   // past the largest size
        { -1000, -1000, 600 },  // past the smallest size
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.dx) + ", " + juce::String (c.dy));
        const auto start = corner->getScreenBounds().getCentre();
        screen.press (start);
        screen.dragTo (start + juce::Point<int> (c.dx / 2, c.dy / 2));
        screen.dragTo (start + juce::Point<int> (c.dx, c.dy));
        screen.release (start + juce::Point<int> (c.dx, c.dy));

        EXPECT_NEAR (editor.getWidth(), c.expectedWidth, 1);
        EXPECT_NEAR ((double) editor.getHeight(), editor.getWidth() * 414.0 / 800.0, 1.0);
        EXPECT_FLOAT_EQ (layoutScale (editor), (float) editor.getWidth() / 800.0f);
    }
}

TEST (EditorSize, OnlyResizesAfterTheFirstTickAreRemembered)
{
    SettingsFolder settings;
    PluginProcessor processor;

    withEditor (processor, [&] (PluginEditor& editor)
    {
        editor.setSize (1000, 518);   // the host settling the window as it opens
        EXPECT_EQ (processor.userSettings.windowWidth, 800);

        editor.refreshNow();
        editor.setSize (1100, 569);
        EXPECT_EQ (processor.userSettings.windowWidth, 1100);
    });

    // The next window of the same processor opens at the remembered width.
    withEditor (processor, [&] (PluginEditor& editor)
    {
        EXPECT_EQ (editor.getWidth(), 1100);
        EXPECT_EQ (editor.getHeight(), 569);
    });
}

TEST (EditorSize, ClosingTheWindowWritesTheSettings)
{
    SettingsFolder settings;
    PluginProcessor processor;
    settings.file().deleteFile();

    withEditor (processor, [&] (PluginEditor& editor)
    {
        editor.refreshNow();
        editor.setSize (1200, 621);
        EXPECT_FALSE (settings.file().exists());
    });

    const auto xml = juce::parseXML (settings.file());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getChildByName ("WindowSize")->getStringAttribute ("width"), "1200");
}
