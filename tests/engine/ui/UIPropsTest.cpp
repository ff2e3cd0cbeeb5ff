// Props records: the prefix rule, commit to every kind of binding, nested
// records and lists, and the reports of bindings that cannot work.
#include <gtest/gtest.h>

#include "Tovalen/Engine/Scene/Image.h"
#include "Tovalen/Engine/Scene/Slider.h"
#include "Tovalen/Engine/Scene/Text.h"
#include "Tovalen/Engine/UI/UIProps.h"
#include "Tovalen/Engine/UI/UIWindow.h"
#include "UIFixture.h"

namespace Tovalen::Engine {
namespace {

using Testing::UIFixture;
using Tovalen::Testing::LogCapture;

TEST(BindKindOfName, PrefixesPickTheBinding) {
    // Three spellings lead to Slider: sli, slider and progress. Whole names such as items and
    // rewads bind as a child. "txt" alone gives nothing, since a prefix needs a name after it.
    const std::vector<std::pair<std::string, std::optional<BindKind>>> cases{
        {"txtLevel", BindKind::Text},      {"actVip", BindKind::Active},     {"sprIcon", BindKind::Sprite},
        {"fillBar", BindKind::Fill},       {"sliMusic", BindKind::Slider},   {"sliderVolume", BindKind::Slider},
        {"progressStar", BindKind::Slider}, {"colBack", BindKind::Color},    {"togSound", BindKind::Child},
        {"items", BindKind::Child},        {"rewads", BindKind::Child},         {"rewadsList", BindKind::Child},
        {"stageTasks", BindKind::Child},   {"title", std::nullopt},          {"txt", std::nullopt},
    };
    for (const auto& [name, kind] : cases) EXPECT_EQ(BindKindOfName(name), kind) << name;
}

// The paths are relative to the cell's own node, which lets the same record serve the First node
// and each row of List.
struct Props_Cell {
    std::string txtNum;
    bool actNew = false;
    static void Describe(PropsSchema<Props_Cell>& s) {
        s.Field("txtNum", "Num", &Props_Cell::txtNum);
        s.Field("actNew", "New", &Props_Cell::actNew);
    }
};

struct Props_Panel {
    std::string txtTitle;
    bool actBadge = true;
    Sprite sprIcon;
    float fillBar = 0;
    float sliVolume = 0;
    Color colBack;
    Props_Cell togFirst;
    std::vector<Props_Cell> items;
    static void Describe(PropsSchema<Props_Panel>& s) {
        s.Field("txtTitle", "Title", &Props_Panel::txtTitle);
        s.Field("actBadge", "Badge", &Props_Panel::actBadge);
        // The sprite, fill and color fields share the path Icon, so one Image takes three bindings
        // and each has to leave the properties of the others alone.
        s.Field("sprIcon", "Icon", &Props_Panel::sprIcon);
        s.Field("fillBar", "Icon", &Props_Panel::fillBar);
        s.Field("sliVolume", "Volume", &Props_Panel::sliVolume);
        s.Field("colBack", "Icon", &Props_Panel::colBack);
        s.Field("togFirst", "First", &Props_Panel::togFirst);
        // The fourth argument names the layout from which rows are built when the vector outgrows
        // the nodes already in List.
        s.Field("items", "List", &Props_Panel::items, "Prefab/Cell");
    }
};

// New has no component, because an act field only switches its node on or off.
constexpr const char* kCell = R"({"name": "Cell", "children": [
  {"name": "Num", "components": [{"type": "Text"}]}, {"name": "New"}]})";

class UIPropsTest : public UIFixture {
protected:
    // Panel refers to Prefab/Cell, so both assets must be written before Build runs. List starts
    // with one cell, which means a commit of three items has to build two.
    UIPropsTest() {
        WriteAsset("Prefab/Cell.json", kCell);
        WriteAsset("Prefab/Panel.json", R"({"children": [
          {"name": "Title", "components": [{"type": "Text", "text": "authored"}]},
          {"name": "Badge"},
          {"name": "Icon", "components": [{"type": "Image"}]},
          {"name": "Volume", "components": [{"type": "Slider"}]},
          {"name": "First", "prefab": "Prefab/Cell"},
          {"name": "List", "children": [{"prefab": "Prefab/Cell"}]}]})");
    }
    Node& Build() { return *assets->Instantiate("Prefab/Panel", scene); }
};

TEST_F(UIPropsTest, CommitWritesEveryBindingAndListsGrowAndShrink) {
    LogCapture log;
    Node& root = Build();
    UIView<Props_Panel> view;
    // Binding resolves the paths and collects faults but leaves the nodes as authored. A count of
    // zero means that no fault was found; the first log line is attached to explain a failure.
    view.BindView(root, "Panel", assets.get());
    EXPECT_EQ(view.Report().Count(), 0u) << (log.lines.empty() ? "" : log.lines.front());

    // The sprite is put on the Image directly and p.sprIcon stays unset, so the test can tell
    // whether a commit wipes what was already there.
    Sprite authored;
    authored.texture = 7;
    root.Find("Icon")->GetComponent<Image>()->sprite = authored;
    auto& p = view.props;
    p.txtTitle = "Level 3";
    p.actBadge = false;
    p.fillBar = 1.5f;
    p.sliVolume = 0.25f;
    p.colBack = {1, 0, 0, 1};
    p.togFirst = {"x2", true};
    p.items = {{"1", false}, {"2", true}, {"3", false}};
    EXPECT_EQ(root.Find("Title")->GetComponent<Text>()->GetText(), "authored");  // nothing before commit
    view.Commit();

    EXPECT_EQ(root.Find("Title")->GetComponent<Text>()->GetText(), "Level 3");
    EXPECT_FALSE(root.Find("Badge")->ActiveSelf());
    const Image* icon = root.Find("Icon")->GetComponent<Image>();
    EXPECT_EQ(icon->sprite.texture, 7u);  // an unset sprite leaves the authored one
    EXPECT_EQ(icon->fillAmount, 1.0f);    // clamped
    EXPECT_EQ(icon->color.g, 0.0f);
    EXPECT_FLOAT_EQ(root.Find("Volume")->GetComponent<Slider>()->Value(), 0.25f);
    EXPECT_EQ(root.Find("First/Num")->GetComponent<Text>()->GetText(), "x2");
    Node& list = *root.Find("List");
    ASSERT_EQ(list.ChildCount(), 3);  // two cells built from the layout
    EXPECT_EQ(list.Child(2)->Find("Num")->GetComponent<Text>()->GetText(), "3");
    EXPECT_TRUE(list.Child(1)->Find("New")->ActiveSelf());

    // Going from three items to one hides rows 1 and 2 rather than destroying them, so
    // list.Child(2) can still be read below.
    p.items.resize(1);
    view.Commit();
    EXPECT_TRUE(list.Child(0)->ActiveSelf());
    EXPECT_FALSE(list.Child(1)->ActiveSelf());
    EXPECT_FALSE(list.Child(2)->ActiveSelf());
    EXPECT_TRUE(log.errors.empty());
}

struct Props_Broken {
    std::string txtGone;
    std::string title;      // no prefix
    bool txtFlag = false;   // prefix says text, type is a flag
    float fillPlain = 0;    // the node has no Image
    Props_Cell togCell;     // its own fields checked below it
    // Title, Badge and Icon do exist in the layout, so the faults there come from the name, the
    // type, the absent Image and the cell's absent children. Of the five paths listed here, only
    // the one of txtGone leads nowhere.
    static void Describe(PropsSchema<Props_Broken>& s) {
        s.Field("txtGone", "Nowhere/Text", &Props_Broken::txtGone);
        s.Field("title", "Title", &Props_Broken::title);
        s.Field("txtFlag", "Badge", &Props_Broken::txtFlag);
        s.Field("fillPlain", "Badge", &Props_Broken::fillPlain);
        s.Field("togCell", "Icon", &Props_Broken::togCell);
    }
};

class Window_Broken : public UIWindowT<Props_Broken> {
public:
    using UIWindowT::UIWindowT;
};

TEST_F(UIPropsTest, BrokenBindingsAreReportedOnceAtLoadNamingTheWindowAndThePath) {
    WriteAsset("Windows/Window_Broken.json", R"({"children": [
      {"name": "Title", "components": [{"type": "Text"}]}, {"name": "Badge"},
      {"name": "Icon", "components": [{"type": "Image"}]}]})");
    ui->Register<Window_Broken>(1, "Windows/Window_Broken");
    LogCapture log;
    auto* w = static_cast<Window_Broken*>(ui->Load(1));
    ASSERT_NE(w, nullptr);
    // The lines follow the order of Describe, and comparing whole vectors makes that order and the
    // absence of extra lines part of the check. Nested fields are reported as togCell/txtNum, with
    // a path relative to the cell's node.
    const std::vector<std::string> expected{
        "[UI] Window_Broken: txtGone: no node at Nowhere/Text",
        "[UI] Window_Broken: title: the name has no binding prefix",
        "[UI] Window_Broken: txtFlag: the prefix asks for a text, the type is a shown flag",
        "[UI] Window_Broken: fillPlain: no Image at Badge",
        "[UI] Window_Broken: togCell/txtNum: no node at Num",
        "[UI] Window_Broken: togCell/actNew: no node at New",
    };
    EXPECT_EQ(log.errors, expected);

    // Faulty bindings stay quiet after the load: two commits and a show later, the log and the
    // report still hold 6 entries.
    w->props.title = "ignored";
    w->Commit();
    w->Commit();
    ui->ShowWindow(1);
    EXPECT_EQ(log.errors.size(), expected.size());  // no repeats at commit
    EXPECT_EQ(w->Report().Count(), expected.size());
}

}  // namespace
}  // namespace Tovalen::Engine
