#pragma once

#include <array>
#include <cstddef>

// Note-offs of overlapped walk notes whose 2 ms overlap runs past the end of a block.
// Every one is kept (a dropped note-off is a stuck note) and sent in the next block.
namespace velloran
{
class DeferredNoteOffs
{
public:
    struct NoteOff
    {
        int channel = 1;
        int note = -1;
        int time = 0;   // sample position in the next block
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

    bool empty() const noexcept { return count == 0; }
    int size() const noexcept   { return count; }
    void clear() noexcept       { count = 0; }

    const NoteOff* begin() const noexcept { return entries.data(); }
    const NoteOff* end() const noexcept   { return entries.data() + count; }

private:
    std::array<NoteOff, capacity> entries {};
    int count = 0;
};
} // namespace velloran
