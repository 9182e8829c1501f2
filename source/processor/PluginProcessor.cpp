#include "PluginProcessor.h"

#include "SineVoice.h"
#include "TransposeText.h"
#include "editor/PluginEditor.h"

namespace
{
constexpr int learnAnnouncementIntervalMs = 20;

juce::String choiceText (int value, std::initializer_list<const char*> names)
{
    if (value >= 0 && value < (int) names.size())
        return names.begin()[value];

    return juce::String (value);
}

/** An integer parameter that hosts show with its steps (stepped automation lanes, stepped
    controls): the framework's own reports itself continuous. */
class SteppedIntParameter final : public juce::AudioParameterInt
{
public:
    using juce::AudioParameterInt::AudioParameterInt;
    bool isDiscrete() const override { return true; }
};

std::unique_ptr<juce::AudioParameterInt> makeIntParameter (const char* id, const char* name, int minimum, int maximum,
                                                           int defaultValue, std::function<juce::String (int, int)> toText)
{
    return std::make_unique<SteppedIntParameter> (juce::ParameterID { id, 1 }, name, minimum, maximum, defaultValue,
                                                      juce::AudioParameterIntAttributes().withStringFromValueFunction (std::move (toText)));
}
} // namespace

/** The stereo output the test tone sounds in, and for VST3 hosts and the app an optional
    stereo input they expect of an instrument (nothing is read from it). An LV2 gets none:
    its host may leave an optional input port unconnected, and the framework's LV2 wrapper
    copies from every input port it declares, connected or not. */
juce::AudioProcessor::BusesProperties PluginProcessor::busesForFormat (WrapperType format)
{
    auto buses = juce::AudioProcessor::BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true);

    if (format != juce::AudioProcessor::wrapperType_LV2)
        buses = buses.withInput ("Input", juce::AudioChannelSet::stereo(), false);

    return buses;
}

PluginProcessor::PluginProcessor()
    : AudioProcessor (busesForFormat (juce::PluginHostType::getPluginLoadedAs())),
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
    machineToneChoice = userSettings.synthEnabled;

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
    synth.setCurrentPlaybackSampleRate (sampleRate);   // keeps the notes that sound
    overlapSamples = std::max (1, juce::roundToInt (sampleRate * 0.002));
    outputMidi.ensureSize (midiBufferReserveBytes);
    // A device that restarts leaves a sequencer's clock playing on: its timeline is kept,
    // in samples of the new rate.
    midiClockSample = velloran::MidiClockFollower::rescaled (midiClockSample, midiClock.getSampleRate(), sampleRate);
    midiClock.prepare (sampleRate);
    lv2TimePosition.reset();
}

void PluginProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();
    bypassed = false;

    deliverKeyStateNotifications();
    panicHandledAt = -1;

    // A walk restarts from scratch when the host transport starts or the transpose moves.
    const auto position = positionForBlock (numSamples);
    bool resetDue = transportStarted (position);

    const int transpose = getTranspose();

    if (transpose != lastTranspose)
    {
        resetDue = true;
        lastTranspose = transpose;
    }

    keyboardState.processNextMidiBuffer (midi, 0, numSamples, true);

    outputMidi.ensureSize (midiBufferReserveBytes);
    outputMidi.clear();

    updateTestToneSwitch();

    if (numSamples > 0)
    {
        pendingNoteOffs.limitTimes (numSamples - 1);

        if (resetDue)
            resetWalk (0);
    }
    else if (resetDue)
    {
        // An empty block has no sample for the reset's note-offs: the next one does it.
        wasPlaying = false;
        lastTranspose = std::numeric_limits<int>::min();
    }

    beginAutoWalkBlock (position, numSamples);

    // Events, the auto walk's ticks and the overlap note-offs take their turns in time order.
    for (const auto event : midi)
    {
        advanceTo (juce::jlimit (0, numSamples, event.samplePosition), std::min (event.samplePosition, numSamples - 1));
        handleMessage (event);
    }

    advanceTo (numSamples, numSamples - 1);
    pendingNoteOffs.advanceBlock (numSamples);
    finishAutoWalkBlock();

    // The window may have switched Auto Walk or VEL during the block.
    if (numSamples > 0)
        followWheels (numSamples - 1);

    finishMidiClockBlock (numSamples);
    midi.swapWith (outputMidi);

    // The buffer may hold fewer channels than the buses say (the app's player hands a
    // MIDI effect none): only those it has are cleared.
    for (int channel = getTotalNumInputChannels(); channel < std::min (getTotalNumOutputChannels(), buffer.getNumChannels()); ++channel)
        buffer.clear (channel, 0, numSamples);

    renderTestTone (buffer);
}

PluginProcessor::PositionInfo PluginProcessor::readPlayHead (int numSamples)
{
    PositionInfo host;

    if (auto* hostPlayHead = getPlayHead())
        host = withoutNonsense (hostPlayHead->getPosition());

    if (wrapperType == wrapperType_LV2)
        return lv2TimePosition.next (host, numSamples, getSampleRate());

    return host;
}

bool PluginProcessor::transportStarted (const PositionInfo& position)
{
    // Followed in every block, bypassed ones too, so that a start the walk did not see
    // cannot end keys held through it later.
    const bool playing = position.hasValue() && position->getIsPlaying();
    bool started = playing && ! wasPlaying;
    wasPlaying = playing;

    // A MIDI clock's Start or Continue already started the walk at its own sample.
    if (started && positionFromMidiClock && std::exchange (midiClockStartTaken, false))
        started = false;

    return started;
}

void PluginProcessor::advanceTo (int position, int flushLimit)
{
    runAutoWalkClock (clockPosition, position);
    clockPosition = std::max (clockPosition, position);
    flushDeferredNoteOffsDueBy (flushLimit);
}

void PluginProcessor::flushDeferredNoteOffsDueBy (int time)
{
    velloran::DeferredNoteOffs::NoteOff noteOff;

    while (pendingNoteOffs.popDue (time, noteOff))
        sendNoteOff (noteOff.channel, noteOff.note, noteOff.time);
}

void PluginProcessor::resetWalk (int position, bool sendOwnAllNotesOff)
{
    const int oldChannel = soundingChannel;

    // The note-offs still waiting go out first, in the order they were queued, then the
    // walk note's own, then one for anything else still sounding; the all-notes-off only
    // backs them up. (Sending one takes it out of the queue, so the queue is drained, not
    // walked.)
    velloran::DeferredNoteOffs::NoteOff waiting;

    while (pendingNoteOffs.takeFirst (waiting))
        sendNoteOff (waiting.channel, waiting.note, position);

    endWalk (position);
    endEveryOutputNote (position);

    if (sendOwnAllNotesOff)
        sendAllNotesOff (oldChannel, position);

    synth.allNotesOff (0, true);
    forgetHeldKeys();

    {
        const std::lock_guard<std::mutex> lock (heldNotesLock);
        pressedNotes.clear();
    }

    snapChordNotes.clear();
    teachingChordChanged();
    sustainDown = false;

    // Also when no walk was left for endWalk to end.
    releaseAutoWalk();
    resetAutoWalkPhase();
}

void PluginProcessor::forgetHeldKeys()
{
    // Keys still down after a reset are forgotten: their note-offs find nothing to undo,
    // and they walk again only when pressed again.
    for (auto& key : heldKeys)
        if (key.kind != HeldKey::up)
            key = { HeldKey::ended, 0 };
}

void PluginProcessor::keepTestTone (bool on) noexcept
{
    synthEnabled = on;
    synthEnabledFromState = true;
}

void PluginProcessor::switchTestTone (bool on)
{
    synthEnabled = on;
    synthEnabledFromState = true;
    machineToneChoice = on;
    userSettings.chooseSynthEnabled (on);
    userSettings.save();
}

void PluginProcessor::updateTestToneSwitch()
{
    // Read once per block, so every call of the block agrees. Switching the tone off ends
    // its voices at once: the note-offs that arrive while it is off never reach them.
    const bool enabled = synthEnabled;

    if (toneOn && ! enabled)
        synth.allNotesOff (0, false);

    toneOn = enabled;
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

void PluginProcessor::chooseScale (velloran::ScaleChoice choice)
{
    chosenScale = choice;
    const auto keys = velloran::keysOf (choice);

    // Each flag is its own atomic, stored as a recalled state stores them: the engine reads
    // the keys afresh for every note, so a note that arrives between two of these stores
    // walks over a mix for that one note and the next one sees the scale.
    for (size_t pc = 0; pc < 12; ++pc)
        keyStates[pc] = keys[pc];

    notifyKeyStatesChanged();
}

std::set<int> PluginProcessor::getPressedNotes() const
{
    // Only the fixed-size copy happens under the lock: building the set allocates, and the
    // audio thread must never wait for this thread's allocator.
    velloran::NoteSet copy;

    {
        const std::lock_guard<std::mutex> lock (heldNotesLock);
        copy = pressedNotes;
    }

    return copy.toStdSet();
}

//==============================================================================
void PluginProcessor::addKeyStateListener (KeyStateListener* listener)
{
    const juce::SpinLock::ScopedLockType lock (listenerLock);
    keyStateListeners.addIfNotAlreadyThere (listener);
}

void PluginProcessor::removeKeyStateListener (KeyStateListener* listener)
{
    const juce::SpinLock::ScopedLockType lock (listenerLock);
    keyStateListeners.removeFirstMatchingValue (listener);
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
    ++keyStateNewsDue;
    deliverKeyStateNotifications();
}

void PluginProcessor::deliverKeyStateNotifications()
{
    // The audio thread never waits for the message thread: if a listener is being added
    // or removed right now, the news stays counted and is handed over at the next chance.
    if (keyStateNewsDue.load (std::memory_order_relaxed) == 0)
        return;

    const juce::SpinLock::ScopedTryLockType lock (listenerLock);

    if (! lock.isLocked())
        return;

    for (int count = keyStateNewsDue.exchange (0); count > 0; --count)
        for (auto* listener : keyStateListeners)
            listener->keyStatesChanged();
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

    tellHostIfProjectChanged();
}

void PluginProcessor::tellHostIfProjectChanged()
{
    // Every writer (the audio thread teaching, the window, a controller being learned) only
    // changes the values; comparing them here tells the host once per change, from the
    // message thread, whoever made it. VST3 hosts hear it as the component's setDirty.
    if (projectChangeWatch.changed ([this] { return savedSettings(); }, [this] { return teachingChordHeld.load(); }))
        updateHostDisplay (ChangeDetails().withNonParameterStateChanged (true));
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
