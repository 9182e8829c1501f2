#pragma once

#include <array>
#include <cstddef>
#include <bitset>
#include <set>

// Fixed-capacity note containers for the audio thread: none of them allocates.
namespace velloran
{
/** An ordered set of note numbers. Holds transposed notes, so it covers −32 … 159
    (played notes 0 … 127 plus a transpose of up to ±24); notes outside are ignored. */
class NoteSet
{
public:
    static constexpr int lowest = -32;
    static constexpr int highest = 159;

    void insert (int note) noexcept          { if (inRange (note)) bits.set (index (note)); }
    void erase (int note) noexcept           { if (inRange (note)) bits.reset (index (note)); }
    bool contains (int note) const noexcept  { return inRange (note) && bits.test (index (note)); }
    bool empty() const noexcept              { return bits.none(); }
    int size() const noexcept                { return (int) bits.count(); }
    void clear() noexcept                    { bits.reset(); }

    /** A copy as a standard set, for the message thread. */
    std::set<int> toStdSet() const
    {
        std::set<int> result;
        for (int note = lowest; note <= highest; ++note)
            if (contains (note))
                result.insert (note);
        return result;
    }

private:
    static constexpr bool inRange (int note) noexcept { return note >= lowest && note <= highest; }
    static constexpr std::size_t index (int note) noexcept { return (std::size_t) (note - lowest); }

    std::bitset<(std::size_t) (highest - lowest + 1)> bits;
};

/** Notes in the order they were pressed; a note pressed twice is listed twice. When full,
    further presses are not recorded (far beyond any real playing). */
class NoteOrder
{
public:
    static constexpr int capacity = 512;

    void append (int note) noexcept          { if (count < capacity) notes[(std::size_t) count++] = note; }
    bool empty() const noexcept              { return count == 0; }
    int size() const noexcept                { return count; }
    int front() const noexcept               { return notes[0]; }
    int back() const noexcept                { return notes[(std::size_t) count - 1]; }
    void clear() noexcept                    { count = 0; }

    int countOf (int note) const noexcept
    {
        int found = 0;
        for (int i = 0; i < count; ++i)
            found += notes[(std::size_t) i] == note ? 1 : 0;
        return found;
    }

    /** Removes the oldest occurrence of the note, if any. */
    void removeFirst (int note) noexcept
    {
        for (int i = 0; i < count; ++i)
        {
            if (notes[(std::size_t) i] == note)
            {
                for (int j = i + 1; j < count; ++j)
                    notes[(std::size_t) j - 1] = notes[(std::size_t) j];

                --count;
                return;
            }
        }
    }

private:
    std::array<int, capacity> notes {};
    int count = 0;
};
} // namespace velloran
