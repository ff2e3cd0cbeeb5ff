// The places where modules built apart reach the player, sign-in and level
// modules: button vibration, advertising, and the save archive's user and
// level.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../Vask/VaskTestSupport.h"
#include "Audio/AudioButton.h"
#include "Client/Modules/Ad/ModAd.h"
#include "Client/Modules/Archive/ModArchive.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Client/Modules/Player/ModPlayer.h"
#include "Tovalen/Plugin/Security/MD5Util.h"
#include "Tovalen/Plugin/Util/FileIO.h"

using namespace Tovalen::GameClient;
using Tovalen::Testing::ClientOverSdk;

TEST(PlayerSeams, ButtonsVibrateThroughThePlayerSwitches) {
    // The hook is static and may still be set by an earlier test in the same process. Clearing it
    // proves that this Boot installs it.
    Tovalen::Audio::AudioButton::Vibrate = nullptr;
    ClientOverSdk env;
    ASSERT_TRUE(env.Boot());
    ASSERT_TRUE(Tovalen::Audio::AudioButton::Vibrate);
    Tovalen::Audio::AudioButton::Vibrate(15, -1);
    EXPECT_TRUE(env.sdk->Called("vibrator(15,-1)"));

    env.sdk->calls.clear();
    // The hook is not installed again: the player's switch is looked up on each press, so turning
    // it off takes effect at once.
    env.client->Config->SetIsVibrationOn(false);
    Tovalen::Audio::AudioButton::Vibrate(15, -1);
    EXPECT_FALSE(env.sdk->Called("vibrator(15,-1)"));
}

// Uses the client's own links between archive, sign-in and level modules instead of replacing
// them, since those connections are what is under test.
class ArchiveSeams : public ::testing::Test {
protected:
    ArchiveSeams() { EXPECT_TRUE(env.Boot()); }
    ModArchive& Archive() { return *env.client->Archive; }
    ModLogin& Login() { return *env.client->Login; }
    ClientOverSdk env;
};

// Signed out, the archive lies directly in the root; signed in, it lies in a folder named after
// the id, which is kept as it is when it can serve as a folder name.
TEST_F(ArchiveSeams, TheSignedInFolderIsTheSignInModulesFolderName) {
    EXPECT_EQ(Archive().ArchiveName(), "AllModInfo");
    Login().SetUserID("g7.x_y");
    EXPECT_EQ(Archive().ArchiveName(), "g7.x_y/AllModInfo");
    // An outside id with separators becomes its digest, never a path.
    Login().SetUserID("../../etc");
    EXPECT_EQ(Archive().ArchiveBackUpName(),
              Tovalen::Plugin::Security::MD5Util::GetMD5("../../etc") + "/AllModInfo_BackUp");
}

TEST_F(ArchiveSeams, DeletingAPlayersDataFindsTheFolderSignInNamed) {
    // The digest is that of the id without its space: DeleteArchive is given "g /7" below and has
    // to arrive at the same folder as "g/7".
    const std::string digest = Tovalen::Plugin::Security::MD5Util::GetMD5("g/7");
    ASSERT_EQ(Tovalen::Plugin::Util::WriteFileAtomic(env.scratch.Path() / digest / "AllModInfo", "x"), "");
    // This neighbour is what a slash taken as a path separator would lead to, so it has to survive
    // the deletion.
    ASSERT_EQ(Tovalen::Plugin::Util::WriteFileAtomic(env.scratch.Path() / "g" / "AllModInfo", "y"), "");
    Archive().DeleteArchive("g /7", false);
    EXPECT_FALSE(std::filesystem::exists(env.scratch.Path() / digest));
    EXPECT_TRUE(std::filesystem::exists(env.scratch.Path() / "g" / "AllModInfo"));
}

// The id g7 has no file of its own here, so reading falls back to the one in the root. Signing out
// goes with it, so that the state in use and the signed-in id do not disagree.
TEST_F(ArchiveSeams, AMissingWorkingFileSignsOutOfTheSignInModule) {
    Login().SetUserID("g7");
    ASSERT_EQ(Tovalen::Plugin::Util::WriteFileAtomic(env.scratch.Path() / "AllModInfo", R"({"a":1})"), "");
    EXPECT_EQ(Archive().GetArchive(false), R"({"a":1})") << "the signed-out file";
    EXPECT_FALSE(Login().IsSignIn());
}

TEST_F(ArchiveSeams, TheCloudCopyCarriesTheLevelModulesUnlockedLevel) {
    std::vector<std::string> uploads;
    ArchiveCloud cloud;
    // Records the name and the metadata without answering, which is enough to see what would be
    // uploaded.
    cloud.upload = [&](const std::string& name, const std::string&, const Tovalen::Plugin::Json::JObjectPtr& meta,
                       ArchiveCloud::Answer) { uploads.push_back(name + " " + meta->ToString()); };
    Archive().SetCloud(std::move(cloud));
    Login().SetUserID("g7");
    env.client->Level->UnlockedLevel = 37;
    Archive().UploadArchive(false, nullptr);
    EXPECT_EQ(uploads, (std::vector<std::string>{R"(g7/AllModInfo {"Level":37})"}));
}

TEST(PlayerSeams, AdvertisingAndThePlayerReachEachOther) {
    ClientOverSdk env;
    ASSERT_TRUE(env.Boot());
    ModPlayer& player = *env.client->Player;
    ModAd& ad = *env.client->Ad;
    // Matches by the start of the call up to the first comma, so the arguments after it do not
    // matter here.
    auto calledStart = [&](const std::string& prefix) {
        for (const auto& c : env.sdk->calls)
            if (c.rfind(prefix, 0) == 0) return true;
        return false;
    };

    player.CheckEnterMain(true);
    EXPECT_TRUE(calledStart("showBannerAds(Game,"));
    EXPECT_TRUE(calledStart("showInterAds(FirstInter,")) << "unchecked: even a new player's first entry";

    Links().AddPlayGameCount();
    EXPECT_EQ(ad.Links.PlayGameCount(), 1) << "the game's count is the player's";
    EXPECT_TRUE(ad.Links.IsNewPlayer());
    // The field is written directly after the link was read once, which shows that advertising
    // asks the player each time and keeps no copy.
    player.isNewPlayer = false;
    EXPECT_FALSE(ad.Links.IsNewPlayer());

    // Reset first, so that a block found afterwards can only come from opening the leaderboard.
    ad.IsBlockInterAd = false;
    player.ShowLeaderboard();
    EXPECT_TRUE(ad.IsBlockInterAd);

    std::vector<std::string> toasts;
    env.client->Item->Links.ShowTip = [&](const std::string& t) { toasts.push_back(t); };
    // Removing ads on the advertising side has to be visible to the player module, which then
    // shows the message instead of starting a purchase.
    ad.RemoveAd();
    player.RemoveAds({}, 5001, "Setting");
    EXPECT_EQ(toasts, (std::vector<std::string>{"Ad has been removed"}));
}
