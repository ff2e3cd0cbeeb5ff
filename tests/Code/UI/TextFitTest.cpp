// Every localised text in every box that shows it, in every language column,
// measured by the real text rasteriser with the labels' own shrink-to-fit:
// a text still bigger than its box at its size floor is an overflow.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "BoardRun.h"
#include "Client/Table/LocalizationData.h"
#include "Client/Table/TableAccess.h"
#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Engine/Backend/Sdl/SdlTextRasterizer.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/Scene/Text.h"
#include "Tovalen/Plugin/Util/Format.h"

namespace Tovalen::GameUI {
namespace {

using Engine::Node;

// Pairs a name for the failure message with a pointer to the member holding that language's text,
// so one loop can read any column as row.*c.text.
struct Column {
    const char* name;
    std::string GameClient::LocalizationData::*text;
};
constexpr Column kColumns[] = {
    {"EN", &GameClient::LocalizationData::EN}, {"ZH", &GameClient::LocalizationData::ZH},
    {"ZHT", &GameClient::LocalizationData::ZHT}, {"FR", &GameClient::LocalizationData::FR},
    {"SA", &GameClient::LocalizationData::SA}, {"ES", &GameClient::LocalizationData::ES},
    {"IN", &GameClient::LocalizationData::IN}, {"PT", &GameClient::LocalizationData::PT},
    {"TH", &GameClient::LocalizationData::TH}};

// Texts the code puts into a layout's label: the key, the layout, the label
// and the longest value a placeholder takes.
struct CodeText {
    // This is the English text, since the rows are looked up by their EN column.
    const char* key;
    const char* layout;
    const char* label;
    // Left empty, the text is checked as it stands, without formatting.
    const char* arg;
};
constexpr CodeText kCodeTexts[] = {
    {"Only liquids of the same color can be poured together", "Prefab/Guide", "Tip/Text", ""},
    {"Tap to pour water", "Prefab/Guide", "Tip/Text", ""},
    {"LEVEL {0}", "Windows/Window_Game", "Content/Top/Level/Text", "1115"},
    {"SPECIAL LEVEL {0}", "Windows/Window_Game", "Content/Top/Level/Text", "200"},
};

// Climbs from the node to the root, which is itself left out, and puts each name in front. A Text
// under Info under Content gives "Content/Info/Text"; the root gives an empty path.
std::string PathOf(const Node& node, const Node& root) {
    std::string path;
    for (const Node* n = &node; n && n != &root; n = n->Parent()) path = "/" + n->Name() + path;
    return path.empty() ? path : path.substr(1);
}

class TextFitTest : public testing::Test {
protected:
    void SetUp() override {
        const auto db = App::BoardRun::DefaultTables();
        ASSERT_TRUE(std::filesystem::is_regular_file(db)) << db;
        tables = std::make_unique<GameClient::TableAccess>(db);
        // Layout labels carry the English text, so that text is the key. If two rows share it, the
        // later one replaces the earlier.
        for (const auto& row : tables->All<GameClient::LocalizationData>()) rows[row.EN] = row;
        ASSERT_FALSE(rows.empty());
    }

    // The fitted size of `text` in `label`'s box, or an overflow report.
    std::string Check(Engine::Text& label, const std::string& text) {
        const Engine::Vec2 box = label.GetNode().Size();
        // The wrap width is the box's width for a wrapping label and 0 for one that stays on a
        // single line.
        Engine::Render::TextStyle style{label.Family(), label.FontSize(), label.Bold(), label.Wrap() ? box.x : 0};
        // Rich text tags take up no room on screen, so they are removed before measuring.
        const std::string plain = Engine::StripRichText(text);
        // Changes the size in the shared style on each call. When the rasteriser returns no image
        // the text counts as 0 by 0 and therefore fits.
        auto measure = [&](float size) {
            style.size = size;
            const auto image = raster.Rasterize(plain, style);
            return image ? Engine::Vec2{static_cast<float>(image->width), static_cast<float>(image->height)}
                         : Engine::Vec2{0, 0};
        };
        const float size = Engine::FitFontSize(measure, box, label.FontSize(), label.minFontSize);
        // FitFontSize returns only a size, never below the label's minimum, so the text is
        // measured again to see whether that size really fits.
        const Engine::Vec2 r = measure(size);
        // Half a unit of overhang is tolerated: in a box 200 wide, 200 passes and 201 is reported.
        if (r.x <= box.x + 0.5f && r.y <= box.y + 0.5f) return {};
        return Plugin::Util::Format("{0}x{1} at size {2} in a {3}x{4} box", std::to_string(static_cast<int>(r.x)),
                                    std::to_string(static_cast<int>(r.y)), std::to_string(static_cast<int>(size)),
                                    std::to_string(static_cast<int>(box.x)), std::to_string(static_cast<int>(box.y)));
    }

    std::unique_ptr<GameClient::TableAccess> tables;
    std::map<std::string, GameClient::LocalizationData> rows;
    Engine::Backend::Sdl::SdlTextRasterizer raster;
    Engine::Scene scene;
    Engine::Assets assets{Engine::AssetsDef{}};
};

// Collects the labels depth first, parents before children. The active state is not looked at, so
// labels on hidden nodes are collected too.
void Labels(Node& node, std::vector<Engine::Text*>& out) {
    if (auto* text = node.GetComponent<Engine::Text>()) out.push_back(text);
    for (Node* child : node.Children()) Labels(*child, out);
}

TEST_F(TextFitTest, EveryTranslationFitsEveryBoxThatShowsIt) {
    std::vector<std::string> layouts;
    const std::filesystem::path root = assets.Root();
    for (const char* folder : {"Windows", "Prefab"})
        for (const auto& entry : std::filesystem::directory_iterator(root / folder))
            if (entry.path().extension() == ".json")
                layouts.push_back(std::string(folder) + "/" + entry.path().stem().string());
    // Directory order is unspecified; sorting keeps failures in the same order on every run.
    std::sort(layouts.begin(), layouts.end());
    // Guards against an empty or wrong asset folder, with which the loops below would pass without
    // checking anything.
    ASSERT_GT(layouts.size(), 20u);

    int boxes = 0;
    auto checkRow = [&](const std::string& where, Engine::Text& label, const GameClient::LocalizationData& row,
                        const std::string& arg) {
        // Counts one label with one row, however many languages are then tried on it.
        ++boxes;
        for (const Column& c : kColumns) {
            std::string text = row.*c.text;
            // The placeholder is filled before measuring, so "LEVEL {0}" is checked as "LEVEL
            // 1115".
            if (!arg.empty()) text = Plugin::Util::Format(text, arg);
            const std::string fault = Check(label, text);
            EXPECT_TRUE(fault.empty()) << where << " [" << c.name << "] \"" << text << "\": " << fault;
        }
    };
    for (const std::string& layout : layouts) {
        Node* node = assets.Instantiate(layout, scene, &scene.Root());
        if (!node) continue;  // not a node layout
        std::vector<Engine::Text*> labels;
        Labels(*node, labels);
        for (Engine::Text* label : labels) {
            const auto row = rows.find(label->GetText());
            // A label whose text has no row, such as a number or sample text, is passed over
            // silently.
            if (row != rows.end()) checkRow(layout + ":" + PathOf(label->GetNode(), *node), *label, row->second, "");
        }
        for (const CodeText& t : kCodeTexts) {
            if (layout != t.layout) continue;
            const auto row = rows.find(t.key);
            // The key must match the table's English text exactly, so rewording that text in the
            // table fails here until the key follows.
            ASSERT_NE(row, rows.end()) << t.key;
            Node* labelNode = node->Find(t.label);
            ASSERT_NE(labelNode, nullptr) << t.label;
            checkRow(layout + ":" + t.label, *labelNode->GetComponent<Engine::Text>(), row->second, t.arg);
        }
        node->Destroy();
        // Destroy is deferred, and no frames run in this test; without the flush every layout
        // would stay in the scene until the end.
        scene.FlushDestroyed();
    }
    // If the lookup by English text stopped matching, hardly any box would be checked; this
    // minimum makes that visible.
    EXPECT_GT(boxes, 50);
}

}  // namespace
}  // namespace Tovalen::GameUI
