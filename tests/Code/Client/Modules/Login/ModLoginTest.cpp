/*
 * Drives the login module through a client whose SDK is scripted. A test calls SignIn or SignOut,
 * and Answer then plays the SDK's reply to the latest callback and runs frames until it arrives.
 * The fixture collects the tips in shown and the outcomes in results, both in order of arrival.
 * The tests check what is stored, what a failed answer leaves alone, and how a user id becomes a
 * folder name.
 */
#include <gtest/gtest.h>

#include "Client/Modules/Login/ModLogin.h"
#include "Tovalen/Plugin/Security/EncryptedPrefs.h"
#include "Tovalen/Plugin/Security/MD5Util.h"
#include "../Vask/VaskTestSupport.h"

using namespace Tovalen::GameClient;
using Tovalen::Plugin::Security::EncryptedPrefs;
using Tovalen::Plugin::Security::MD5Util;
using Tovalen::Testing::ClientOverSdk;

namespace {

class ModLoginTest : public ::testing::Test {
protected:
    ModLoginTest() {
        // A constructor cannot use ASSERT_TRUE, because that macro returns from the function with
        // a value expression.
        EXPECT_TRUE(env.Boot());
        // The three hooks write into one list, so a test can check their order as well as their
        // texts.
        Login().tips.showWait = [this](const std::string& t) { shown.push_back("wait " + t); };
        Login().tips.hideWait = [this] { shown.push_back("hide"); };
        Login().tips.toast = [this](const std::string& t) { shown.push_back(t); };
    }
    ModLogin& Login() { return *env.client->Login; }
    // Answers the latest callback as the SDK would, and lets it arrive.
    void Answer(const std::string& content) {
        // Uses the bridge's current callback id, so the request must be made before Answer is
        // called, and only the latest request can be answered.
        env.sdk->PostCallback(env.client->Vask->mBridge->callbackID, content);
        env.app->RunFrames(2);
    }

    ClientOverSdk env;
    std::vector<std::string> shown;
    std::vector<bool> results;
};

}  // namespace

TEST_F(ModLoginTest, IdentityIsStoredEncryptedWithoutSpacesAndReadBackByANewModule) {
    Login().SetUserID(" u 42 ");
    Login().SetEmail("a b@example.com");
    Login().SetNickName("Ann Lee");
    Login().SetLoginType(LoginType::Apple);
    // User id and email lose their spaces, inner ones included, while the nickname below keeps its
    // own.
    EXPECT_EQ(Login().UserID(), "u42");
    EXPECT_TRUE(Login().IsSignIn());

    const auto& store = *EncryptedPrefs::Store();
    // Entries are stored under the MD5 of their name, so the test has to hash the name to find the
    // raw value.
    const std::string raw = store.GetString(MD5Util::GetMD5("Email")).value_or("");
    // An empty value would also pass the search below, so this first shows that something was
    // stored.
    EXPECT_FALSE(raw.empty());
    EXPECT_EQ(raw.find("example"), std::string::npos) << "never in clear";

    ModLogin fresh;  // nothing cached: reads the preferences
    EXPECT_EQ(fresh.UserID(), "u42");
    EXPECT_EQ(fresh.Email(), "ab@example.com");
    EXPECT_EQ(fresh.NickName(), "Ann Lee");
    EXPECT_EQ(fresh.GetLoginType(), LoginType::Apple);

    // An id made only of spaces is empty once they are removed, which counts as signed out.
    Login().SetUserID("   ");
    EXPECT_FALSE(Login().IsSignIn());
}

TEST_F(ModLoginTest, SignInStoresTheAnswerAndSignOutClearsItAfterThePreStep) {
    Login().SignIn(LoginType::Google, [this](bool ok) { results.push_back(ok); });
    EXPECT_TRUE(env.sdk->Called("signIn(Google," + std::to_string(env.client->Vask->mBridge->callbackID) + ")"));
    Answer(R"({"Status":true,"UserID":"g 7","Email":"p@example.com","Name":"Pat Q"})");
    EXPECT_EQ(results, (std::vector<bool>{true}));
    // The wait tip is hidden before the result is shown, on the same answer.
    EXPECT_EQ(shown, (std::vector<std::string>{"wait Loading...", "hide", "Sign In Success"}));
    EXPECT_EQ(Login().UserID(), "g7");
    EXPECT_EQ(Login().NickName(), "Pat Q");
    EXPECT_EQ(Login().GetLoginType(), LoginType::Google);

    std::string idDuringPreStep;
    // The second argument runs while the identity is still in place, so work that needs the old
    // user id belongs there.
    Login().SignOut([this](bool ok) { results.push_back(ok); }, [&] { idDuringPreStep = Login().UserID(); });
    Answer(R"({"Status":true})");
    EXPECT_EQ(idDuringPreStep, "g7");
    EXPECT_EQ(results, (std::vector<bool>{true, true}));
    EXPECT_FALSE(Login().IsSignIn());
    EXPECT_EQ(Login().Email(), "");
    EXPECT_EQ(Login().GetLoginType(), LoginType::None);
}

TEST_F(ModLoginTest, FailedAnswersChangeNothingStored) {
    Login().SetUserID("keep");
    // Four ways to fail: no text, text that is not JSON, a refusal that still carries another user
    // id, and valid JSON that is not an object.
    for (const char* answer : {"", "not json", R"({"Status":false,"UserID":"other"})", "[true]"}) {
        // Cleared in each round so that back() cannot pass on a tip from the round before.
        shown.clear();
        Login().SignIn(LoginType::Facebook, [this](bool ok) { results.push_back(ok); });
        Answer(answer);
        EXPECT_EQ(shown.back(), "Sign In Failed") << answer;
        EXPECT_EQ(Login().UserID(), "keep") << answer;
    }
    Login().SignOut([this](bool ok) { results.push_back(ok); }, {});
    // A missing Status counts as a failure, the same as false.
    Answer("{}");
    EXPECT_EQ(shown.back(), "Sign Out Failed");
    EXPECT_EQ(Login().UserID(), "keep");
    Login().SignIn(LoginType::None, [this](bool ok) { results.push_back(ok); });
    // Four failed sign-ins, one failed sign-out and the LoginType::None call make six. The last
    // reports false without any answer from the SDK.
    EXPECT_EQ(results, (std::vector<bool>{false, false, false, false, false, false}));
}

TEST_F(ModLoginTest, TheUserFolderNameIsNeverAPathTrick) {
    struct Case {
        const char* id;
        bool kept;
    };
    // Letters, digits, dots, underscores and hyphens may stay, but ".." is replaced although it
    // holds only dots. The other ids become their MD5, which is a valid folder name and the same
    // each time for the same id.
    for (const Case& c : {Case{"G1234.abc_x-y", true}, Case{"../../etc", false}, Case{"a/b", false},
                          Case{"..", false}, Case{"a\\b", false}, Case{"x;rm", false}, Case{"名前", false}}) {
        Login().SetUserID(c.id);
        const std::string folder = Login().UserFolderName();
        EXPECT_EQ(folder, c.kept ? std::string(c.id) : MD5Util::GetMD5(c.id)) << c.id;
    }
    Login().SetUserID("");
    // An empty id gives an empty name and not the MD5 of an empty text, so callers can tell that
    // no user is set.
    EXPECT_EQ(Login().UserFolderName(), "");
}
