// Connects the layout's elements to the processor: what every click, drag and toggle in
// the window does.

#include "PluginEditor.h"

#include "JuceCompat.h"
#include "editor/EditorColours.h"
#include "layout/SharedArtwork.h"
#include "processor/TransposeText.h"

namespace
{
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
            testTone->onValue = [this] (FigmaElement* element, float) { processorRef.switchTestTone (element->toggled); };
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

    wireRadioGroup (speedGroup, autoWalk);
    wireRadioGroup (unitGroup, autoWalk);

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

    if (auto* scale = renderer->findElement ("scale"))
        wireScaleControl (*scale);

    walkDownIndicator = renderer->findElement ("walk_down");
    walkUpIndicator = renderer->findElement ("walk_up");

    // The walk indicators only show the walk: the pointer passing over them during a walk
    // must neither light their hover frame (drawn outside them) nor stop a click below.
    for (auto* indicator : { walkDownIndicator, walkUpIndicator })
    {
        if (indicator != nullptr)
        {
            indicator->setInterceptsMouseClicks (false, false);
            indicator->currentFrame = 0;
            indicator->setVisible (false);
        }
    }
}

void PluginEditor::wireVersionLabel (FigmaElement& title)
{
    versionLabel = std::make_unique<juce::Label>();
    versionLabel->setText ("v" + juce::String (JucePlugin_VersionString), juce::dontSendNotification);
    versionLabel->setFont (velloran::compat::makeFont (renderer->getTypeface ("DM Sans", 400), 14.0f));
    versionLabel->setColour (juce::Label::textColourId, velloran::paleLime);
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
    // Every window of the process shows the same one.
    const juce::SharedResourcePointer<SharedArtwork> artwork;
    const auto glowName = "test tone glow " + juce::String (w) + " x " + juce::String (h);

    testToneGlow = std::make_unique<GlowComponent>();
    testToneGlow->image = artwork->madeOnce (glowName, [w, h, size]
    {
        juce::Image mask (juce::Image::SingleChannel, w + size, h + size, true);
        {
            juce::Graphics g (mask);
            g.setColour (juce::Colours::white);
            g.fillRoundedRectangle ((float) glowMargin, (float) glowMargin, (float) w, (float) h, (float) h * 0.5f);
        }
        velloran::compat::applySingleChannelBoxBlur (mask, 20);

        juce::Image glow (juce::Image::ARGB, w + size, h + size, true);
        juce::Graphics g (glow);
        g.setColour (velloran::paleLime);
        g.drawImageAt (mask, 0, 0, true);
        return glow;
    });

    testToneGlow->setBounds (testTone.getX() - glowMargin, testTone.getY() - glowMargin, w + size, h + size);

    // The glow reaches over the panels around the switch; clicks go to what it covers.
    testToneGlow->setInterceptsMouseClicks (false, false);

    if (auto* parent = testTone.getParentComponent())
    {
        parent->addAndMakeVisible (*testToneGlow);
        testToneGlow->toBehind (&testTone);
    }

    testToneGlow->setAlpha (0.0f);
}

//==============================================================================
void PluginEditor::wireRadioGroup (RadioGroup& group, FigmaElement* autoWalk)
{
    group.buttons.clear();

    for (int index = 0; index < (int) group.elementNames.size(); ++index)
    {
        auto* element = renderer->findElement (group.elementNames[(size_t) index]);
        group.buttons.push_back (element);

        if (element == nullptr)
            continue;

        element->linked = autoWalk;
        element->onMouseDown = [this, &group, index] (FigmaElement*, const juce::MouseEvent&) { radioGroupPressed (group, index); };
        element->onDrag = [this, &group] (FigmaElement*, const juce::MouseEvent& e) { radioGroupDragged (group, e); };
        element->onMouseUp = [this, &group] (FigmaElement*, const juce::MouseEvent&) { radioGroupReleased (group); };
    }

    showSelection (group, group.selectedIndex());
}

void PluginEditor::radioGroupPressed (RadioGroup& group, int index)
{
    if (! processorRef.autoWalkEnabled)
        processorRef.autoWalkEnabled = true;

    // The whole scrub, press to release, is one gesture for the host.
    group.gesture.begin (group.parameter);

    if (group.parameter != nullptr)
        *group.parameter = juce::jlimit (0, (int) group.elementNames.size() - 1, index);

    showSelection (group, index);
    group.dragActive = true;
}

void PluginEditor::radioGroupDragged (RadioGroup& group, const juce::MouseEvent& e)
{
    if (! group.dragActive)
        return;

    // Hit-test in screen space so the scrub stays right at any window scale.
    const auto screenPoint = e.getScreenPosition();

    for (int index = 0; index < (int) group.buttons.size(); ++index)
    {
        auto* element = group.buttons[(size_t) index];

        if (element == nullptr || ! element->getScreenBounds().contains (screenPoint))
            continue;

        if (index != group.selectedIndex() && group.parameter != nullptr)
        {
            *group.parameter = index;
            showSelection (group, index);
        }

        return;
    }
}

void PluginEditor::radioGroupReleased (RadioGroup& group)
{
    group.dragActive = false;
    group.gesture.end();
    showSelection (group, group.selectedIndex());
}

void PluginEditor::showSelection (const RadioGroup& group, int index)
{
    for (int i = 0; i < (int) group.elementNames.size(); ++i)
        showToggled (group.elementNames[(size_t) i], i == index);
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
        slider->onMouseUp = [this] (FigmaElement*, const juce::MouseEvent&) { transposeReleased(); };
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
    transposeGesture.begin (processorRef.transposeParam);
}

void PluginEditor::transposeReleased()
{
    transposeDragActive = false;
    transposeGesture.end();
}

void PluginEditor::transposeDragged (const juce::MouseEvent& e)
{
    if (! transposeDragActive)
        return;

    // One semitone per 10 layout pixels upwards, per 40 with Shift for fine moves.
    const int step = e.mods.isShiftDown() ? 40 : 10;
    const int value = juce::jlimit (-24, 24, (transposeDragStartY - e.y) / step + transposeDragStartValue);

    if (auto* transpose = processorRef.transposeParam)
        *transpose = value;   // inside the gesture the press began

    updateTransposeText();
}

void PluginEditor::setTranspose (int value)
{
    // Resets and the +/- buttons are clicks: one gesture each.
    velloran::ParameterGesture::setAsOneGesture (processorRef.transposeParam, value);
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

    // Set before the first paint: a slider starts at its bottom, which on the pitch wheel
    // is a full down-bend, and a loaded host may let the first refresh wait.
    refreshWheels();
}
