#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include "AutoWalkClock.h"
#include "DeferredNoteOffs.h"
#include "KeySnap.h"
#include "MidiClockFollower.h"
#include "NoteCollections.h"
#include "PlayHeadFollower.h"
#include "ProjectChangeWatch.h"
#include "Scales.h"
#include "SoundingNotes.h"
#include "SynthWheels.h"
#include "TestToneSynthesiser.h"
#include "TimePositionHold.h"
#include "UserSettings.h"
#include "layout/SharedArtwork.h"

#include <array>
#include <atomic>
#include <mutex>
#include <optional>
#include <set>

/** Velloran's processor: walks the notes inside the walking range over the enabled keys,
    learns the enabled keys from the notes outside it, runs the auto walk and the test tone.

    Threads: `processBlock` and `prepareToPlay` run on the audio thread and own the walk
    state. Everything the editor or the state calls touch while audio runs is atomic; the
    held-note collections are guarded by `heldNotesLock`, held only for short updates. */
class PluginProcessor final : public juce::AudioProcessor,
                              private juce::MidiKeyboardState::Listener,
                              private juce::Timer
{
public:
    /** Told after every teaching note-on (on the audio thread) and after a scale was chosen
        (on the message thread); must only hand the news on. */
    class KeyStateListener
    {
    public:
        virtual ~KeyStateListener() = default;
        virtual void keyStatesChanged() = 0;
    };

    /** Told on the message thread after a controller was learned for transpose. */
    class MidiLearnListener
    {
    public:
        virtual ~MidiLearnListener() = default;
        virtual void midiLearnChanged (int controllerNumber) = 0;
    };

    enum AutoWalkState { Off = 0, Armed = 1, AnchorHeld = 2, Walking = 3 };

    /** Room kept in the output buffer, so that a busy block never grows it on the audio thread. */
    static constexpr int midiBufferReserveBytes = 64 * 1024;

    PluginProcessor();
    ~PluginProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    //==============================================================================
    const juce::String getName() const override { return "Velloran"; }
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    /** The host's bypass: ends everything Velloran sounds, then passes MIDI through as it
        comes, except that a key's note-off goes where its note-on went. */
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlockBypassed;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    /** A MIDI effect to hosts; in the app an instrument, whose player then gives it the
        audio channels the test tone sounds in (it gives a MIDI effect none). */
    bool isMidiEffect() const override { return wrapperType != wrapperType_Standalone; }
    bool supportsMPE() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    // Hosts list the factory program by name; an empty one fails their program scan.
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    /** The "transpose" value rounded to semitones; 0 without the parameter. */
    int getTranspose() const;
    /** Clamps to −24 … 24 and assigns the "transpose" parameter (the host hears only changes). */
    void setTranspose (int value);

    /** Copy of every held note: in-range notes transposed, teaching notes as played. */
    std::set<int> getPressedNotes() const;

    void addKeyStateListener (KeyStateListener*);
    void removeKeyStateListener (KeyStateListener*);
    void addMidiLearnListener (MidiLearnListener*);
    void removeMidiLearnListener (MidiLearnListener*);

    /** The user switched the test tone in the window: this project keeps the choice, and
        it becomes the machine's choice for new instances. Message thread. */
    void switchTestTone (bool on);

    /** This project keeps the test tone on or off; the machine's choice for new instances
        stays as it is (the app's first start). Message thread. */
    void keepTestTone (bool on) noexcept;

    /** The tempo the auto walk runs at when neither the host nor a MIDI clock gives one:
        the app's own. 0 leaves the walk's default. Any thread. */
    void setTempoWithoutHost (double bpm) noexcept { tempoWithoutHost = bpm; }

    /** The MIDI clock as the last block heard it, for the app to show. Any thread. */
    struct MidiClockState
    {
        enum class Kind { none, stopped, running };
        Kind kind = Kind::none;
        double bpm = 0.0;   // 0 until the clock's tempo is known
    };
    MidiClockState getMidiClockState() const noexcept;

    /** The enabled keys as they are now. */
    velloran::KeySet currentKeys() const noexcept;

    /** Message thread: enables exactly the keys of a scale, as teaching them would (the
        listeners are told, the next note walks over them, the saved state keeps them),
        leaving the velocities taught per key as they are, and remembers the choice. */
    void chooseScale (velloran::ScaleChoice);

    /** The scale last chosen in this session, which names the keys while they still are
        that scale (several scales share their keys). Not saved: the keys are. */
    std::optional<velloran::ScaleChoice> getChosenScale() const noexcept { return chosenScale; }

    //==============================================================================
    // Key-snap model, shared with the editor and the saved state.
    std::array<std::atomic<bool>, 12> keyStates;
    std::array<std::atomic<int>, 12> keySnapVelocity;
    std::atomic<int> keySnapStart { 48 }, keySnapEnd { 95 };
    std::atomic<bool> keySnapAdditive { false };

    // Walk display, written by the audio thread and read by the editor.
    std::atomic<int> firstInputNote { -1 };
    std::atomic<int> lastTargetNote { -1 }, lastInterval { 0 };
    std::atomic<int> outputNote { -1 };
    std::atomic<int> displayedOutputNote { -1 };

    // Options (kept in the saved state).
    std::atomic<int> releaseMode { 1 };
    std::atomic<bool> overlapNotes { true };
    std::atomic<bool> pedalHoldsAnchor { false };
    std::atomic<bool> autoWalkEnabled { false };
    std::atomic<bool> modWheelToVel { false };
    std::atomic<bool> synthEnabled { true };
    std::atomic<bool> synthEnabledFromState { false };
    std::atomic<int> transposeMidiCC { -1 };
    std::atomic<bool> midiLearnActive { false };

    // Controllers: written by incoming MIDI and by the on-screen wheels.
    std::atomic<int> modWheelValue { 0 };
    std::atomic<int> pitchWheelValue { 8192 };
    std::atomic<bool> pitchWheelFromEditor { false };

    juce::AudioProcessorValueTreeState parameters;
    juce::MidiKeyboardState keyboardState;

    /** Per-machine settings, message thread only. */
    UserSettings userSettings;

    /** The machine's test-tone choice, which a project that keeps none of its own takes when
        it is loaded; a host may load on any thread, so it reads this copy, not the settings. */
    std::atomic<bool> machineToneChoice { true };

    /** What the saved state holds beyond the host parameters, as it is now. */
    velloran::SavedSettings savedSettings() const noexcept;

    juce::AudioParameterInt* transposeParam = nullptr;
    juce::AudioParameterInt* autoWalkSpeedParam = nullptr;
    juce::AudioParameterInt* autoWalkUnitParam = nullptr;

    //==============================================================================
    // Walk state, owned by the audio thread (public so tests can watch the engine).
    int walkCursor = 60;
    int soundingNote = -1, soundingChannel = 1;
    int soundingTrigger = -1;
    int firstNote = -1;
    int overlapSamples = 32;
    velloran::DeferredNoteOffs pendingNoteOffs;
    velloran::SoundingNotes soundingOutput;   // every key sounding at the MIDI output
    velloran::SynthWheels synthWheels;        // the wheels as the synth behind got them
    bool wasPlaying = false;
    int lastTranspose = 0;

    // Auto walk state, owned by the audio thread.
    int autoWalkState = Off;
    int autoWalkStep = 0;
    int autoWalkNote = -1, autoWalkChannel = 1, autoWalkVelocity = 100;
    velloran::TickPhase tickPhase;   // where the walk stands on the grid
    velloran::PlayHeadFollower playHeadFollower;
    velloran::TimePositionHold lv2TimePosition;   // LV2 hosts send the position only when it changes

    // Sustain pedal holding the anchor, owned by the audio thread.
    bool sustainDown = false;
    int pendingAnchorRelease = -1;     // the anchor as played, while only the pedal holds it
    int pendingAnchorTransposed = -1;

private:
    using PositionInfo = juce::Optional<juce::AudioPlayHead::PositionInfo>;

    /** What a key's note-on did, so that its note-off undoes exactly that, whatever the
        range or the transpose have become since. One per channel and key. */
    struct HeldKey
    {
        enum Kind : juce::uint8
        {
            up,
            teaching,   // taught the enabled keys
            walking,    // in the held collections
            raw,        // passed through while bypassed
            ended       // taken by the walk before a reset or a bypass: its note-off does nothing
        };
        Kind kind = up;
        int transposed = 0;   // the walking note as it entered the held collections
    };

    static BusesProperties busesForFormat (WrapperType format);

    // Saved state.
    /** Each sets what a saved state holds and returns what it set. */
    velloran::SavedSettings applyState (const juce::XmlElement& xml);
    velloran::SavedSettings applyRawState (const juce::uint8* bytes);
    void storeSettings (const velloran::SavedSettings& settings) noexcept;

    // Block steps.
    void resetWalk (int position, bool sendOwnAllNotesOff = true);
    void endWalk (int position);
    void forgetHeldKeys();
    void updateTestToneSwitch();
    void flushDeferredNoteOffsDueBy (int time);
    void advanceTo (int position, int flushLimit);
    PositionInfo readPlayHead (int numSamples);
    PositionInfo positionForBlock (int numSamples);
    static PositionInfo withoutNonsense (PositionInfo position) noexcept;
    void followMidiClockMessage (const juce::uint8* data, int size, int position, bool walkFollows);
    void finishMidiClockBlock (int numSamples);
    bool transportStarted (const PositionInfo& position);
    void handleController (int controller, int value, int position);
    void resetControllers (int position);
    void handleSustainPedal (int value, int position);
    void releaseAnchorAfterPedal (int position);
    void handleMessage (const juce::MidiMessageMetadata& event);
    void handleWheel (const juce::uint8* data, int size, int position);
    void followWheels (int position);
    bool walkHoldsPitchWheel() const noexcept;
    bool walkHoldsModWheel() const noexcept;
    void passThroughWhileBypassed (const juce::MidiMessageMetadata& event);
    HeldKey& heldKey (int channel, int note) noexcept;
    void noteOnReceived (int note, int velocity, int channel, int position);
    void noteOffReceived (int note, int channel, int position);
    void releaseTeachingKey (int note);
    void releaseWalkingKey (int note, int transposed, int position);
    void teachKey (int note, int velocity);
    void startAnchor (int transposedNote, int note, int velocity, int channel, int position);
    void walkToNote (int transposedNote, int note, int velocity, int channel, int position);
    void removeHeldWalkingNote (int transposed);

    // The auto walk's clock, run in pieces between the block's events.
    void beginAutoWalkBlock (const PositionInfo& position, int numSamples);
    void runAutoWalkClock (int fromSample, int toSample);
    void finishAutoWalkBlock();
    void resetAutoWalkPhase();
    void wrapLoopAt (int sample);
    double clockPpqAt (int sample) const noexcept;
    velloran::TickGrid tickGrid() const;
    void playAutoWalkTick (int step, int position);

    // Auto walk state updates made by the note handlers.
    void autoWalkAnchorStarted (int outputNoteNumber, int velocity, int channel);
    void autoWalkNoteAdded (int steps, int velocity, int channel, bool steppedNow);
    bool autoWalkKeyReleased (bool release, int keysStillHeld);
    void releaseAutoWalk();
    bool autoWalkOwnsSteps() const noexcept;

    // Output.
    void sendNoteOn (int channel, int note, int velocity, int position);
    void sendNoteOff (int channel, int note, int position);
    void sendNoteOffAfterOverlap (int channel, int note, int position);
    void sendAllNotesOff (int channel, int position);
    void writeNoteOff (int channel, int note, int position);
    void endEveryOutputNote (int position);
    void toneNoteOn (int channel, int note, int velocity);
    void toneNoteOff (int channel, int note);
    void renderTestTone (juce::AudioBuffer<float>& buffer);

    // Notifications.
    void notifyKeyStatesChanged();
    void deliverKeyStateNotifications();
    void timerCallback() override;
    void tellHostIfProjectChanged();

    void handleNoteOn (juce::MidiKeyboardState*, int, int, float) override {}
    void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override {}

    int getAutoWalkSpeed() const;
    int getAutoWalkUnit() const;
    double tickQuarters() const;   // the auto walk's tick length in quarter notes

    //==============================================================================
    mutable std::mutex heldNotesLock;
    velloran::NoteSet heldInputNotes;    // in-range notes held, transposed
    velloran::NoteOrder heldInputOrder;  // the same, in press order
    velloran::NoteSet pressedNotes;      // everything held, for display
    velloran::NoteSet snapChordNotes;    // teaching notes held (audio thread only)
    // snapChordNotes is not empty, for the project-change watch: set before a chord's first
    // key changes the keys, cleared once its last key is up.
    std::atomic<bool> teachingChordHeld { false };
    void teachingChordChanged() noexcept { teachingChordHeld = ! snapChordNotes.empty(); }
    std::array<HeldKey, 16 * 128> heldKeys {};   // audio thread only

    // The auto walk clock's view of the current block (audio thread only).
    velloran::PlayHeadFollower::Block clockBlock;
    double pieceStartPpq = 0.0;   // the timeline at pieceStartSample: the block's start, or a loop's wrap inside it
    int pieceStartSample = 0;
    double freeGridOrigin = 0.0;  // where the clock's own grid lies while no position is reported
    int clockPosition = 0;
    int clockBlockLength = 0;
    int ticksLeftInBlock = 0;
    juce::int64 blockStartSample = 0;   // samples the clock saw before this block
    static constexpr juce::int64 longAgo = -(juce::int64 (1) << 40);
    juce::int64 lastNoteSample = longAgo;   // the walk's last note (a tick, or the key that started or stepped it)
    double fastestBpmSinceNote = 120.0;     // the fastest tempo a block reported since then

    int panicHandledAt = -1;   // the sample of this block whose panic has reset the walk, until a note comes
    bool toneOn = true;     // the test-tone switch as this block sees it
    bool bypassed = false;  // the last block was the host's bypassed one

    velloran::TestToneSynthesiser synth;
    juce::MidiBuffer outputMidi, emptyMidi;

    // Called on the audio thread, so a plain array under listenerLock: walking it never
    // allocates (JUCE 8's ListenerList grows a list of its live iterators on first call).
    juce::Array<KeyStateListener*> keyStateListeners;
    juce::ListenerList<MidiLearnListener> midiLearnListeners;
    juce::SpinLock listenerLock;
    std::atomic<int> keyStateNewsDue { 0 };

    // Tempo and position when the host gives none: a MIDI clock on the input, else the
    // app's own tempo. The follower and its timeline belong to the audio thread.
    velloran::MidiClockFollower midiClock;
    std::int64_t midiClockSample = 0;
    bool hostTransportLeads = false;     // this block: the host plays and reports its position
    bool positionFromMidiClock = false;  // this block's position is the MIDI clock's
    double midiClockCeiling = 0.0;       // then: the song position of the next pulse, which no tick passes before it comes
    bool midiClockStartTaken = false;    // a Start or Continue reset the walk; its playing is no new start
    std::atomic<double> tempoWithoutHost { 0.0 };
    std::atomic<int> shownClockKind { 0 };
    std::atomic<double> shownClockBpm { 0.0 };
    std::atomic<int> learnedControllerToAnnounce { -1 };
    velloran::ProjectChangeWatch projectChangeWatch;

    std::optional<velloran::ScaleChoice> chosenScale;   // message thread only

    // Keeps the editor's decoded artwork while this instance lives, so that reopening the
    // window does not decode it again. Nothing is decoded until a window first opens.
    juce::SharedResourcePointer<SharedArtwork> editorArtwork;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessor)
};
