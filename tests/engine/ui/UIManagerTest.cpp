// The window stack: registry and loading, show / close / history / layers,
// messages, buttons, screen views, the input block and the UI points.
#include <gtest/gtest.h>

#include "Tovalen/Engine/Scene/Button.h"
#include "Tovalen/Engine/Scene/Text.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "UIFixture.h"

namespace Tovalen::Engine {
namespace {

using Testing::UIFixture;
using Tovalen::Testing::LogCapture;

// Written out for both ids 1 and 2, which therefore differ only in id and path. The authored title
// "A" lets a test tell an untouched text from one that came with a message.
constexpr const char* kLayout = R"({"name": "Window_A", "children": [
  {"name": "Content", "children": [
    {"name": "Title", "components": [{"type": "Text", "text": "A"}]},
    {"name": "BtnClose", "components": [{"type": "Image"}]}
  ]}]})";

struct Msg_Window_A : UIMessage {
    std::string text;
};
struct Msg_Other : UIMessage {};

struct Props_Window_A {
    std::string txtTitle;
    static void Describe(PropsSchema<Props_Window_A>& s) {
        s.Field("txtTitle", "Content/Title", &Props_Window_A::txtTitle);
    }
};

class Window_A : public UIWindowT<Props_Window_A> {
public:
    using UIWindowT::UIWindowT;
    // Runs again on a repeated show, which is why it counts. The commit stays inside the type
    // check: with a null message or another type the props are not pushed, and the authored title
    // "A" remains on the node.
    void Open(const UIMessage* message) override {
        ++opens;
        if (const auto* m = MessageAs<Msg_Window_A>(message)) {
            props.txtTitle = m->text;
            Commit();
        }
    }
    void OnMessage(const UIMessage* message) override {
        if (const auto* m = MessageAs<Msg_Window_A>(message)) received.push_back(m->text);
    }
    void BtnClose() { Close(); }
    int opens = 0;
    std::vector<std::string> received;

protected:
    void OnLoad() override { BindButton("Content/BtnClose", &Window_A::BtnClose); }
};

class UIManagerTest : public UIFixture {
protected:
    UIManagerTest() {
        WriteAsset("Windows/Window_A.json", kLayout);
        WriteAsset("Windows/Window_B.json", kLayout);
        ui->Register<Window_A>(1, "Windows/Window_A");
        ui->Register<Window_A>(2, "Windows/Window_B");
        // Id 3 is registered but has no asset, so its load fails, while an id such as 99 is not
        // registered at all. The two cases log different messages.
        ui->Register<Window_A>(3, "Windows/Window_Missing");
    }
    Window_A* A(int id) { return ui->GetWindow<Window_A>(id); }
};

TEST_F(UIManagerTest, LoadsABatchAFrameAndABrokenOneLeavesTheRestRunning) {
    LogCapture log;
    std::vector<int32_t> progress;
    int completed = 0;
    ui->SetWindowsPerFrame(3);
    // With three windows a frame, the first frame takes 1, 3 and 2, the second takes 99 and then
    // reports completion. The broken id 3 stands before 2 to show that the batch goes on after a
    // failure; progress is called for failed ids as well.
    ui->LoadAllAsync({1, 3, 2, 99}, [&](int32_t id) { progress.push_back(id); }, [&] { ++completed; });
    EXPECT_TRUE(progress.empty());  // starts on the next frame
    Frames(1);
    EXPECT_EQ(progress, (std::vector<int32_t>{1, 3, 2}));
    EXPECT_EQ(completed, 0);
    Frames(1);
    EXPECT_EQ(progress, (std::vector<int32_t>{1, 3, 2, 99}));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(ui->IsLoading());

    ASSERT_NE(A(1), nullptr);
    ASSERT_NE(A(2), nullptr);
    EXPECT_FALSE(A(1)->Root()->ActiveSelf());  // loaded, not shown
    EXPECT_EQ(ui->GetWindow(3), nullptr);
    EXPECT_EQ(log.Count("Window_Missing (3) failed to load: Windows/Window_Missing"), 1u);
    EXPECT_TRUE(log.Has("no window registered for id 99"));

    EXPECT_EQ(ui->ShowWindow(3), nullptr);
    EXPECT_EQ(log.Count("failed to load"), 1u);  // a miss is not retried
    EXPECT_NE(ui->ShowWindow(1), nullptr);
}

TEST_F(UIManagerTest, ShowPutsTheWindowOnItsLayerAndShowingAgainOpensAgain) {
    Msg_Window_A hello;
    hello.text = "Hello";
    Window_A* a = static_cast<Window_A*>(ui->ShowWindow(1, &hello, true, UILayer::Center));  // loads on demand
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->IsShown());
    EXPECT_EQ(a->Root()->Parent(), &ui->LayerNode(UILayer::Center));
    EXPECT_EQ(a->Root()->Find("Content/Title")->GetComponent<Text>()->GetText(), "Hello");
    EXPECT_TRUE(a->Root()->Find("UIMask")->ActiveSelf());

    ui->ShowWindow(2, nullptr, false);
    EXPECT_FALSE(A(2)->Root()->Find("UIMask")->ActiveSelf());
    // History was {1, 2}. Showing 1 again moves its entry to the end instead of adding a second
    // one, which gives {2, 1}.
    ui->ShowWindow(1, nullptr, true, UILayer::Bottom);  // again: Open again, moved, last in history
    EXPECT_EQ(a->opens, 2);
    EXPECT_EQ(a->Root()->Parent(), &ui->LayerNode(UILayer::Bottom));
    EXPECT_EQ(a->Root()->SiblingIndex(), ui->LayerNode(UILayer::Bottom).ChildCount() - 1);
    EXPECT_EQ(ui->History(), (std::vector<int32_t>{2, 1}));

    // Back closes the last history entry, here 1, and leaves {2}. CloseWindow then takes 2 out of
    // the history as well, so the next Back finds nothing and returns false.
    EXPECT_TRUE(ui->Back());
    EXPECT_FALSE(ui->IsOpen(1));
    EXPECT_FALSE(a->Root()->ActiveSelf());
    ui->CloseWindow(2);
    EXPECT_TRUE(ui->History().empty());
    EXPECT_FALSE(ui->Back());

    ui->ShowWindow(1, nullptr, true, UILayer::Top, false);  // kept out of the history
    EXPECT_TRUE(ui->IsOpen(1));
    EXPECT_TRUE(ui->History().empty());
}

TEST_F(UIManagerTest, MessagesOfAnotherTypeAreIgnored) {
    ui->Load(1);
    Msg_Window_A m;
    m.text = "one";
    Msg_Other other;
    // The result says whether the window is loaded, not whether it used the message: another type
    // and null also give true, yet received holds one entry. Loading is enough, the window need
    // not be shown.
    EXPECT_TRUE(ui->SendMessage(1, &m));
    EXPECT_TRUE(ui->SendMessage(1, &other));
    EXPECT_TRUE(ui->SendMessage(1, nullptr));
    EXPECT_EQ(A(1)->received, (std::vector<std::string>{"one"}));
    EXPECT_FALSE(ui->SendMessage(2, &m));  // not loaded

    ui->ShowWindow(1, &other);
    EXPECT_EQ(A(1)->Root()->Find("Content/Title")->GetComponent<Text>()->GetText(), "A");
}

TEST_F(UIManagerTest, ButtonsRunTheirHandlersWithTheButtonHookAndAMissingPathIsReportedOnce) {
    int hooked = 0;
    // Must be set before the first show, as that show loads the window and binds its button; a
    // hook set later would miss it.
    ui->onButtonBound = [&](Node& n) {
        EXPECT_EQ(n.Name(), "BtnClose");
        ++hooked;
    };
    ui->ShowWindow(1);
    EXPECT_EQ(hooked, 1);
    Frames(1);
    scene.Input().TapNode(*A(1)->Root()->Find("Content/BtnClose"));
    EXPECT_FALSE(ui->IsOpen(1));

    class Window_Bad : public UIWindowT<Props_Window_A> {
    public:
        using UIWindowT::UIWindowT;
        void OnLoad() override { BindButton("Content/BtnGone", [] {}); }
    };
    // This layout lacks both Content/Title and Content/BtnGone, so the load writes two lines. The
    // second show finds the window loaded and adds none, which keeps the count at 2.
    WriteAsset("Windows/Window_Bad.json", R"({"children": [{"name": "Content"}]})");
    ui->Register<Window_Bad>(5, "Windows/Window_Bad");
    LogCapture log;
    ui->ShowWindow(5);
    ui->ShowWindow(5);
    EXPECT_EQ(log.Count("[UI] Window_Bad: "), 2u);
    EXPECT_TRUE(log.Has("Window_Bad", "txtTitle: no node at Content/Title"));
    EXPECT_TRUE(log.Has("Window_Bad", "no node at Content/BtnGone"));
}

class TestView : public UIScreenView {
public:
    TestView() : UIScreenView(0, {1, 2}) {}
    // Puts a node on the backdrop that OnLeave does not remove; clearing it falls to the manager
    // when the view changes.
    void OnEnter(Node& backdrop) override {
        ++entered;
        backdrop.GetScene().CreateNode("Wallpaper", &backdrop);
    }
    void OnLeave() override { ++left; }
    int entered = 0, left = 0;
};

TEST_F(UIManagerTest, LeavingAScreenViewClosesTheWindowsItOwns) {
    auto view = std::make_unique<TestView>();
    // Taken before the move, because the manager owns the view afterwards and the test still reads
    // its counters.
    TestView* main = view.get();
    ui->AddScreenView(std::move(view));
    ui->AddScreenView(std::make_unique<UIScreenView>(1, std::vector<int32_t>{}));
    ASSERT_TRUE(ui->ShowScreenView(0));
    EXPECT_NE(ui->BackdropNode().Find("Wallpaper"), nullptr);
    ui->ShowWindow(1);
    ui->ShowWindow(2);
    EXPECT_TRUE(ui->ShowScreenView(0));  // already there: nothing happens
    EXPECT_EQ(main->entered, 1);

    // Windows 1 and 2 are in the list of view 0, so leaving it closes both. The backdrop is
    // checked a frame later, since nodes are destroyed with a delay.
    ASSERT_TRUE(ui->ShowScreenView(1));
    EXPECT_EQ(main->left, 1);
    EXPECT_FALSE(ui->IsOpen(1));
    EXPECT_FALSE(ui->IsOpen(2));
    Frames(1);
    EXPECT_EQ(ui->BackdropNode().ChildCount(), 0);
    EXPECT_FALSE(ui->ShowScreenView(7));
}

TEST_F(UIManagerTest, TheBlockerReleasesInputByItselfAfterItsLimit) {
    ui->Blocker().Show(15);
    EXPECT_TRUE(scene.Input().IsBlocked());
    Seconds(14.9);
    EXPECT_TRUE(scene.Input().IsBlocked());
    Seconds(0.2);
    EXPECT_FALSE(scene.Input().IsBlocked());
    EXPECT_FALSE(ui->Blocker().IsShown());

    ui->Blocker().Show(1);
    // The second Show replaces the limit of the first; had the 1 second limit survived, the block
    // would be gone after the 2 seconds below.
    ui->Blocker().Show(0);  // no limit now: only Hide releases it
    Seconds(2);
    EXPECT_TRUE(scene.Input().IsBlocked());
    ui->Blocker().Hide();
    ui->Blocker().Hide();  // twice is harmless
    EXPECT_FALSE(scene.Input().IsBlocked());
    EXPECT_TRUE(scene.Input().BlockReasons().empty());
}

TEST_F(UIManagerTest, PointsAreInTheRootsSpaceFromItsCentre) {
    // The screen is half the root's 1080 by 1920, so a pixel counts as 2 units. Pixels run down
    // from the top left: (540, 0) becomes (1080, 1920) in root units and, less the centre (540,
    // 960), gives (540, 960). World points are in root units already, with y going up.
    platform.size = {540, 960};
    scene.ApplyLayout();
    EXPECT_EQ(ui->RtUIRoot().x, 1080);
    EXPECT_EQ(ui->RtUIRoot().y, 1920);
    ui->SetPointerPixels({540, 0});  // right edge, top
    EXPECT_EQ(ui->MouseToUIPoint().x, 540);
    EXPECT_EQ(ui->MouseToUIPoint().y, 960);
    EXPECT_EQ(ui->WorldToUIPoint({540, 960}).x, 0);
    EXPECT_EQ(ui->WorldToUIPoint({0, 1920}).y, 960);
}

}  // namespace
}  // namespace Tovalen::Engine
