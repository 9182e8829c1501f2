/*
 * `LayerKey` turns drawing inputs into a byte string: plain values as their raw bytes, and objects
 * as their addresses with a reference kept on them. `LayerImageCache` maps those byte strings to
 * images within a byte budget. `find` and `add` stamp each entry with a rising counter, and
 * eviction drops the lowest stamp first.
 */
#include "layout/LayerImageCache.h"

#include <algorithm>

void LayerKey::add (const juce::String& text)
{
    const auto utf8 = text.toRawUTF8();
    const auto length = text.getNumBytesAsUTF8();
    add (length);   // so that "ab" + "c" is not "a" + "bc"
    bytes.append (utf8, length);
}

void LayerKey::add (juce::Rectangle<int> r)
{
    for (auto v : { r.getX(), r.getY(), r.getWidth(), r.getHeight() })
        add (v);
}

void LayerKey::add (juce::Rectangle<float> r)
{
    for (auto v : { r.getX(), r.getY(), r.getWidth(), r.getHeight() })
        add (v);
}

void LayerKey::add (juce::Point<int> p)
{
    add (p.x);
    add (p.y);
}

void LayerKey::add (juce::Point<float> p)
{
    add (p.x);
    add (p.y);
}

void LayerKey::hold (juce::ReferenceCountedObject* object)
{
    // The address is written even for null, so a key naming no object differs from one naming an
    // object.
    add (reinterpret_cast<std::uintptr_t> (object));

    if (object != nullptr)
        heldObjects.emplace_back (object);
}

void LayerKey::hold (std::shared_ptr<const void> object)
{
    add (reinterpret_cast<std::uintptr_t> (object.get()));

    if (object != nullptr)
        heldShared.push_back (std::move (object));
}

LayerImageCache::LayerImageCache (size_t maximum)
    : maximumBytes (maximum)
{
}

juce::Image LayerImageCache::find (const LayerKey& key)
{
    const auto found = entries.find (key.getBytes());

    if (found == entries.end())
        return {};

    found->second.lastUse = ++useCounter;
    return found->second.image;
}

void LayerImageCache::add (LayerKey key, const juce::Image& image)
{
    if (! image.isValid())
        return;

    // Every pixel counts as four bytes whatever the image format: a 200 × 100 image counts 80,000
    // bytes. An image larger than the whole budget is not kept at all.
    const auto bytes = (size_t) image.getWidth() * (size_t) image.getHeight() * 4;

    if (bytes > maximumBytes)
        return;

    auto keyBytes = key.getBytes();

    // An entry already under this key is removed and uncounted first, so its bytes are not counted
    // twice.
    if (const auto existing = entries.find (keyBytes); existing != entries.end())
    {
        bytesHeld -= existing->second.bytes;
        entries.erase (existing);
    }

    // This cannot underflow: `bytes` is at most `maximumBytes`, as checked above.
    dropOldestUntilWithin (maximumBytes - bytes);

    entries[std::move (keyBytes)] = Entry { std::move (key), image, bytes, ++useCounter };
    bytesHeld += bytes;
}

void LayerImageCache::dropOldestUntilWithin (size_t limit)
{
    // Each eviction scans every entry for the lowest stamp, so the cost grows with the entry
    // count.
    while (bytesHeld > limit && ! entries.empty())
    {
        const auto oldest = std::min_element (entries.begin(), entries.end(),
                                              [] (const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        bytesHeld -= oldest->second.bytes;
        entries.erase (oldest);
    }
}
