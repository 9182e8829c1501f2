#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velloran::test
{
/** Stands in for a host's window around an editor, without a window system: it gathers
    every area the editor and its children ask to repaint, as a window's peer does, and
    paints exactly those areas when asked, as the peer does on its next paint.

    The framework reports each repaint that reaches a top-level component to that
    component's cached image before it would go to the peer; the collector is that cached
    image, so every repaint of the content arrives here, in window coordinates. */
class RepaintCollector final : public juce::Component
{
public:
    explicit RepaintCollector (juce::Component& contentToShow)
        : content (contentToShow)
    {
        setBounds (content.getBounds().withZeroOrigin());
        addAndMakeVisible (content);
        setVisible (true);
        setCachedComponentImage (new Collector (*this));
        pending = getLocalBounds();   // a new window is painted whole
    }

    ~RepaintCollector() override
    {
        setCachedComponentImage (nullptr);
        removeChildComponent (&content);
    }

    /** What has been asked to repaint since the last paint, window coordinates. */
    const juce::RectangleList<int>& getPendingArea() const noexcept { return pending; }

    /** Paints the pending areas into a window-sized image and forgets them: returns the
        area painted. */
    juce::RectangleList<int> paintPending (juce::Image& image)
    {
        auto area = std::exchange (pending, {});
        area.clipTo (getLocalBounds());

        if (! area.isEmpty())
        {
            juce::Graphics g (image);
            g.reduceClipRegion (area);
            content.paintEntireComponent (g, true);
        }

        return area;
    }

private:
    struct Collector final : juce::CachedComponentImage
    {
        explicit Collector (RepaintCollector& o) : owner (o) {}

        void paint (juce::Graphics& g) override       { owner.content.paintEntireComponent (g, true); }
        bool invalidateAll() override                 { owner.pending.add (owner.getLocalBounds()); return false; }
        bool invalidate (const juce::Rectangle<int>& area) override
        {
            owner.pending.add (area);
            return false;
        }
        void releaseResources() override {}

        RepaintCollector& owner;
    };

    juce::Component& content;
    juce::RectangleList<int> pending;
};
} // namespace velloran::test
