#include "RandomPerformer.h"

namespace velloran::test
{
RandomPerformer::RandomPerformer (juce::int64 seed) : random (seed) {}

void RandomPerformer::add (juce::MidiBuffer& midi, int position, int status, int data1, int data2)
{
    const juce::uint8 bytes[] { (juce::uint8) status, (juce::uint8) data1, (juce::uint8) data2 };
    midi.addEvent (bytes, data2 < 0 ? 2 : 3, position);
}

void RandomPerformer::nextBlock (juce::MidiBuffer& midi, int numSamples, PluginProcessor& processor, ManualPlayHead& playHead)
{
    midi.clear();

    // Options, automation and the transport change now and then between blocks.
    if (random.nextInt (400) == 0)
        processor.autoWalkEnabled = ! processor.autoWalkEnabled;
    if (random.nextInt (300) == 0)
        processor.midiLearnActive = true;
    if (random.nextInt (500) == 0)
        processor.setTranspose (random.nextInt ({ -24, 25 }));
    if (random.nextInt (500) == 0)
        processor.pedalHoldsAnchor = ! processor.pedalHoldsAnchor;
    if (random.nextInt (700) == 0)
        processor.releaseMode = 1 - processor.releaseMode;
    if (random.nextInt (300) == 0)
        *processor.autoWalkSpeedParam = random.nextInt (6);
    if (random.nextInt (600) == 0)
        playHead.playing = ! playHead.playing;
    if (random.nextInt (300) == 0)
    {
        playHead.bpm = 30.0 + random.nextInt (300);
        ppq += random.nextInt ({ -8, 40 });   // jumps both ways
    }
    if (random.nextInt (400) == 0)
        recallAProject (processor);
    if (random.nextInt (300) == 0)
        processor.synthEnabled = ! processor.synthEnabled;
    if (random.nextInt (400) == 0)
    {
        // Loop a stretch of a few beats, or stop looping.
        loopStart = std::floor (ppq) + random.nextInt (4) * 0.25;
        loopEnd = random.nextBool() ? loopStart + 0.5 + random.nextInt (16) * 0.25 : -1.0;
    }

    // What hosts report: positions that wobble by a few milliseconds, now and then a
    // stretch without a position, some hosts no tempo at all; and tempo automation that
    // changes the tempo inside a block, which the host reports from the next block on.
    if (positionlessBlocks == 0 && random.nextInt (800) == 0)
        positionlessBlocks = 1 + random.nextInt (30);
    if (random.nextInt (1500) == 0)
        playHead.reportsBpm = ! playHead.reportsBpm;

    const double wobble = (random.nextDouble() * 2.0 - 1.0) * 0.004 * playHead.bpm / 60.0;
    playHead.ppq = positionlessBlocks > 0 ? juce::Optional<double>() : juce::Optional<double> (ppq + wobble);
    positionlessBlocks = std::max (0, positionlessBlocks - 1);

    const int tempoChangeAt = random.nextInt (40) == 0 ? random.nextInt (std::max (1, numSamples)) : numSamples;
    ppq += tempoChangeAt / 48000.0 * playHead.bpm / 60.0;
    if (tempoChangeAt < numSamples)
    {
        playHead.bpm = 30.0 + random.nextInt (300);
        ppq += (numSamples - tempoChangeAt) / 48000.0 * playHead.bpm / 60.0;
    }

    if (loopEnd > loopStart && ppq >= loopEnd)
        ppq = loopStart + (ppq - loopEnd);

    if (numSamples <= 0)
        return;

    // Positions in time order, so that what `held` says is what the engine hears.
    std::array<int, 8> positions {};
    const int count = random.nextInt (9);
    for (int i = 0; i < count; ++i)
        positions[(size_t) i] = random.nextInt (numSamples);
    std::sort (positions.begin(), positions.begin() + count);

    for (int i = 0; i < count; ++i)
    {
        const int position = positions[(size_t) i];
        const int channel = random.nextInt (16);
        const int kind = random.nextInt (100);

        if (kind < 5)
        {
            // The key just let go, struck again at once (with the pedal down, a re-strike).
            add (midi, position, 0x90 | lastReleasedChannel, lastReleasedNote, 1 + random.nextInt (127));
            held[(size_t) lastReleasedChannel][(size_t) lastReleasedNote] = true;
        }
        else if (kind < 45)
        {
            const int note = random.nextInt ({ 20, 110 });   // both teaching and walking notes
            add (midi, position, 0x90 | channel, note, 1 + random.nextInt (127));
            held[(size_t) channel][(size_t) note] = true;
        }
        else if (kind < 80)
        {
            // Release a held note on this channel (sometimes as a note-on with velocity 0).
            const int start = random.nextInt (128);
            for (int i = 0; i < 128; ++i)
            {
                const int note = (start + i) % 128;
                if (held[(size_t) channel][(size_t) note])
                {
                    if (random.nextBool())
                        add (midi, position, 0x80 | channel, note, random.nextInt (128));
                    else
                        add (midi, position, 0x90 | channel, note, 0);
                    held[(size_t) channel][(size_t) note] = false;
                    lastReleasedNote = note;
                    lastReleasedChannel = channel;
                    break;
                }
            }
        }
        else if (kind < 85) add (midi, position, 0xb0 | channel, 64, random.nextBool() ? 127 : 0);
        else if (kind < 90) add (midi, position, 0xe0 | channel, random.nextInt (128), random.nextInt (128));
        else if (kind < 94) add (midi, position, 0xb0 | channel, 1, random.nextInt (128));
        else if (kind < 96)
        {
            // Now and then the host's panic or a reset of all controllers.
            static constexpr int channelModes[] { 120, 121, 123 };
            const int number = random.nextInt (25) == 0 ? channelModes[random.nextInt (3)] : random.nextInt (120);
            add (midi, position, 0xb0 | channel, number, number >= 120 ? 0 : random.nextInt (128));
        }
        else if (kind < 98) add (midi, position, 0xa0 | channel, random.nextInt (128), random.nextInt (128));
        else                add (midi, position, 0xc0 | channel, random.nextInt (128));
    }
}

void RandomPerformer::recallAProject (PluginProcessor& processor)
{
    // What a recalled project or preset changes under the audio thread while keys are held.
    // The range stays above the lowest notes, which tests keep for teaching.
    processor.keySnapStart = 36 + random.nextInt (25);
    processor.keySnapEnd = 70 + random.nextInt (40);
    processor.releaseMode = random.nextInt (2);
    processor.pedalHoldsAnchor = random.nextBool();
    processor.overlapNotes = random.nextBool();
    processor.autoWalkEnabled = random.nextBool();
    processor.keySnapAdditive = random.nextBool();
    *processor.autoWalkUnitParam = random.nextInt (3);
}

void RandomPerformer::releaseEverything (juce::MidiBuffer& midi)
{
    midi.clear();

    for (int channel = 0; channel < 16; ++channel)
    {
        add (midi, 0, 0xb0 | channel, 64, 0);

        for (int note = 0; note < 128; ++note)
            if (std::exchange (held[(size_t) channel][(size_t) note], false))
                add (midi, 1, 0x80 | channel, note, 0);
    }
}

} // namespace velloran::test
