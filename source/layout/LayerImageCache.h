#pragma once

#include "JuceCompat.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

/** A description of everything a drawing depends on, to look its image up by. Values are
    written as bytes; objects the drawing reads (a picture, a typeface, a vector frame) are
    written as their addresses and held, so that no other object can take an address while
    a key naming it lives. Two keys with the same bytes therefore describe the same drawing. */
class LayerKey
{
public:
    template <typename Value>
    void add (const Value& value)
    {
        static_assert (std::is_trivially_copyable_v<Value>);
        bytes.append (reinterpret_cast<const char*> (&value), sizeof (Value));
    }

    void add (const juce::String&);
    void add (juce::Colour colour) { add (colour.getARGB()); }
    void add (juce::Rectangle<int>);
    void add (juce::Rectangle<float>);
    void add (juce::Point<int>);
    void add (juce::Point<float>);

    /** Any reference-counted object: a typeface, an image's pixels. Null is allowed. */
    void hold (juce::ReferenceCountedObject*);
    void hold (const juce::Image& image) { hold (velloran::compat::pixelDataOf (image)); }
    void hold (std::shared_ptr<const void>);

    const std::string& getBytes() const noexcept { return bytes; }

private:
    std::string bytes;
    std::vector<juce::ReferenceCountedObjectPtr<juce::ReferenceCountedObject>> heldObjects;
    std::vector<std::shared_ptr<const void>> heldShared;
};

/** Images of drawn layers by the key of what they show, so that a window opened again at the
    same size finds its elements' pictures drawn. Holds at most `maximumBytes` of pixels:
    past that the images used longest ago go first. The images it hands out are shared and
    must never be drawn into. For the message thread only. */
class LayerImageCache
{
public:
    explicit LayerImageCache (size_t maximumBytes);

    /** The image kept under the key, or an invalid image. */
    juce::Image find (const LayerKey&);

    /** Keeps `image` (valid, never to be drawn into again) under the key. */
    void add (LayerKey, const juce::Image& image);

    size_t getBytesHeld() const noexcept { return bytesHeld; }
    size_t getMaximumBytes() const noexcept { return maximumBytes; }
    int getNumImages() const noexcept { return (int) entries.size(); }

private:
    struct Entry
    {
        LayerKey key;
        juce::Image image;
        size_t bytes = 0;
        juce::uint64 lastUse = 0;
    };

    void dropOldestUntilWithin (size_t limit);

    const size_t maximumBytes;
    size_t bytesHeld = 0;
    juce::uint64 useCounter = 0;
    std::map<std::string, Entry> entries;

    JUCE_DECLARE_NON_COPYABLE (LayerImageCache)
};
