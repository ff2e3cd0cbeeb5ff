// Window-to-canvas mapping, hit testing and the widgets' pointer handling;
// layout groups, scroll rects and the recycling list.
#include <gtest/gtest.h>

#include "SceneFakes.h"
#include "Tovalen/Engine/Scene/Button.h"
#include "Tovalen/Engine/Scene/Image.h"
#include "Tovalen/Engine/Scene/LayoutGroup.h"
#include "Tovalen/Engine/Scene/OpacityGroup.h"
#include "Tovalen/Engine/Scene/RecyclingList.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/Scene/ScrollRect.h"
#include "Tovalen/Engine/Scene/Slider.h"
#include "Tovalen/Engine/Scene/Text.h"
#include "Tovalen/Engine/Scene/TextInput.h"
#include "Tovalen/Engine/Scene/Toggle.h"

namespace Tovalen::Engine {
namespace {

struct MapCase {
    const char* name;
    float windowW, windowH;
    Vec2 window, canvas;
    bool inside;
};

class Mapping : public testing::TestWithParam<MapCase> {};

TEST_P(Mapping, WindowPixelsToCanvasUnits) {
    const MapCase& c = GetParam();
    const CanvasMapping m(1080, 1920, c.windowW, c.windowH);
    const Vec2 got = m.WindowToCanvas(c.window);
    EXPECT_NEAR(got.x, c.canvas.x, 1e-3);
    EXPECT_NEAR(got.y, c.canvas.y, 1e-3);
    EXPECT_EQ(m.InsideCanvas(got), c.inside);
    const Vec2 back = m.CanvasToWindow(got);
    EXPECT_NEAR(back.x, c.window.x, 1e-3);
    EXPECT_NEAR(back.y, c.window.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Mapping,
    testing::Values(MapCase{"SameSize", 1080, 1920, {10, 20}, {10, 20}, true},
                    MapCase{"HalfSize", 540, 960, {270, 480}, {540, 960}, true},
                    // Wide window: height decides (scale 0.5), bars left and right.
                    MapCase{"Pillarbox", 1920, 960, {690, 0}, {0, 0}, true},
                    MapCase{"PillarboxBar", 1920, 960, {100, 100}, {-1180, 200}, false},
                    // Tall window: width decides (scale 1), bars top and bottom.
                    MapCase{"Letterbox", 1080, 2320, {1080, 2120}, {1080, 1920}, true},
                    MapCase{"LetterboxBar", 1080, 2320, {500, 100}, {500, -100}, false}),
    [](const auto& p) { return std::string(p.param.name); });

// The canvas a window's shape gets: the reference grown on one side to the
// window's shape within the phone range, the nearest shape outside it.
TEST(FillCanvas, GrowsTheLongSideWithinTheRange) {
    struct Case {
        float w, h;
        Vec2 canvas;
    };
    const Vec2 ref{1080, 1920};
    for (const Case& c : {Case{540, 960, {1080, 1920}}, Case{720, 1600, {1080, 2400}},
                          Case{1080, 2520, {1080, 2520}}, Case{1536, 2048, {1440, 1920}},
                          Case{540, 1500, {1080, 2520}},   // taller than 9:21: 9:21, then bars
                          Case{1600, 900, {1440, 1920}},   // landscape: 3:4, then bars
                          Case{0, 960, {1080, 1920}}}) {
        const Vec2 got = CanvasMapping::FillCanvas(ref, c.w, c.h, 9.0f / 21.0f, 3.0f / 4.0f);
        EXPECT_NEAR(got.x, c.canvas.x, 0.5f) << c.w << "x" << c.h;
        EXPECT_NEAR(got.y, c.canvas.y, 0.5f) << c.w << "x" << c.h;
    }
    // In the range the mapping then has no bars.
    const Vec2 canvas = CanvasMapping::FillCanvas(ref, 720, 1600, 9.0f / 21.0f, 3.0f / 4.0f);
    const CanvasMapping m(canvas.x, canvas.y, 720, 1600);
    EXPECT_NEAR(m.Offset().x, 0, 1e-3);
    EXPECT_NEAR(m.Offset().y, 0, 1e-3);
}

// A scene with a button at a known canvas spot.
struct ButtonScene {
    Scene scene;
    Button* button;
    int clicks = 0;
    ButtonScene() {
        Node& n = scene.CreateNode("Btn");
        n.SetSizeDelta({200, 100});  // canvas 440..640 x 910..1010
        n.AddComponent<Image>();
        button = &n.AddComponent<Button>();
        button->onClick = [this] { ++clicks; };
    }
    void Down(float x, float y, int64_t id = 0) { scene.Input().HandleCanvasEvent({PointerPhase::Down, id, x, y}); }
    void Move(float x, float y, int64_t id = 0) { scene.Input().HandleCanvasEvent({PointerPhase::Move, id, x, y}); }
    void Up(float x, float y, int64_t id = 0) { scene.Input().HandleCanvasEvent({PointerPhase::Up, id, x, y}); }
};

TEST(SceneInput, ButtonClicksWhenReleasedOverIt) {
    ButtonScene s;
    s.scene.Input().Tap({540, 960});
    EXPECT_EQ(s.clicks, 1);
    s.scene.Input().Tap({100, 100});  // elsewhere
    EXPECT_EQ(s.clicks, 1);

    s.Down(540, 960);
    EXPECT_TRUE(s.button->IsPressed());
    s.Up(900, 960);  // released off the button
    EXPECT_FALSE(s.button->IsPressed());
    EXPECT_EQ(s.clicks, 1);

    s.Down(540, 960);
    s.scene.Input().HandleCanvasEvent({PointerPhase::Cancel, 0, 540, 960});
    s.Up(540, 960);
    EXPECT_EQ(s.clicks, 1);

    // Through the window mapping: a half-size window.
    s.scene.Input().SetMapping(CanvasMapping(1080, 1920, 540, 960));
    s.scene.Input().HandleWindowEvent({PointerPhase::Down, 0, 270, 480});
    s.scene.Input().HandleWindowEvent({PointerPhase::Up, 0, 270, 480});
    EXPECT_EQ(s.clicks, 2);
}

TEST(SceneInput, HitTestIsTopDownAndHonoursMasksGroupsAndFlags) {
    ButtonScene s;
    Scene& scene = s.scene;
    Node& btn = *scene.Find("Btn");
    // A cover drawn later (on top) takes the tap.
    Node& cover = scene.CreateNode("Cover");
    cover.SetSizeDelta({50, 50});
    Image& coverImg = cover.AddComponent<Image>();
    EXPECT_EQ(scene.HitTest(scene.CanvasToWorld({540, 960})), &cover);
    EXPECT_EQ(scene.HitTestAll(scene.CanvasToWorld({540, 960})), (std::vector<Node*>{&cover, &btn}));
    s.scene.Input().Tap({540, 960});
    EXPECT_EQ(s.clicks, 0);

    coverImg.raycastTarget = false;  // not a raycast target: taps pass
    EXPECT_EQ(scene.HitTest(scene.CanvasToWorld({540, 960})), &btn);
    coverImg.raycastTarget = true;
    cover.AddComponent<OpacityGroup>().blocksRaycasts = false;
    EXPECT_EQ(scene.HitTest(scene.CanvasToWorld({540, 960})), &btn);
    cover.SetActive(false);
    EXPECT_EQ(scene.HitTest(scene.CanvasToWorld({540, 960})), &btn);

    // A child sticking out of a clip mask is only hit inside the mask.
    Node& label = scene.CreateNode("Label", &btn);
    label.SetSizeDelta({600, 40});
    label.AddComponent<Image>();
    EXPECT_EQ(scene.HitTest(scene.CanvasToWorld({800, 960})), &label);
    btn.AddComponent<ClipMask>();
    EXPECT_EQ(scene.HitTest(scene.CanvasToWorld({800, 960})), nullptr);
    // A tap on the child bubbles up to the button.
    s.scene.Input().Tap({600, 960});
    EXPECT_EQ(s.clicks, 1);
}

TEST(SceneInput, BlockedOrNonInteractableButtonsDoNotClick) {
    ButtonScene s;
    s.scene.Input().Block("win");
    s.scene.Input().Block("window");
    s.scene.Input().Tap({540, 960});
    s.scene.Input().Unblock("win");
    s.scene.Input().Tap({540, 960});
    EXPECT_EQ(s.clicks, 0);
    EXPECT_EQ(s.scene.Input().BlockReasons(), std::vector<std::string>{"window"});
    s.scene.Input().Unblock("window");
    s.scene.Input().Tap({540, 960});
    EXPECT_EQ(s.clicks, 1);

    // A block that starts mid-press cancels the press.
    s.Down(540, 960);
    s.scene.Input().Block("pour");
    EXPECT_FALSE(s.button->IsPressed());
    s.scene.Input().Unblock("pour");
    s.Up(540, 960);
    EXPECT_EQ(s.clicks, 1);
    {
        Testing::LogCapture log;
        s.scene.Input().Unblock("never");
        EXPECT_TRUE(log.Has("[Input]", "never"));
    }

    s.button->interactable = false;
    s.scene.Input().Tap({540, 960});
    s.button->interactable = true;
    Node& group = s.scene.CreateNode("Group");
    s.scene.Find("Btn")->SetParent(&group);
    group.AddComponent<OpacityGroup>().interactable = false;
    s.scene.Input().Tap({540, 960});
    EXPECT_EQ(s.clicks, 1);
}

TEST(SceneInput, ButtonDestroyedByItsOwnClickIsSafe) {
    ButtonScene s;
    s.button->onClick = [&] {
        ++s.clicks;
        s.scene.Find("Btn")->Destroy();
    };
    s.scene.Input().Tap({540, 960});
    s.scene.Update(0);
    s.scene.Input().Tap({540, 960});
    EXPECT_EQ(s.clicks, 1);
    // Destroyed between down and up: the up finds nothing to deliver to.
    ButtonScene t;
    t.Down(540, 960);
    t.scene.Find("Btn")->Destroy();
    t.scene.FlushDestroyed();
    t.Up(540, 960);
    EXPECT_EQ(t.clicks, 0);
}

TEST(SceneInput, RemovedComponentsGoInertAtOnceAndAwayAtTheEnd) {
    ButtonScene s;
    Node& btn = *s.scene.Find("Btn");
    s.button->onClick = [&] {
        ++s.clicks;
        btn.RemoveComponent(*btn.GetComponent<Button>());  // from inside its own handler
    };
    OpacityGroup& fade = btn.AddComponent<OpacityGroup>();
    fade.alpha = 0.5f;
    s.scene.Input().Tap({540, 960});
    s.scene.Input().Tap({540, 960});
    EXPECT_EQ(s.clicks, 1);
    EXPECT_EQ(btn.GetComponent<Button>(), nullptr);
    EXPECT_EQ(btn.Components().size(), 3u);  // still owned until the end of the frame

    EXPECT_TRUE(btn.RemoveComponent(fade));
    EXPECT_FALSE(btn.RemoveComponent(fade));
    EXPECT_EQ(btn.Opacity(), nullptr);
    Render::DrawList list;
    s.scene.BuildDrawList(list);
    EXPECT_FLOAT_EQ(list.Vertices()[0].color.a, 1);
    s.scene.Update(0);
    EXPECT_EQ(btn.Components().size(), 1u);

    Node& other = s.scene.CreateNode("Other");
    Image& foreign = other.AddComponent<Image>();
    EXPECT_FALSE(btn.RemoveComponent(foreign));
}

TEST(SceneInput, SliderFollowsThePointerAndDrivesItsFill) {
    Scene scene;
    Node& n = scene.CreateNode("Slider");
    n.SetSizeDelta({400, 40});  // canvas x 340..740
    n.AddComponent<Image>();
    Node& fill = scene.CreateNode("Fill", &n);
    Slider& slider = n.AddComponent<Slider>();
    slider.minValue = 0;
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    slider.fillNode = fill.Handle();
    std::vector<float> seen;
    slider.onValueChanged = [&](float v) { seen.push_back(v); };

    scene.Input().HandleCanvasEvent({PointerPhase::Down, 0, 440, 960});  // a quarter: 2.5 -> 3 (rounded)
    scene.Input().HandleCanvasEvent({PointerPhase::Move, 0, 2000, 960});  // clamped to the end
    scene.Input().HandleCanvasEvent({PointerPhase::Up, 0, 2000, 960});
    EXPECT_EQ(seen, (std::vector<float>{3, 10}));
    slider.SetValue(5, false);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ(fill.AnchorMax().x, 0.5f);
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.5f);
}

TEST(SceneInput, TogglesFlipAndGroupsStayExclusive) {
    Scene scene;
    Node& bar = scene.CreateNode("Tabs");
    bar.SetSizeDelta({600, 100});
    bar.AddComponent<HorizontalLayoutGroup>();
    Toggle* tabs[3];
    Node* marks[3];
    for (int i = 0; i < 3; ++i) {
        Node& t = scene.CreateNode("Tog" + std::to_string(i), &bar);
        t.SetSizeDelta({200, 100});
        t.AddComponent<Image>();
        marks[i] = &scene.CreateNode("On", &t);
        tabs[i] = &t.AddComponent<Toggle>();
        tabs[i]->group = "tabs";
        tabs[i]->checkmark = marks[i]->Handle();
    }
    tabs[0]->SetIsOn(true);
    scene.ApplyLayout();
    // Tab 2 sits at canvas x 640..840.
    scene.Input().Tap({740, 960});
    EXPECT_FALSE(tabs[0]->IsOn());
    EXPECT_TRUE(tabs[2]->IsOn());
    EXPECT_FALSE(marks[0]->ActiveSelf());
    EXPECT_TRUE(marks[2]->ActiveSelf());
    scene.Input().Tap({740, 960});  // tapping the one that is on keeps it on
    EXPECT_TRUE(tabs[2]->IsOn());

    tabs[1]->group.clear();  // a plain toggle flips
    scene.Input().Tap({540, 960});
    scene.Input().Tap({540, 960});
    scene.Input().Tap({540, 960});
    EXPECT_TRUE(tabs[1]->IsOn());
}

TEST(SceneInput, TextInputTakesFocusAndEditsUtf8) {
    Testing::FakeRenderer renderer;
    Testing::FakeText raster;
    Scene scene({1080, 1920, {&renderer, &raster}});
    Node& n = scene.CreateNode("Code");
    n.SetSizeDelta({400, 80});
    n.AddComponent<Image>();
    Text& shown = n.AddComponent<Text>();
    TextInput& input = n.AddComponent<TextInput>();
    input.placeholder = "Enter code";
    input.characterLimit = 4;
    input.Layout();
    EXPECT_EQ(shown.GetText(), "Enter code");

    input.InsertText("ab");  // not focused: ignored
    EXPECT_EQ(input.GetText(), "");
    scene.Input().Tap({540, 960});
    ASSERT_TRUE(input.IsFocused());
    input.InsertText("a\xC3\xA9\n");  // "aé" and a line break, which a one-line field drops
    input.InsertText("\xE0\xB8\x81xyz");  // Thai ko kai, then past the limit
    EXPECT_EQ(input.GetText(), "a\xC3\xA9\xE0\xB8\x81x");
    input.Backspace();
    input.Backspace();
    EXPECT_EQ(input.GetText(), "a\xC3\xA9");
    input.SetCaret(2);  // inside "é": moved back to its start
    EXPECT_EQ(input.Caret(), 1u);
    EXPECT_EQ(shown.GetText(), "a\xC3\xA9");
    std::string submitted;
    input.onSubmit = [&](const std::string& t) { submitted = t; };
    input.Submit();
    EXPECT_EQ(submitted, "a\xC3\xA9");

    scene.Input().Tap({100, 100});  // a tap elsewhere takes the focus
    EXPECT_FALSE(input.IsFocused());
    scene.Input().Tap({540, 960});
    n.Destroy();
    scene.FlushDestroyed();
    EXPECT_EQ(scene.Input().Focused(), nullptr);
}

struct LayoutCase {
    const char* name;
    bool horizontal;
    HAlign h;
    VAlign v;
    bool control;
    // Expected canvas top-left of the two children and the second one's size.
    Vec2 first, second, secondSize;
};

class Layouts : public testing::TestWithParam<LayoutCase> {};

TEST_P(Layouts, PlaceActiveChildrenInOrder) {
    const LayoutCase& c = GetParam();
    Scene scene;
    Node& box = scene.CreateNode("Box");  // canvas 340..740 x 760..1160
    box.SetSizeDelta({400, 400});
    LayoutGroup* g = c.horizontal ? static_cast<LayoutGroup*>(&box.AddComponent<HorizontalLayoutGroup>())
                                  : static_cast<LayoutGroup*>(&box.AddComponent<VerticalLayoutGroup>());
    g->padding = {10, 20, 30, 40};
    g->spacing = 5;
    g->childHAlign = c.h;
    g->childVAlign = c.v;
    g->controlChildWidth = g->controlChildHeight = c.control;
    Node& a = scene.CreateNode("A", &box);
    a.SetSizeDelta({100, 50});
    scene.CreateNode("Off", &box).SetActive(false);
    Node& b = scene.CreateNode("B", &box);
    b.SetSizeDelta({60, 80});
    b.SetPivot({0, 0});  // the pivot does not move the box
    scene.ApplyLayout();
    auto topLeft = [&](Node& n) {
        Vec2 w[4];
        n.WorldCorners(w);
        return scene.WorldToCanvas(w[1]);
    };
    EXPECT_NEAR(topLeft(a).x, c.first.x, 1e-3);
    EXPECT_NEAR(topLeft(a).y, c.first.y, 1e-3);
    EXPECT_NEAR(topLeft(b).x, c.second.x, 1e-3);
    EXPECT_NEAR(topLeft(b).y, c.second.y, 1e-3);
    EXPECT_NEAR(b.Size().x, c.secondSize.x, 1e-3);
    EXPECT_NEAR(b.Size().y, c.secondSize.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Layouts,
    testing::Values(
        LayoutCase{"RowTopLeft", true, HAlign::Left, VAlign::Top, false, {350, 790}, {455, 790}, {60, 80}},
        // Inner 370 wide, children 165: 205 free, half before.
        LayoutCase{"RowCentred", true, HAlign::Center, VAlign::Bottom, false, {452.5f, 1070}, {557.5f, 1040}, {60, 80}},
        LayoutCase{"RowStretchHeight", true, HAlign::Right, VAlign::Top, true, {555, 790}, {660, 790}, {60, 330}},
        LayoutCase{"ColumnTopLeft", false, HAlign::Left, VAlign::Top, false, {350, 790}, {350, 845}, {60, 80}},
        LayoutCase{
            "ColumnStretchWidth", false, HAlign::Center, VAlign::Bottom, true, {350, 985}, {350, 1040}, {370, 80}}),
    [](const auto& p) { return std::string(p.param.name); });

// A 300-tall viewport at canvas y 810..1110 with a content node of
// `rows` rows of 100 and a button per row.
struct ListScene {
    Scene scene;
    Node* viewport;
    Node* content;
    ScrollRect* scroll;
    int clicks = 0;
    explicit ListScene(int rows) {
        viewport = &scene.CreateNode("Scroll");
        viewport->SetSizeDelta({400, 300});
        viewport->AddComponent<Image>();
        viewport->AddComponent<ClipMask>();
        content = &scene.CreateNode("Content", viewport);
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 100.0f * static_cast<float>(rows)});
        content->AddComponent<VerticalLayoutGroup>().controlChildWidth = true;
        for (int i = 0; i < rows; ++i) {
            Node& row = scene.CreateNode("Row" + std::to_string(i), content);
            row.SetSizeDelta({0, 100});
            row.AddComponent<Image>();
            row.AddComponent<Button>().onClick = [this] { ++clicks; };
        }
        scroll = &viewport->AddComponent<ScrollRect>();
        scroll->content = content->Handle();
        scene.ApplyLayout();
    }
};

TEST(SceneInput, ScrollRectDragsWithinBoundsAndCancelsTheTap) {
    ListScene s(10);
    auto& in = s.scene.Input();
    in.HandleCanvasEvent({PointerPhase::Down, 0, 540, 1000});
    in.HandleCanvasEvent({PointerPhase::Move, 0, 540, 990});  // within the slop: still a press
    in.HandleCanvasEvent({PointerPhase::Move, 0, 540, 900});  // a drag up by 100 (y down on the canvas)
    in.HandleCanvasEvent({PointerPhase::Up, 0, 540, 900});
    EXPECT_EQ(s.clicks, 0);
    EXPECT_NEAR(s.scroll->ContentPosition().y, 90, 1e-3);  // the first move was inside the slop
    EXPECT_FALSE(s.scroll->IsDragging());

    in.HandleCanvasEvent({PointerPhase::Down, 0, 540, 1000});
    in.HandleCanvasEvent({PointerPhase::Move, 0, 540, -5000});
    in.HandleCanvasEvent({PointerPhase::Up, 0, 540, -5000});
    EXPECT_NEAR(s.scroll->ContentPosition().y, 700, 1e-3);  // 1000 of content, 300 in view
    EXPECT_NEAR(s.scroll->NormalizedPosition().y, 0, 1e-3);
    s.scroll->SetNormalizedPosition({0, 1});
    EXPECT_NEAR(s.scroll->ContentPosition().y, 0, 1e-3);
    s.scroll->SetContentPosition({0, -50});  // no gap above the first row
    EXPECT_NEAR(s.scroll->ContentPosition().y, 0, 1e-3);

    s.scroll->ScrollToItem(*s.content->Find("Row5"));  // rows 5 at 500..600: bottom to the view's
    EXPECT_NEAR(s.scroll->ContentPosition().y, 300, 1e-3);
    s.scroll->ScrollToItem(*s.content->Find("Row4"));  // in view already
    EXPECT_NEAR(s.scroll->ContentPosition().y, 300, 1e-3);
    s.scroll->ScrollToItem(*s.content->Find("Row1"), 10);
    EXPECT_NEAR(s.scroll->ContentPosition().y, 90, 1e-3);

    // Rows scrolled out of the viewport cannot be tapped through the mask.
    in.Tap({540, 1150});
    EXPECT_EQ(s.clicks, 0);
    in.Tap({540, 860});
    EXPECT_EQ(s.clicks, 1);

    ListScene small(2);  // shorter than the view: stays at the top
    small.scroll->SetContentPosition({0, 120});
    EXPECT_NEAR(small.scroll->ContentPosition().y, 0, 1e-3);
}

TEST(SceneInput, ReleasedDragsGlideToAStopWithinBounds) {
    ListScene s(10);
    auto& in = s.scene.Input();
    const float dt = 1.0f / 60;
    in.HandleCanvasEvent({PointerPhase::Down, 0, 540, 1000});
    for (int i = 1; i <= 6; ++i) {  // 20 units a frame upwards: 1200 units a second
        in.HandleCanvasEvent({PointerPhase::Move, 0, 540, 1000 - 20.0f * static_cast<float>(i)});
        s.scene.Update(dt);
    }
    in.HandleCanvasEvent({PointerPhase::Up, 0, 540, 880});
    const float released = s.scroll->ContentPosition().y;
    EXPECT_GT(s.scroll->Velocity().y, 600);
    s.scene.Update(dt);
    EXPECT_GT(s.scroll->ContentPosition().y, released);
    for (int i = 0; i < 600; ++i) s.scene.Update(dt);
    EXPECT_EQ(s.scroll->Velocity().y, 0);
    EXPECT_LE(s.scroll->ContentPosition().y, 700 + 1e-3);  // never past the end

    // A fast fling ends exactly at the bound.
    s.scroll->SetContentPosition({0, 0});
    in.HandleCanvasEvent({PointerPhase::Down, 0, 540, 1100});
    for (int i = 1; i <= 3; ++i) {
        in.HandleCanvasEvent({PointerPhase::Move, 0, 540, 1100 - 90.0f * static_cast<float>(i)});
        s.scene.Update(dt);
    }
    in.HandleCanvasEvent({PointerPhase::Up, 0, 540, 830});
    for (int i = 0; i < 120; ++i) s.scene.Update(dt);
    EXPECT_NEAR(s.scroll->ContentPosition().y, 700, 1e-3);
    EXPECT_EQ(s.scroll->Velocity().y, 0);
}

TEST(SceneInput, RecyclingListKeepsFewCellsAndBindsRows) {
    Scene scene;
    Node& view = scene.CreateNode("Ranking");
    view.SetSizeDelta({400, 300});
    view.AddComponent<ClipMask>();
    Node& content = scene.CreateNode("Content", &view);
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    scroll.content = content.Handle();
    RecyclingList& list = view.AddComponent<RecyclingList>();
    list.itemHeight = 100;
    int made = 0;
    std::vector<int> bound;
    list.createCell = [&](Node& parent) -> Node& {
        ++made;
        Node& cell = scene.CreateNode("Cell", &parent);
        cell.AddComponent<Text>();
        return cell;
    };
    list.bind = [&](Node& cell, int index) {
        bound.push_back(index);
        cell.GetComponent<Text>()->SetText(std::to_string(index));
    };
    list.SetItemCount(1000);
    scene.ApplyLayout();
    EXPECT_FLOAT_EQ(content.Size().y, 100000);
    EXPECT_EQ(made, 5);  // rows 0..3 in view plus one below
    EXPECT_EQ(bound, (std::vector<int>{0, 1, 2, 3, 4}));

    bound.clear();
    scroll.SetContentPosition({0, 50000});
    scene.ApplyLayout();
    EXPECT_LE(made, 6);
    ASSERT_NE(list.CellFor(500), nullptr);
    EXPECT_EQ(list.CellFor(500)->GetComponent<Text>()->GetText(), "500");
    EXPECT_EQ(list.CellFor(0), nullptr);
    Vec2 w[4];
    list.CellFor(501)->WorldCorners(w);
    EXPECT_NEAR(scene.WorldToCanvas(w[1]).y, 810 + 100, 1e-2);

    bound.clear();
    scene.ApplyLayout();  // nothing moved: nothing rebound
    EXPECT_TRUE(bound.empty());
    list.Refresh();
    scene.ApplyLayout();
    EXPECT_FALSE(bound.empty());

    list.SetItemCount(3);  // shrinks: clamps back, spare cells hidden
    scene.ApplyLayout();
    EXPECT_NEAR(scroll.ContentPosition().y, 0, 1e-3);
    int shown = 0;
    for (Node* c : content.Children()) shown += c->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 3);
    list.ScrollToIndex(2);
    EXPECT_NE(list.CellFor(2), nullptr);

    // A viewport far taller than its rows: the cells stay capped.
    list.itemHeight = 1;
    list.SetItemCount(1 << 30);
    view.SetSizeDelta({400, 1e9f});
    scene.ApplyLayout();
    EXPECT_LE(list.CellCount(), RecyclingList::kMaxCells);
}

}  // namespace
}  // namespace Tovalen::Engine
