// Connects the layout's elements to the processor: what every click, drag and toggle in
// the window does.

#include "PluginEditor.h"

#include "JuceCompat.h"
#include "processor/TransposeText.h"

namespace
{
constexpr const char* speedNames[] { "speed_whole", "speed_half", "speed_quarter", "speed_8th", "speed_16th", "speed_32nd" };
constexpr const char* unitNames[] { "straight", "dotted", "triplet" };
constexpr juce::uint32 paleLime = 0xfff1ffcc;
constexpr int versionLabelShowTicks = 30;
constexpr int glowMargin = 40;
} // namespace

void PluginEditor::wireControls()
{
    if (auto* title = renderer->findElement ("title"))
        wireVersionLabel (*title);

    if (auto* testTone = renderer->findElement ("test_tone"))
    {
        if (processorRef.wrapperType == juce::AudioProcessor::wrapperType_AudioUnit && processorRef.isMidiEffect())
        {
            testTone->setVisible (false);
        }
        else
        {
            testTone->setMouseCursor (juce::MouseCursor::PointingHandCursor);
            testTone->toggled = processorRef.synthEnabled;
            testTone->updateFrame();
            testTone->onValue = [this] (FigmaElement* element, float) {
                processorRef.synthEnabled = element->toggled;
                processorRef.synthEnabledFromState = true;
                processorRef.userSettings.synthEnabled = element->toggled;
                processorRef.userSettings.save();
            };
            wireTestToneGlow (*testTone);
        }
    }

    if (auto* leadMode = renderer->findElement ("synth_lead_mode"))
    {
        leadMode->toggled = processorRef.releaseMode == 0;
        leadMode->updateFrame();
        leadMode->onValue = [this] (FigmaElement* element, float) { processorRef.releaseMode = element->toggled ? 0 : 1; };
    }

    auto* autoWalk = renderer->findElement ("auto_walk");

    if (autoWalk != nullptr)
    {
        autoWalk->toggled = processorRef.autoWalkEnabled;
        autoWalk->updateFrame();
        autoWalk->onValue = [this] (FigmaElement* element, float) { processorRef.autoWalkEnabled = element->toggled; };
    }

    wireRadioGroup (true, autoWalk);
    wireRadioGroup (false, autoWalk);

    if (auto* toVelocity = renderer->findElement ("mw_to_vel"))
    {
        toVelocity->linked = autoWalk;
        toVelocity->toggled = processorRef.modWheelToVel;
        toVelocity->updateFrame();
        toVelocity->onValue = [this] (FigmaElement* element, float) {
            processorRef.autoWalkEnabled = true;   // the velocity only matters while walking
            processorRef.modWheelToVel = element->toggled;
        };
    }

    wireTranspose (renderer->findElement ("transpose"));
    wireWheels();

    if (auto* layoutKeyboard = renderer->findElement ("keyboard"))
        wireKeyboard (*layoutKeyboard);

    walkDownIndicator = renderer->findElement ("walk_down");
    walkUpIndicator = renderer->findElement ("walk_up");

    for (auto* indicator : { walkDownIndicator, walkUpIndicator })
        if (indicator != nullptr)
            indicator->setVisible (false);
}

void PluginEditor::wireVersionLabel (FigmaElement& title)
{
    versionLabel = std::make_unique<juce::Label>();
    versionLabel->setText ("v" + juce::String (JucePlugin_VersionString), juce::dontSendNotification);
    versionLabel->setFont (velloran::compat::makeFont (renderer->getTypeface ("DM Sans", 400), 14.0f));
    versionLabel->setColour (juce::Label::textColourId, juce::Colour (paleLime));
    versionLabel->setJustificationType (juce::Justification::bottomLeft);
    versionLabel->setBounds (title.getRight() + 4, title.getBottom() - 18, 60, 18);
    versionLabel->setAlpha (0.0f);

    if (auto* parent = title.getParentComponent())
        parent->addAndMakeVisible (*versionLabel);

    title.setInterceptsMouseClicks (true, false);
    title.onMouseDown = [this] (FigmaElement*, const juce::MouseEvent&) {
        versionLabel->setAlpha (1.0f);
        versionLabelTicks = versionLabelShowTicks;
    };
}

void PluginEditor::wireTestToneGlow (FigmaElement& testTone)
{
    const int w = testTone.roundedBounds.getWidth();
    const int h = testTone.roundedBounds.getHeight();
    const int size = 2 * glowMargin;

    // A pill of the switch's shape, blurred once into a fixed image; only its alpha moves.
    juce::Image mask (juce::Image::SingleChannel, w + size, h + size, true);
    {
        juce::Graphics g (mask);
        g.setColour (juce::Colours::white);
        g.fillRoundedRectangle ((float) glowMargin, (float) glowMargin, (float) w, (float) h, (float) h * 0.5f);
    }
    velloran::compat::applySingleChannelBoxBlur (mask, 20);

    testToneGlow = std::make_unique<GlowComponent>();
    testToneGlow->image = juce::Image (juce::Image::ARGB, w + size, h + size, true);
    {
        juce::Graphics g (testToneGlow->image);
        g.setColour (juce::Colour (paleLime));
        g.drawImageAt (mask, 0, 0, true);
    }

    testToneGlow->setBounds (testTone.getX() - glowMargin, testTone.getY() - glowMargin, w + size, h + size);

    if (auto* parent = testTone.getParentComponent())
    {
        parent->addAndMakeVisible (*testToneGlow);
        testToneGlow->toBehind (&testTone);
    }

    testToneGlow->setAlpha (0.0f);
}

//==============================================================================
void PluginEditor::wireRadioGroup (bool isSpeed, FigmaElement* autoWalk)
{
    auto* buttons = isSpeed ? speedButtons.data() : unitButtons.data();
    const auto* names = isSpeed ? speedNames : unitNames;
    const int count = isSpeed ? 6 : 3;

    for (int index = 0; index < count; ++index)
    {
        auto* element = renderer->findElement (names[index]);
        buttons[index] = element;

        if (element == nullptr)
            continue;

        element->linked = autoWalk;
        element->onMouseDown = [this, isSpeed, index] (FigmaElement*, const juce::MouseEvent&) { radioGroupPressed (isSpeed, index); };
        element->onDrag = [this, isSpeed] (FigmaElement*, const juce::MouseEvent& e) { radioGroupDragged (isSpeed, e); };
        element->onMouseUp = [this, isSpeed] (FigmaElement*, const juce::MouseEvent&) { radioGroupReleased (isSpeed); };
    }

    if (isSpeed)
        showSpeedSelection (speedValue());
    else
        showUnitSelection (unitValue());
}

void PluginEditor::radioGroupPressed (bool isSpeed, int index)
{
    if (! processorRef.autoWalkEnabled)
        processorRef.autoWalkEnabled = true;

    if (isSpeed)
    {
        if (auto* speed = processorRef.autoWalkSpeedParam)
            *speed = juce::jlimit (0, 5, index);

        showSpeedSelection (index);
        speedDragActive = true;
    }
    else
    {
        if (auto* unit = processorRef.autoWalkUnitParam)
            *unit = juce::jlimit (0, 2, index);

        showUnitSelection (index);
        unitDragActive = true;
    }
}

void PluginEditor::radioGroupDragged (bool isSpeed, const juce::MouseEvent& e)
{
    if (! (isSpeed ? speedDragActive : unitDragActive))
        return;

    // Hit-test in screen space so the scrub stays right at any window scale.
    const auto screenPoint = e.getScreenPosition();
    const auto* buttons = isSpeed ? speedButtons.data() : unitButtons.data();
    const int count = isSpeed ? 6 : 3;

    for (int index = 0; index < count; ++index)
    {
        auto* element = buttons[index];

        if (element == nullptr || ! element->getScreenBounds().contains (screenPoint))
            continue;

        auto* parameter = isSpeed ? processorRef.autoWalkSpeedParam : processorRef.autoWalkUnitParam;

        if (index != (isSpeed ? speedValue() : unitValue()) && parameter != nullptr)
        {
            *parameter = index;
            isSpeed ? showSpeedSelection (index) : showUnitSelection (index);
        }

        return;
    }
}

void PluginEditor::radioGroupReleased (bool isSpeed)
{
    if (isSpeed)
    {
        speedDragActive = false;
        showSpeedSelection (speedValue());
    }
    else
    {
        unitDragActive = false;
        showUnitSelection (unitValue());
    }
}

void PluginEditor::showSpeedSelection (int index)
{
    for (int i = 0; i < 6; ++i)
        showToggled (speedNames[i], i == index);
}

void PluginEditor::showUnitSelection (int index)
{
    for (int i = 0; i < 3; ++i)
        showToggled (unitNames[i], i == index);
}

void PluginEditor::showToggled (const char* elementName, bool on)
{
    if (auto* element = renderer->findElement (elementName))
    {
        element->toggled = on;
        element->updateFrame();
    }
}

//==============================================================================
void PluginEditor::wireTranspose (FigmaElement* transpose)
{
    if (auto* slider = renderer->findElement ("transpose_slider"))
    {
        slider->setInterceptsMouseClicks (true, false);
        slider->linked = transpose;
        slider->setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
        slider->textContent = velloran::transposeText (transposeValue());
        slider->repaint();

        slider->onMouseDown = [this] (FigmaElement* element, const juce::MouseEvent& e) { transposePressed (*element, e); };
        slider->onDrag = [this] (FigmaElement*, const juce::MouseEvent& e) { transposeDragged (e); };
        slider->onMouseUp = [this] (FigmaElement*, const juce::MouseEvent&) { transposeDragActive = false; };
        slider->onDoubleClick = [this] (FigmaElement*, const juce::MouseEvent&) { setTranspose (0); };
    }

    for (const int direction : { +1, -1 })
    {
        if (auto* button = renderer->findElement (direction > 0 ? "transpose_inc" : "transpose_dec"))
        {
            button->momentary = true;
            button->linked = transpose;
            button->onValue = [this, direction] (FigmaElement*, float) {
                const int value = transposeValue();

                if (direction > 0 ? value <= 23 : value >= -23)
                    setTranspose (value + direction);
            };
        }
    }
}

void PluginEditor::transposePressed (FigmaElement& element, const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        showTransposeMenu (element);
        return;
    }

    if (e.mods.isCtrlDown())
    {
        setTranspose (0);
        return;
    }

    transposeDragActive = true;
    transposeDragStartY = e.y;
    transposeDragStartValue = transposeValue();
}

void PluginEditor::transposeDragged (const juce::MouseEvent& e)
{
    if (! transposeDragActive)
        return;

    // One semitone per 10 layout pixels upwards, per 40 with Shift for fine moves.
    const int step = e.mods.isShiftDown() ? 40 : 10;
    setTranspose (juce::jlimit (-24, 24, (transposeDragStartY - e.y) / step + transposeDragStartValue));
}

void PluginEditor::setTranspose (int value)
{
    if (auto* transpose = processorRef.transposeParam)
        *transpose = value;

    updateTransposeText();
}

void PluginEditor::updateTransposeText()
{
    if (auto* slider = renderer->findElement ("transpose_slider"))
    {
        const auto text = velloran::transposeText (transposeValue());

        if (slider->textContent != text)
        {
            slider->textContent = text;
            slider->repaint();
        }
    }
}

//==============================================================================
void PluginEditor::wireWheels()
{
    if (auto* modWheel = renderer->findSlider ("modwheel"))
        modWheel->onValueChange = [this, modWheel] {
            processorRef.modWheelValue = juce::jlimit (0, 127, juce::roundToInt (modWheel->getValue() * 127.0));
        };

    if (auto* pitchWheel = renderer->findSlider ("pitchwheel"))
        pitchWheel->onValueChange = [this, pitchWheel] {
            processorRef.pitchWheelFromEditor = true;
            processorRef.pitchWheelValue = juce::jlimit (0, 16383, juce::roundToInt (pitchWheel->getValue() * 16383.0));
        };
}
