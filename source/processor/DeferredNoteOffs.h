#pragma once

#include <array>
#include <cstddef>

// Note-offs of overlapped walk notes, waiting for their 2 ms overlap to run out. Each waits
// here until the engine reaches its sample, in this block or a later one. It can go out
// sooner: a note struck again in the meantime takes its note-off out early (see
// sendNoteOn), a reset sends every waiting one at its own sample, and a block shorter than
// the wait that is left brings it in to its last sample (limitTimes), since a block never
// knows whether the host sends another. None is ever dropped; a dropped note-off is a
// stuck note.
namespace velloran
{
class DeferredNoteOffs
{
public:
    struct NoteOff
    {
        int channel = 1;
        int note = -1;
        int time = 0;   // sample position, counted from the start of the current block
    };

    static constexpr int capacity = 128;

    /** Queues a note-off; returns false when full, in which case the caller sends it now. */
    bool push (NoteOff noteOff) noexcept
    {
        if (count >= capacity)
            return false;

        entries[(std::size_t) count++] = noteOff;
        return true;
    }

    /** Takes out the note-off queued for this key, if any; true when there was one. */
    bool remove (int channel, int note) noexcept
    {
        for (int i = 0; i < count; ++i)
        {
            if (entries[(std::size_t) i].channel == channel && entries[(std::size_t) i].note == note)
            {
                eraseAt (i);
                return true;
            }
        }

        return false;
    }

    /** Takes out the earliest note-off due at or before `time`, in queue order among equals.
        Returns false when none is due. */
    bool popDue (int time, NoteOff& result) noexcept
    {
        int earliest = -1;

        for (int i = 0; i < count; ++i)
            if (entries[(std::size_t) i].time <= time && (earliest < 0 || entries[(std::size_t) i].time < entries[(std::size_t) earliest].time))
                earliest = i;

        if (earliest < 0)
            return false;

        result = entries[(std::size_t) earliest];
        eraseAt (earliest);
        return true;
    }

    /** Takes out the note-off queued first, whatever its time. Returns false when empty. */
    bool takeFirst (NoteOff& result) noexcept
    {
        if (count == 0)
            return false;

        result = entries[0];
        eraseAt (0);
        return true;
    }

    /** Moves every waiting time to the next block's sample count. */
    void advanceBlock (int numSamples) noexcept
    {
        for (int i = 0; i < count; ++i)
            entries[(std::size_t) i].time -= numSamples;
    }

    /** Brings note-offs carried into a block shorter than their wait to its last sample. */
    void limitTimes (int lastSample) noexcept
    {
        for (int i = 0; i < count; ++i)
            if (entries[(std::size_t) i].time > lastSample)
                entries[(std::size_t) i].time = lastSample;
    }

    bool empty() const noexcept { return count == 0; }
    int size() const noexcept   { return count; }
    void clear() noexcept       { count = 0; }

    const NoteOff* begin() const noexcept { return entries.data(); }
    const NoteOff* end() const noexcept   { return entries.data() + count; }

private:
    void eraseAt (int i) noexcept
    {
        for (int j = i + 1; j < count; ++j)
            entries[(std::size_t) j - 1] = entries[(std::size_t) j];

        --count;
    }

    std::array<NoteOff, capacity> entries {};
    int count = 0;
};
} // namespace velloran
