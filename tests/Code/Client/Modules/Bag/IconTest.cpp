// Icons: identifiers to pictures (single files under Image/ or sprites of a
// set), item records keeping their icon, and the shipped item and icon
// tables checked against each other and against the pictures.
#include <cstdlib>
#include <set>

#include "EconomyFixture.h"
#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Engine/Backend/Sdl/SdlImageDecoder.h"
#include "Tovalen/Engine/Render/Renderer.h"

namespace Tovalen::GameClient::Testing {
namespace {

namespace Render = Engine::Render;
using Engine::Backend::Sdl::SdlImageDecoder;

// Hands out texture ids; nothing is drawn.
class CountingRenderer final : public Render::IRenderer {
public:
    Render::TextureId CreateTexture(const Render::Image&) override { return ++created; }
    void DestroyTexture(Render::TextureId) override {}
    void BeginFrame(float, float, Render::Color) override {}
    void Submit(const Render::DrawList&) override {}
    Render::FrameStats EndFrame() override { return {}; }
    bool ReadPixels(Render::Image&) override { return false; }
    Render::TextureId created = 0;
};

constexpr const char* kSquare =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="48"><rect width="64" height="48" fill="#ffcc00"/></svg>)";

class IconTest : public EconomyTest {
protected:
    IconTest() {
        std::filesystem::create_directories(scratch / "assets/Image/Item");
        std::filesystem::create_directories(scratch / "assets/Atlas/UI");
        std::ofstream(scratch / "assets/Image/Item/coin.svg") << kSquare;
        std::ofstream(scratch / "assets/Atlas/UI/star.svg") << kSquare;
        Engine::AssetsDef def;
        def.root = (scratch / "assets").string();
        def.renderer = &renderer;
        def.decoder = &decoder;
        assets = std::make_unique<Engine::Assets>(def);
    }
    ~IconTest() override { assets.reset(); }

    void UseFixtureIcons(ModIcon& icons) {
        icons.Assets = assets.get();
        icons.IconDatas = {{1001, IconData{1001, "Item", "coin", false}},
                           {3001, IconData{3001, "UI", "star", true}},
                           {3003, IconData{3003, "Item", "missing", false}},
                           {5001, IconData{5001, "../..", "passwd", false}}};
    }

    CountingRenderer renderer;
    SdlImageDecoder decoder;
    std::unique_ptr<Engine::Assets> assets;
};

TEST_F(IconTest, PicturesComeFromImageFoldersOrSpriteSets) {
    ModIcon icons;
    UseFixtureIcons(icons);
    EXPECT_EQ(icons.PicturePath(1001), "Image/Item/coin");
    EXPECT_EQ(icons.PicturePath(3001), "");  // a sprite of a set has no picture path

    auto coin = icons[1001];
    ASSERT_TRUE(coin && coin->Valid());
    EXPECT_EQ(coin->name, "coin");
    EXPECT_FLOAT_EQ(coin->size.x, 64);
    auto star = icons.GetIcon(3001);
    ASSERT_TRUE(star && star->Valid());
    EXPECT_EQ(star->name, "star");

    EXPECT_FALSE(icons.GetIcon(42));
    EXPECT_TRUE(logs.Has("[ModIcon] Not exist icon: 42"));
    EXPECT_FALSE(icons.GetIcon(3003));  // a row whose picture is missing
    EXPECT_FALSE(icons.GetIcon(5001));  // a row cannot leave the assets folder

    icons.Assets = nullptr;
    EXPECT_FALSE(icons.GetIcon(1001));
    EXPECT_TRUE(logs.Has("[ModIcon] No assets"));
}

TEST_F(IconTest, ItemRecordsKeepTheirIconAndAskAgainWhileThereIsNone) {
    Boot();
    UseFixtureIcons(*client->Icon);
    BagItemInfo& coins = Held(ItemEnum::Coin);
    ASSERT_TRUE(coins.Icon());
    const auto texture = coins.Icon()->texture;
    client->Icon->IconDatas.clear();  // the kept icon no longer needs the table
    EXPECT_EQ(coins.Icon()->texture, texture);

    BagItemInfo& energy = Held(kEnergy);  // icon 2001 has no row
    EXPECT_FALSE(energy.Icon());
    EXPECT_FALSE(energy.Icon());
    EXPECT_EQ(logs.Count("[ModIcon] Not exist icon: 2001"), 2u);
}

// The shipped tables: the items the code names, the skins of the three kinds,
// prices, and an icon that loads for every item.
TEST(ShippedItems, CatalogueIconsAndPicturesAgree) {
    Tovalen::Testing::ScratchDir dir;
    const std::filesystem::path data = TOVALEN_DATA_DIR;
    ASSERT_EQ(Tools::Tables::BuildTables(dir / "game.db", {data / "ItemData.jsonl", data / "IconData.jsonl"}), "");
    TableAccess tables(dir / "game.db");
    Tovalen::Testing::LogCapture log;
    ModItem items;
    items.Tables = &tables;
    items.InitData({});
    ModIcon icons;
    icons.Tables = &tables;
    icons.InitData({});

    const std::pair<ItemEnum, ItemType> named[] = {
        {ItemEnum::Coin, ItemType::Currency}, {ItemEnum::Hint, ItemType::Prop},
        {ItemEnum::Undo, ItemType::Prop},     {ItemEnum::AddBottle, ItemType::Prop},
        {ItemEnum::Faucet, ItemType::Prop},   {ItemEnum::NoAd, ItemType::NoAd},
    };
    for (const auto& [item, type] : named) {
        auto row = items.GetItem(item);
        ASSERT_TRUE(row) << ItemEnumName(item);
        EXPECT_EQ(row->ItemType, ToInt(type)) << ItemEnumName(item);
    }
    // Skins: n = 1.. without gaps; theme 1 of each kind is owned from the start.
    auto skins = [&](ItemType type) {
        std::vector<int32_t> ids;
        for (const auto& row : items.GetItems(type)) ids.push_back(row->Id - ToInt(type));
        return ids;
    };
    EXPECT_EQ(skins(ItemType::WallPaper), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(skins(ItemType::BallTheme), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    const auto bottles = skins(ItemType::BottleTheme);
    ASSERT_GE(bottles.size(), 6u);
    for (std::size_t i = 0; i < bottles.size(); ++i) EXPECT_EQ(bottles[i], static_cast<int32_t>(i) + 1);
    for (ItemType type : {ItemType::WallPaper, ItemType::BallTheme, ItemType::BottleTheme})
        EXPECT_EQ(items.GetItem(static_cast<ItemEnum>(ToInt(type) + 1))->InitAmount, 1);

    CountingRenderer renderer;
    SdlImageDecoder decoder;
    Engine::AssetsDef def;
    def.renderer = &renderer;
    def.decoder = &decoder;
    Engine::Assets assets(def);  // the shipped assets folder
    icons.Assets = &assets;
    std::set<int32_t> iconIds;
    for (const auto& [id, row] : items.ItemDatas) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(row->Name.empty());
        EXPECT_FALSE(row->Desc.empty());
        EXPECT_TRUE(row->Cost.empty() || (row->Cost.size() == 2 && row->Cost[0] == ToInt(ItemEnum::Coin) &&
                                          row->Cost[1] > 0));
        EXPECT_TRUE(row->MaxAmount == 0 || row->InitAmount <= row->MaxAmount);
        auto icon = icons.GetIcon(row->IconId);
        ASSERT_TRUE(icon && icon->Valid());
        EXPECT_GE(icon->size.x, 64);
        iconIds.insert(row->IconId);
    }
    EXPECT_EQ(iconIds.size(), items.ItemDatas.size());  // no two items share a picture
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

}  // namespace
}  // namespace Tovalen::GameClient::Testing
