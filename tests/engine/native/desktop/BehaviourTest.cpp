/*
 * Pins down how the text of a behaviour file becomes an SdkBehaviour. ParseBehaviour gives a
 * result that holds either the behaviour or an error naming the key at fault, and
 * LoadBehaviourFile does the same for a file and puts the path in front of the error. The tests go
 * from a full file and an empty one to faults, size limits and file errors.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "TestSupport.h"
#include "Tovalen/Engine/Native/Desktop/SdkBehaviour.h"

namespace Tovalen::Engine::Native::Desktop {
namespace {

TEST(SdkBehaviourTest, ReadsEverySection) {
    // Channel, videoReady, video and purchase differ here from the defaults that the next test
    // expects, so a key that was read but not stored would show.
    const BehaviourResult r = ParseBehaviour(R"({
        // comments are allowed
        "channel": "desktop-test", "callDelay": 0,
        "config": {"file": "/tmp/remote.json", "values": {"is_level": 5}, "delay": 2, "watch": false,
                   "updates": [{"after": 3, "values": {"is_time": 9}}]},
        "ads": {"videoReady": false, "interReady": true, "video": "abort", "click": true, "videoSeconds": 4,
                "interSeconds": 1, "abortAfter": 0.5, "splash": true, "splashDelay": 0, "splashSeconds": 1,
                "bannerFill": false, "bannerHeight": 200, "floatHeight": 300},
        "store": {"purchase": "cancel", "delay": 0.2, "consume": "fail", "prices": {"coins_1": "0,99 €"}, "priceDelay": 0},
        "account": {"signIn": "cancel", "signOut": "cancel", "delay": 0, "name": "Ada"},
        "cloud": {"delay": 0.5}
    })");
    // Must stop the test on failure, since the behaviour is dereferenced next; the message then
    // gives the parser's reason.
    ASSERT_TRUE(r.behaviour) << r.error;
    const SdkBehaviour& b = *r.behaviour;
    EXPECT_EQ(b.channel, "desktop-test");
    EXPECT_EQ(b.configFile, "/tmp/remote.json");
    EXPECT_EQ(b.configValues->At("is_level")->OptInt(0), 5);
    // Names in the file and in the struct differ: "config.delay" becomes initDelay, "ads.click"
    // becomes adClick, and "consume": "fail" becomes consumeOk = false.
    EXPECT_DOUBLE_EQ(b.initDelay, 2);
    EXPECT_FALSE(b.watchConfig);
    ASSERT_EQ(b.configUpdates.size(), 1u);
    EXPECT_DOUBLE_EQ(b.configUpdates[0].after, 3);
    EXPECT_FALSE(b.videoReady);
    EXPECT_EQ(b.video, VideoAnswer::Abort);
    EXPECT_TRUE(b.adClick);
    EXPECT_TRUE(b.splash);
    EXPECT_FALSE(b.bannerFill);
    EXPECT_FLOAT_EQ(b.bannerHeight, 200);
    EXPECT_EQ(b.purchase, DialogAnswer::Cancel);
    EXPECT_FALSE(b.consumeOk);
    // A price stays text, so the decimal comma and the currency sign come through unchanged. A
    // number is refused, as the fault table below shows.
    EXPECT_EQ(b.prices.at("coins_1"), "0,99 €");
    EXPECT_EQ(b.signIn, DialogAnswer::Cancel);
    EXPECT_EQ(b.signOut, DialogAnswer::Cancel);
    EXPECT_EQ(b.accountName, "Ada");
    EXPECT_DOUBLE_EQ(b.cloudDelay, 0.5);
}

// No key is required at the top level; what is left out takes its default.
TEST(SdkBehaviourTest, EmptyObjectGivesTheDefaults) {
    const BehaviourResult r = ParseBehaviour("{}");
    ASSERT_TRUE(r.behaviour) << r.error;
    EXPECT_TRUE(r.behaviour->videoReady);
    EXPECT_EQ(r.behaviour->video, VideoAnswer::Finish);
    // The file's word for this answer in the store is "buy"; "accept" is refused there.
    EXPECT_EQ(r.behaviour->purchase, DialogAnswer::Accept);
    EXPECT_EQ(r.behaviour->channel, "desktop");
}

// A mistyped file must stop the run with the key at fault, never run the default path.
TEST(SdkBehaviourTest, MalformedFilesNameTheFault) {
    // Each pair is a file text and a part of the error it must give. Keys are joined by dots and
    // list items carry their index, as in "config.updates[0].values". Control characters in a key
    // are shown as '?', so the message stays on one line.
    const std::pair<const char*, const char*> cases[] = {
        {"", "one JSON object"},
        {"[1, 2]", "one JSON object"},
        {"{\"ads\": {\"video\": \"finish\"", "not JSON"},
        {R"({"adds": {}})", "adds: unknown key"},
        {R"({"ads": {"vidoe": "abort"}})", "ads.vidoe: unknown key"},
        {R"({"ads": {"video": "skip"}})", "ads.video: expected one of \"finish\", \"abort\""},
        {R"({"ads": {"videoReady": "yes"}})", "ads.videoReady: expected true or false"},
        {R"({"ads": {"videoSeconds": -1}})", "ads.videoSeconds: expected seconds"},
        {R"({"ads": {"bannerHeight": 0}})", "ads.bannerHeight: expected canvas units"},
        {R"({"ads": 3})", "ads: expected an object"},
        {R"({"store": {"purchase": "accept"}})", "store.purchase: expected one of \"buy\", \"cancel\""},
        {R"({"store": {"prices": {"a": 1.99}}})", "store.prices.a: expected a price text"},
        {R"({"account": {"signIn": true}})", "account.signIn: expected one of"},
        {R"({"config": {"updates": {}}})", "config.updates: expected a list"},
        {R"({"config": {"updates": [{"after": 1}]}})", "config.updates[0].values: missing"},
        {R"({"config": {"updates": [{"values": {}, "at": 1}]}})", "config.updates[0].at: unknown key"},
        {R"({"cloud": {"delay": "fast"}})", "cloud.delay: expected a number"},
        {"{\"a\\u0000b\\nc\": 1}", "a?b?c: unknown key"},  // the message is never cut or split
    };
    for (const auto& [text, error] : cases) {
        const BehaviourResult r = ParseBehaviour(text);
        EXPECT_FALSE(r.behaviour) << text;
        // Looks for a fragment only, so the rest of the wording may change without breaking the
        // table.
        EXPECT_NE(r.error.find(error), std::string::npos) << text << " gave: " << r.error;
    }
}

// Limits: ten thousand scheduled updates kept a 15 s run busy for minutes.
TEST(SdkBehaviourTest, FilesPastTheLimitsAreRefusedWithTheLimitNamed) {
    auto updates = [](int n) {
        std::string text = R"({"config": {"updates": [)";
        // The comma goes before every item but the first, so n = 2 gives one comma and the list
        // stays valid JSON.
        for (int i = 0; i < n; ++i) text += std::string(i ? "," : "") + R"({"after": 1, "values": {"k": 1}})";
        return text + "]}}";
    };
    // The limit itself is still allowed: 100 updates pass and 101 are refused.
    EXPECT_TRUE(ParseBehaviour(updates(kMaxConfigUpdates)).behaviour);
    EXPECT_EQ(ParseBehaviour(updates(kMaxConfigUpdates + 1)).error, "config.updates: at most 100 updates, not 101");
    // The run of x alone fills the limit, and the key and quotes around it push the text over. The
    // JSON is otherwise valid, so only its size can be at fault.
    const std::string big = "{\"channel\": \"" + std::string(kMaxBehaviourBytes, 'x') + "\"}";
    EXPECT_EQ(ParseBehaviour(big).error, "larger than 1 MiB, the limit for a behaviour file");
    Testing::ScratchDir dir;
    // The unnamed stream is destroyed at the end of this statement, which writes the file out
    // before it is loaded.
    std::ofstream(dir / "big.json") << big;
    // Compares the whole message: the path, a colon and the same text that ParseBehaviour gives.
    EXPECT_EQ(LoadBehaviourFile((dir / "big.json").string()).error,
              (dir / "big.json").string() + ": larger than 1 MiB, the limit for a behaviour file");
}

TEST(SdkBehaviourTest, FileErrorsCarryThePath) {
    Testing::ScratchDir dir;
    EXPECT_NE(LoadBehaviourFile((dir / "none.json").string()).error.find("none.json: no such file"), std::string::npos);
    // The number 1 is not taken as true.
    std::ofstream(dir / "bad.json") << R"({"ads": {"click": 1}})";
    const BehaviourResult r = LoadBehaviourFile((dir / "bad.json").string());
    EXPECT_FALSE(r.behaviour);
    EXPECT_NE(r.error.find("bad.json: ads.click: expected true or false"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace Tovalen::Engine::Native::Desktop
