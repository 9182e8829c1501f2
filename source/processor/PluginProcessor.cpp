#include "PluginProcessor.h"

#include "SineVoice.h"
#include "TransposeText.h"
#include "editor/PluginEditor.h"

namespace
{
constexpr int midiBufferReserveBytes = 64 * 1024;
constexpr int learnAnnouncementIntervalMs = 20;

juce::String choiceText (int value, std::initializer_list<const char*> names)
{
    if (value >= 0 && value < (int) names.size())
        return names.begin()[value];

    return juce::String (value);
}

std::unique_ptr<juce::AudioParameterInt> makeIntParameter (const char* id, const char* name, int minimum, int maximum,
                                                           int defaultValue, std::function<juce::String (int, int)> toText)
{
    return std::make_unique<juce::AudioParameterInt> (juce::ParameterID { id, 1 }, name, minimum, maximum, defaultValue,
                                                      juce::AudioParameterIntAttributes().withStringFromValueFunction (std::move (toText)));
}
} // namespace

PluginProcessor::PluginProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), false)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "Parameters", createParameterLayout())
{
    static constexpr bool cMajor[12] { true, false, true, false, true, true, false, true, false, true, false, true };

    for (size_t pc = 0; pc < 12; ++pc)
    {
        keyStates[pc] = cMajor[pc];
        keySnapVelocity[pc] = 64;
    }

    synth.addSound (new velloran::SineSound());

    for (int i = 0; i < velloran::TestToneSynthesiser::maximumVoices; ++i)
        synth.addVoice (new velloran::SineVoice());

    transposeParam = dynamic_cast<juce::AudioParameterInt*> (parameters.getParameter ("transpose"));
    autoWalkSpeedParam = dynamic_cast<juce::AudioParameterInt*> (parameters.getParameter ("autoWalkSpeed"));
    autoWalkUnitParam = dynamic_cast<juce::AudioParameterInt*> (parameters.getParameter ("autoWalkUnit"));

    keyboardState.addListener (this);

    outputMidi.ensureSize (midiBufferReserveBytes);

    userSettings.settingsFile = UserSettings::defaultLocation();
    userSettings.load();
    synthEnabled = userSettings.synthEnabled;

    startTimer (learnAnnouncementIntervalMs);
}

PluginProcessor::~PluginProcessor()
{
    stopTimer();
    keyboardState.removeListener (this);
    userSettings.save();
}

juce::AudioProcessorValueTreeState::ParameterLayout PluginProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    layout.add (makeIntParameter ("transpose", "Transpose", -24, 24, 0, [] (int value, int) { return velloran::transposeText (value); }));
    layout.add (makeIntParameter ("autoWalkSpeed", "Auto Walk Speed", 0, 5, 3, [] (int value, int) {
        return choiceText (value, { "Whole", "Half", "Quarter", "8th", "16th", "32nd" });
    }));
    layout.add (makeIntParameter ("autoWalkUnit", "Auto Walk Unit", 0, 2, 0, [] (int value, int) {
        return choiceText (value, { "Straight", "Dotted", "Triplet" });
    }));

    return layout;
}

void PluginProcessor::prepareToPlay (double sampleRate, int)
{
    synth.setCurrentPlaybackSampleRate (sampleRate);
    overlapSamples = std::max (1, juce::roundToInt (sampleRate * 0.002));
    outputMidi.ensureSize (midiBufferReserveBytes);
}

void PluginProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();

    deliverMissedKeyStateNotifications();

    // A walk restarts from scratch when the host transport starts or the transpose moves.
    bool resetDue = false;
    PositionInfo position;

    if (auto* hostPlayHead = getPlayHead())
    {
        position = hostPlayHead->getPosition();
        const bool playing = position.hasValue() && position->getIsPlaying();
        resetDue = playing && ! wasPlaying;
        wasPlaying = playing;
    }

    const int transpose = getTranspose();

    if (transpose != lastTranspose)
    {
        resetDue = true;
        lastTranspose = transpose;
    }

    const int oldSoundingNote = soundingNote;
    const int oldSoundingChannel = soundingChannel;

    if (resetDue)
        resetWalk();

    keyboardState.processNextMidiBuffer (midi, 0, numSamples, true);

    outputMidi.ensureSize (midiBufferReserveBytes);
    outputMidi.clear();

    flushDeferredNoteOffs (numSamples, resetDue);

    if (resetDue)
    {
        if (oldSoundingNote >= 0)
            sendNoteOff (oldSoundingChannel, oldSoundingNote, 0);

        sendAllNotesOff (oldSoundingChannel, 0);
    }

    handleControllers (midi);

    for (const auto event : midi)
        handleMessage (event, numSamples);

    runAutoWalkClock (position, numSamples);

    midi.swapWith (outputMidi);

    for (int channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, numSamples);

    renderTestTone (buffer);
}

void PluginProcessor::resetWalk()
{
    soundingNote = -1;
    soundingTrigger = -1;

    toneAllOff();

    {
        const std::lock_guard<std::mutex> lock (heldNotesLock);
        heldInputNotes.clear();
        heldInputOrder.clear();
        pressedNotes.clear();
    }

    snapChordNotes.clear();

    firstNote = -1;
    firstInputNote = -1;
    outputNote = -1;
    displayedOutputNote.exchange (-1);
    lastInterval = 0;
    lastTargetNote = -1;
    // Deferred note-offs are kept: they are sent at the start of this block, before the
    // all-notes-off, so a note on another channel cannot hang.

    sustainDown = false;
    pendingAnchorRelease = -1;

    autoWalkState = autoWalkEnabled ? Armed : Off;
    autoWalkNote = -1;
    autoWalkStep = 0;
    lastStepPpq = -1.0;
    samplesSinceStep = 0.0;
    pitchWheelValue = 8192;
}

void PluginProcessor::flushDeferredNoteOffs (int numSamples, bool atBlockStart)
{
    // An empty block has no sample to put them on; they wait for the next one.
    if (numSamples <= 0)
        return;

    for (const auto& noteOff : pendingNoteOffs)
    {
        sendNoteOff (noteOff.channel, noteOff.note, atBlockStart ? 0 : std::min (numSamples - 1, noteOff.time));
        toneNoteOff (noteOff.note);
    }

    pendingNoteOffs.clear();
}

//==============================================================================
void PluginProcessor::sendNoteOn (int channel, int note, int velocity, int position)
{
    const juce::uint8 data[] { (juce::uint8) (0x90 | juce::jlimit (0, 15, channel - 1)),
                               (juce::uint8) (note & 0x7f),
                               (juce::uint8) std::min (velocity, 127) };
    outputMidi.addEvent (data, 3, position);
}

void PluginProcessor::sendNoteOff (int channel, int note, int position)
{
    const juce::uint8 data[] { (juce::uint8) (0x80 | juce::jlimit (0, 15, channel - 1)),
                               (juce::uint8) (note & 0x7f),
                               0 };
    outputMidi.addEvent (data, 3, position);
}

void PluginProcessor::sendNoteOffAfterOverlap (int channel, int note, int position, int numSamples)
{
    const int offPosition = position + overlapSamples;

    if (offPosition < numSamples)
    {
        sendNoteOff (channel, note, offPosition);
        toneNoteOff (note);
    }
    else if (! pendingNoteOffs.push ({ channel, note, offPosition - numSamples }))
    {
        // The queue only fills up under absurd note rates; ending the note early beats a hang.
        sendNoteOff (channel, note, std::max (0, numSamples - 1));
        toneNoteOff (note);
    }
}

void PluginProcessor::sendAllNotesOff (int channel, int position)
{
    const juce::uint8 data[] { (juce::uint8) (0xb0 | juce::jlimit (0, 15, channel - 1)), 123, 0 };
    outputMidi.addEvent (data, 3, position);
}

void PluginProcessor::toneNoteOn (int note, int velocity)
{
    if (synthEnabled)
        synth.noteOn (1, note, (float) velocity / 127.0f);
}

void PluginProcessor::toneNoteOff (int note)
{
    if (synthEnabled)
        synth.noteOff (1, note, 0.0f, true);
}

void PluginProcessor::toneAllOff()
{
    if (synthEnabled)
        synth.allNotesOff (1, true);
}

void PluginProcessor::renderTestTone (juce::AudioBuffer<float>& buffer)
{
    const bool isAudioUnitMidiEffect = wrapperType == wrapperType_AudioUnit && isMidiEffect();

    if (synthEnabled && ! isAudioUnitMidiEffect)
        synth.renderNextBlock (buffer, emptyMidi, 0, buffer.getNumSamples());
}

//==============================================================================
int PluginProcessor::getTranspose() const
{
    return transposeParam != nullptr ? transposeParam->get() : 0;
}

void PluginProcessor::setTranspose (int value)
{
    if (transposeParam != nullptr)
        *transposeParam = juce::jlimit (-24, 24, value);   // assigns (and notifies) only on change
}

int PluginProcessor::getAutoWalkSpeed() const
{
    return autoWalkSpeedParam != nullptr ? autoWalkSpeedParam->get() : 3;
}

int PluginProcessor::getAutoWalkUnit() const
{
    return autoWalkUnitParam != nullptr ? autoWalkUnitParam->get() : 0;
}

velloran::KeySet PluginProcessor::currentKeys() const noexcept
{
    velloran::KeySet keys {};

    for (size_t pc = 0; pc < 12; ++pc)
        keys[pc] = keyStates[pc];

    return keys;
}

std::set<int> PluginProcessor::getPressedNotes() const
{
    const std::lock_guard<std::mutex> lock (heldNotesLock);
    return pressedNotes.toStdSet();
}

//==============================================================================
void PluginProcessor::addKeyStateListener (KeyStateListener* listener)
{
    const juce::SpinLock::ScopedLockType lock (listenerLock);
    keyStateListeners.add (listener);
}

void PluginProcessor::removeKeyStateListener (KeyStateListener* listener)
{
    const juce::SpinLock::ScopedLockType lock (listenerLock);
    keyStateListeners.remove (listener);
}

void PluginProcessor::addMidiLearnListener (MidiLearnListener* listener)
{
    const juce::SpinLock::ScopedLockType lock (listenerLock);
    midiLearnListeners.add (listener);
}

void PluginProcessor::removeMidiLearnListener (MidiLearnListener* listener)
{
    const juce::SpinLock::ScopedLockType lock (listenerLock);
    midiLearnListeners.remove (listener);
}

void PluginProcessor::notifyKeyStatesChanged()
{
    // The audio thread never waits for the message thread: if a listener is being added
    // or removed right now, the news is counted and handed over at the next chance.
    const juce::SpinLock::ScopedTryLockType lock (listenerLock);

    if (! lock.isLocked())
    {
        ++missedKeyStateNotifications;
        return;
    }

    const int count = 1 + missedKeyStateNotifications.exchange (0);

    for (int i = 0; i < count; ++i)
        keyStateListeners.call ([] (KeyStateListener& l) { l.keyStatesChanged(); });
}

void PluginProcessor::deliverMissedKeyStateNotifications()
{
    if (missedKeyStateNotifications.load (std::memory_order_relaxed) == 0)
        return;

    const juce::SpinLock::ScopedTryLockType lock (listenerLock);

    if (! lock.isLocked())
        return;

    for (int count = missedKeyStateNotifications.exchange (0); count > 0; --count)
        keyStateListeners.call ([] (KeyStateListener& l) { l.keyStatesChanged(); });
}

void PluginProcessor::timerCallback()
{
    // The audio thread only leaves the learned controller number here; the news reaches the
    // listeners on the message thread, and never after this processor is gone (the timer
    // dies with it).
    const int controller = learnedControllerToAnnounce.exchange (-1);

    // Listeners are added and removed on this same thread, so no lock is needed here.
    if (controller >= 0)
        midiLearnListeners.call ([controller] (MidiLearnListener& l) { l.midiLearnChanged (controller); });
}

//==============================================================================
juce::AudioProcessorEditor* PluginProcessor::createEditor()
{
    return new PluginEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PluginProcessor();
}
