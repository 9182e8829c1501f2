// Loading: small layouts of our own for the edge cases, then the real embedded layout.

#include "JuceCompat.h"
#include "LayoutTestSupport.h"
#include "layout/FigmaRenderer.h"
#include "layout/MenuStyle.h"
#include "widgets/FilmstripSlider.h"

#include <gtest/gtest.h>

using velloran::test::FixtureFiles;
using velloran::test::mouseEventAt;

namespace
{
bool takesClicks (const juce::Component& component)
{
    bool self = false, children = false;
    component.getInterceptsMouseClicks (self, children);
    return self;
}

struct FixtureRenderer
{
    explicit FixtureRenderer (const std::string& layout)
    {
        files.add ("figma-elements.json", layout);
        files.add ("wheel.svg", velloran::test::svgStrip (4, 10, juce::StringArray::fromTokens (juce::String::repeatedString ("#ff0000 ", 128).trim(), false)));
        files.add ("strip.png", velloran::test::pngWithRowLevels (4, 256));
    }

    FixtureFiles files;
    std::unique_ptr<FigmaRenderer> renderer = std::make_unique<FigmaRenderer> (files.lookup());
};

/** The menu style is shared by the whole process; tests that load a theme put it back. */
struct MenuStyleRestorer
{
    MenuStyle saved = getMenuStyle();
    ~MenuStyleRestorer() { getMenuStyle() = saved; }
};
} // namespace

TEST (RendererLoad, DocumentCases)
{
    struct Case { const char* what; const char* layout; bool loads; int rootWidth, rootChildren; };

    const Case cases[] {
        { "empty elements", R"({"width": 100, "height": 50, "elements": []})", true, 100, 0 },
        { "not an object", R"([1, 2])", false, 0, 0 },
        { "not JSON", "{ nope", false, 0, 0 },
        { "no elements array: root already sized", R"({"width": 120.9, "height": 50, "elements": {}})", false, 120, 0 },
        { "entries that are not objects are skipped", R"({"width": 10, "height": 10, "elements": [1, {"name": "a"}, "b", {"name": "c"}]})", true, 10, 2 },
    };

    for (auto& c : cases)
    {
        FixtureRenderer fixture (c.layout);
        EXPECT_EQ (fixture.renderer->load(), c.loads) << c.what;
        EXPECT_EQ (fixture.renderer->root.getWidth(), c.rootWidth) << c.what;
        EXPECT_EQ (fixture.renderer->root.getNumChildComponents(), c.rootChildren) << c.what;
    }

    FixtureFiles nothing;
    FigmaRenderer missing (nothing.lookup());
    EXPECT_FALSE (missing.load());
    EXPECT_EQ (missing.findElement ("anything"), nullptr);
}

TEST (RendererLoad, NamesAndTree)
{
    FixtureRenderer fixture (R"({"width": 100, "height": 100, "elements": [
        {"name": "twin", "x": 1},
        {"name": "twin", "x": 2, "children": [{"name": "inner", "x": 3.6, "y": 4, "width": 5, "height": 6},
                                               {"name": "outer"}]},
        {"name": "outer", "x": 7},
        {"name": "", "x": 8}]})");
    auto& renderer = *fixture.renderer;
    ASSERT_TRUE (renderer.load());

    EXPECT_EQ (renderer.findElement ("twin")->getX(), 2);       // the one built last
    EXPECT_EQ (renderer.findElement ("outer")->getX(), 7);
    EXPECT_EQ (renderer.findElement (""), nullptr);             // unnamed: never registered
    EXPECT_EQ (renderer.findElement ("nothing"), nullptr);

    auto* inner = renderer.findElement ("inner");
    EXPECT_EQ (inner->getParentComponent(), renderer.findElement ("twin"));
    EXPECT_EQ (inner->getBounds(), juce::Rectangle<int> (4, 4, 5, 6));   // relative to its parent

    // Depth first, parents before children.
    juce::StringArray order;
    for (auto* element : renderer.getElements())
        order.add (element->name + "@" + juce::String (element->getX()));
    EXPECT_EQ (order.joinIntoString (" "), "twin@1 twin@2 inner@4 outer@0 outer@7 @8");
}

TEST (RendererLoad, ChildOfTheSameNameWins)
{
    FixtureRenderer fixture (R"({"elements": [{"name": "a", "x": 1, "children": [{"name": "a", "x": 2}]}]})");
    ASSERT_TRUE (fixture.renderer->load());
    EXPECT_EQ (fixture.renderer->findElement ("a")->getX(), 2);
}

TEST (RendererLoad, SliderReplacement)
{
    FixtureRenderer fixture (R"({"elements": [
        {"name": "vector", "width": 4, "height": 10, "numFrames": 128, "imgFile": "wheel.svg", "textContent": "x"},
        {"name": "raster", "width": 4, "height": 2, "numFrames": 128, "imgFile": "strip.png"},
        {"name": "broken", "width": 4, "height": 10, "numFrames": 128, "imgFile": "missing.svg"},
        {"width": 4, "height": 10, "numFrames": 128, "imgFile": "wheel.svg"}]})");
    auto& renderer = *fixture.renderer;
    ASSERT_TRUE (renderer.load());

    for (auto* name : { "vector", "raster" })
    {
        auto* element = renderer.findElement (name);
        auto* slider = renderer.findSlider (name);
        ASSERT_NE (slider, nullptr) << name;
        EXPECT_EQ (slider->getParentComponent(), element) << name;
        EXPECT_EQ (slider->getBounds(), element->getLocalBounds()) << name;
        EXPECT_FALSE (takesClicks (*element)) << name;
        EXPECT_FALSE (element->hasPicture()) << name;
        EXPECT_TRUE (element->textContent.isEmpty()) << name;
    }

    // A strip that failed to parse: no slider, no picture, but still a wheel element.
    auto* broken = renderer.findElement ("broken");
    EXPECT_EQ (renderer.findSlider ("broken"), nullptr);
    EXPECT_FALSE (broken->hasPicture());
    EXPECT_TRUE (takesClicks (*broken));

    // Unnamed: no slider; dragging the element itself turns it.
    auto* unnamed = renderer.getElements().getLast();
    EXPECT_EQ (unnamed->getNumChildComponents(), 0);
    EXPECT_EQ (unnamed->svgFrames.size(), 128u);
    unnamed->mouseDown (mouseEventAt (*unnamed, { 2.0f, 5.0f }));
    unnamed->mouseDrag (mouseEventAt (*unnamed, { 2.0f, -95.0f }));
    EXPECT_EQ (unnamed->currentFrame, 64);
}

TEST (RendererLoad, ClickTakingAndTextRoom)
{
    FixtureRenderer fixture (R"({"elements": [
        {"name": "picture", "numFrames": 1, "children": [{"name": "button", "numFrames": 2}]},
        {"name": "panel", "numFrames": 1, "backgroundBlur": 4},
        {"name": "grown", "height": 23, "text": {"fontSize": 20, "x": 4, "y": 4, "width": 11, "height": 14}}]})");
    auto& renderer = *fixture.renderer;
    ASSERT_TRUE (renderer.load());

    EXPECT_FALSE (takesClicks (*renderer.findElement ("picture")));
    EXPECT_TRUE (takesClicks (*renderer.findElement ("button")));
    EXPECT_TRUE (takesClicks (*renderer.findElement ("panel")));

    // A one-frame panel with a backdrop takes clicks, so its callbacks fire.
    auto* panel = renderer.findElement ("panel");
    int released = 0;
    panel->onMouseUp = [&] (FigmaElement*, const juce::MouseEvent&) { ++released; };
    panel->mouseUp (mouseEventAt (*panel, {}));
    EXPECT_EQ (released, 1);

    auto* grown = renderer.findElement ("grown");
    EXPECT_EQ (grown->getHeight(), 28);
    EXPECT_EQ (grown->roundedBounds.getHeight(), 23);
}

TEST (RendererLoad, NoFontsMeansDefaultTypefaces)
{
    MenuStyleRestorer restore;
    FixtureRenderer fixture (R"({"elements": [{"name": "label", "textContent": "x", "text": {"fontFamily": "DM Sans", "fontSize": 10}}]})");
    fixture.files.add ("theme.json", R"({"menu": {"itemHeight": 30}})");
    ASSERT_TRUE (fixture.renderer->load());

    EXPECT_EQ (fixture.renderer->findElement ("label")->typeface, nullptr);
    EXPECT_EQ (getMenuStyle().itemHeight, 30);
    EXPECT_EQ (getMenuStyle().typeface, nullptr);
}

class EmbeddedLayout : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        restorer = new MenuStyleRestorer();
        renderer = new FigmaRenderer();
        loaded = renderer->load();
    }

    static void TearDownTestSuite()
    {
        delete renderer;
        delete restorer;
    }

    static inline MenuStyleRestorer* restorer = nullptr;
    static inline FigmaRenderer* renderer = nullptr;
    static inline bool loaded = false;
};

TEST_F (EmbeddedLayout, LoadsTheTopLevelElementsInOrder)
{
    ASSERT_TRUE (loaded);
    EXPECT_EQ (renderer->root.getBounds(), juce::Rectangle<int> (0, 0, 800, 414));

    juce::StringArray names;
    for (auto* child : renderer->root.getChildren())
        names.add (child->getName());

    EXPECT_EQ (names.joinIntoString (" "),
               "background keyboard modwheel pitchwheel synth_lead_mode auto_walk straight dotted triplet "
               "speed_32nd speed_16th speed_8th speed_quarter speed_half speed_whole mw_to_vel transpose "
               "transpose_dec transpose_slider transpose_inc title test_tone scale");

    auto* background = renderer->findElement ("background");
    ASSERT_EQ (background->getNumChildComponents(), 2);
    EXPECT_EQ (renderer->findElement ("walk_down")->getParentComponent(), background);

    auto* keyboard = renderer->findElement ("keyboard");
    EXPECT_EQ (keyboard->getNumChildComponents(), 72);
    EXPECT_EQ (keyboard->getChildComponent (0)->getName(), "b5");
    EXPECT_EQ (renderer->findElement ("csharp0")->svgFrames.size(), 2u);
    EXPECT_TRUE (renderer->findElement ("csharp0")->hasShadow);

    EXPECT_EQ (renderer->findElement ("straight")->getX(), 291);
    EXPECT_EQ (renderer->findElement ("transpose_dec")->getHeight(), 28);
    EXPECT_EQ (renderer->findElement ("transpose_inc")->getHeight(), 28);
    EXPECT_EQ (renderer->findElement ("walk_down")->svgFrames.size(), 1u);
    EXPECT_EQ (renderer->findElement ("synth_lead_mode")->svgFrames.size(), 6u);
    EXPECT_TRUE (renderer->findElement ("background")->image.isValid());
}

TEST_F (EmbeddedLayout, WheelsBecameSliders)
{
    for (auto* name : { "modwheel", "pitchwheel" })
    {
        auto* slider = dynamic_cast<FilmstripSlider*> (renderer->findSlider (name));
        ASSERT_NE (slider, nullptr) << name;
        EXPECT_EQ (slider->getParentComponent(), renderer->findElement (name));
        EXPECT_EQ (slider->getNumFrames(), 128);
        EXPECT_TRUE (renderer->findElement (name)->svgFrames.empty());
    }

    EXPECT_EQ (renderer->findSlider ("transpose"), nullptr);
}

TEST_F (EmbeddedLayout, WhichElementsTakeClicks)
{
    for (auto* name : { "walk_down", "c0", "csharp0", "synth_lead_mode", "auto_walk", "transpose", "straight",
                        "speed_16th", "mw_to_vel", "transpose_dec", "transpose_inc", "test_tone" })
        EXPECT_TRUE (takesClicks (*renderer->findElement (name))) << name;

    for (auto* name : { "background", "keyboard", "title", "transpose_slider", "modwheel", "pitchwheel" })
        EXPECT_FALSE (takesClicks (*renderer->findElement (name))) << name;
}

TEST_F (EmbeddedLayout, ThemeAndFontsAreInPlace)
{
    EXPECT_EQ (getMenuStyle().leftPad, 24);
    EXPECT_EQ (getMenuStyle().typeface, renderer->getTypeface ("DM Sans", 400));
    EXPECT_EQ (getMenuStyle().boldTypeface, renderer->getTypeface ("DM Sans", 700));
    EXPECT_NE (getMenuStyle().typeface, nullptr);
    EXPECT_EQ (renderer->findElement ("transpose_slider")->typeface, renderer->getTypeface ("DM Sans", 700));
    EXPECT_EQ (renderer->findElement ("straight")->typeface, nullptr);   // Roboto 700 is not embedded
}

TEST_F (EmbeddedLayout, PaintsTheWholeSurface)
{
    const auto image = velloran::test::paintInto (renderer->root, { 0, 0, 800, 414 });

    // The background picture covers everything; the transpose value sits on its lime field.
    EXPECT_EQ (image.getPixelAt (400, 300).getAlpha(), 255);
    EXPECT_EQ (image.getPixelAt (684, 90), juce::Colour (0xFFF1FFCC));
}
