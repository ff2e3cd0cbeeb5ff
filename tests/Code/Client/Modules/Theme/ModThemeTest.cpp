// The skins in use: their identifiers, the selection and what is refused,
// the saved object across a restart and a damaged one, and the picture paths
// against the shipped assets.
#include "Client/Modules/Theme/ModTheme.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../ModuleTestSupport.h"
#include "Client/Modules/Game/GameLinks.h"

using namespace Tovalen::GameClient;

namespace {

class ModThemeTest : public ::testing::Test {
protected:
    // The saved text must be set before the client is made. Calling this again in one test
    // replaces the client and so plays a restart. A failed assertion here leaves only this helper,
    // not the test.
    void Boot(const std::string& saved = "{}") {
        h.archive->primary = saved;
        h.NewClient();
        ASSERT_TRUE(h.Boot());
    }
    // Looked up on each call, because Boot replaces the client and a reference kept from before
    // would dangle.
    ModTheme& Theme() { return *h.client->Theme; }

    Tovalen::Testing::ClientHarness h;
};

TEST_F(ModThemeTest, NewPlayerUsesTheFirstSkinsAndSelectionIsKeptAcrossARestart) {
    Boot();
    // An identifier is the type plus the skin's number, counted from 1: 6000 + 1 = 6001. A type
    // that has no skins, such as 3000, gives 0.
    EXPECT_EQ(Theme().CurrentThemeId(6000), 6001);
    EXPECT_EQ(Theme().CurrentThemeId(7000), 7001);
    EXPECT_EQ(Theme().CurrentThemeId(8000), 8001);
    EXPECT_EQ(Theme().CurrentThemeId(3000), 0);

    ASSERT_TRUE(Theme().SelectTheme(6000, 6003));
    // The field holds the bare number, 6003 - 6000 = 3, and that is also what is saved.
    EXPECT_EQ(Theme().CurrentWallPaper, 3);
    EXPECT_EQ(Theme().CurrentThemeId(6000), 6003);
    ASSERT_TRUE(Theme().SelectTheme(7000, 7006));
    ASSERT_TRUE(Theme().SelectTheme(8000, 8002));
    // The hidden layers follow the wallpaper at once.
    ASSERT_TRUE(Links().CurrentWallpaper);
    EXPECT_EQ(Links().CurrentWallpaper(), 3);

    h.client->SaveAllInfo();
    EXPECT_EQ(h.LastWritten("ModTheme"), R"({"CurrentWallPaper":3,"CurrentBall":6,"CurrentBottle":2})");
    // The last written document becomes the saved one of a new client, so the values below come
    // from the text and not from memory.
    Boot(h.archive->writes.back());
    EXPECT_EQ(Theme().CurrentThemeId(6000), 6003);
    EXPECT_EQ(Theme().CurrentThemeId(7000), 7006);
    EXPECT_EQ(Theme().CurrentThemeId(8000), 8002);
}

TEST_F(ModThemeTest, ASkinThatDoesNotExistIsRefusedAndTheCurrentOneStays) {
    Boot();
    // Not the first skin, so a refusal that fell back to 7001 would be noticed below.
    ASSERT_TRUE(Theme().SelectTheme(7000, 7004));
    struct Case {
        int32_t type, id;
    };
    // Number 0, the number after the last ball 7006, a wallpaper identifier under the ball type,
    // numbers too high for the other two types, and two types without skins.
    for (Case c : {Case{7000, 7000}, Case{7000, 7007}, Case{7000, 6002}, Case{6000, 6014}, Case{8000, 8007},
                   Case{3000, 3001}, Case{5000, 5001}}) {
        EXPECT_FALSE(Theme().SelectTheme(c.type, c.id)) << c.type << " " << c.id;
        EXPECT_TRUE(h.logs.Has("[ModTheme] SelectTheme(" + std::to_string(c.type) + ", " + std::to_string(c.id)));
    }
    EXPECT_EQ(Theme().CurrentThemeId(7000), 7004);
    EXPECT_EQ(Theme().CurrentThemeId(6000), 6001);
    EXPECT_EQ(Theme().CurrentThemeId(8000), 8001);
}

TEST_F(ModThemeTest, DamagedSavedNumbersReadAsTheFirstSkinWithALine) {
    // Each field is judged alone: 99 is out of range, "4" is text and is not converted although 4
    // would fit, and 5 is kept.
    Boot(R"({"ModTheme":{"CurrentWallPaper":99,"CurrentBall":"4","CurrentBottle":5}})");
    EXPECT_EQ(Theme().CurrentWallPaper, 1);
    EXPECT_EQ(Theme().CurrentBall, 1);
    EXPECT_EQ(Theme().CurrentBottle, 5);
    EXPECT_TRUE(h.logs.Has("[ModTheme] saved CurrentWallPaper = 99"));
    EXPECT_TRUE(h.logs.Has("[ModTheme] saved CurrentBall = "));

    Boot(R"({"ModTheme":[1,2,3]})");
    EXPECT_EQ(Theme().CurrentThemeId(8000), 8001);
    EXPECT_TRUE(h.logs.Has("[ModTheme] saved state is not an object"));
    // Missing keys read as 1 without a word.
    h.logs.warnings.clear();
    Boot(R"({"ModTheme":{"CurrentBottle":6}})");
    EXPECT_EQ(Theme().CurrentThemeId(8000), 8006);
    EXPECT_EQ(Theme().CurrentThemeId(6000), 6001);
    // Means something only because the list was emptied before this boot; the damaged boots above
    // had filled it.
    EXPECT_TRUE(h.logs.warnings.empty());
}

TEST(ModThemePaths, EverySkinHasItsShopPictureAndEveryWallpaperItsBackground) {
    // For bottles and balls the flag changes nothing, both uses share the shop picture. Only
    // wallpapers have a second picture, the background.
    EXPECT_EQ(ModTheme::SpritePath(8000, 8003, true), "Theme/Shop/Bottle/Bottle_Shop_3");
    EXPECT_EQ(ModTheme::SpritePath(8000, 8003, false), "Theme/Shop/Bottle/Bottle_Shop_3");
    EXPECT_EQ(ModTheme::SpritePath(7000, 7002, false), "Theme/Shop/Ball/Ball_Shop_2");
    EXPECT_EQ(ModTheme::SpritePath(6000, 6012, true), "Theme/Shop/WallPaper/WallPaper_Shop_12");
    EXPECT_EQ(ModTheme::SpritePath(6000, 6012, false), "Theme/WallPaper/WallPaper_Bg_12");
    EXPECT_EQ(ModTheme::SpritePath(3000, 3001, true), "");
    const std::filesystem::path root = Tovalen::Engine::Assets::DefaultRoot();
    for (int32_t type : {6000, 7000, 8000}) {
        // Skin numbers start at 1, so the count itself is the last valid number. A skin added to
        // the count without its pictures fails here.
        for (int32_t n = 1; n <= ModTheme::CountOf(type); ++n) {
            for (bool shop : {true, false}) {
                const std::string path = ModTheme::SpritePath(type, type + n, shop);
                EXPECT_TRUE(std::filesystem::exists(root / (path + ".svg"))) << path;
            }
        }
    }
}

}  // namespace
