/*
 * Drives a transport by method name and typed arguments and checks the results along three ways.
 * Return values come straight back, void calls are checked through the note that the SDK double
 * keeps of its last call, and answers or events are read from the RecordingProxy after Deliver.
 * Failures are looked for in the captured log, since a failed call does not throw.
 */
#include "TransportContract.h"

using Tovalen::Engine::Native::Arg;
using Tovalen::Engine::Native::ProxyArg;

namespace Tovalen::Testing {

namespace {

// Asks through the transport under test, so the noted text makes the crossing back as well.
std::string LastCall(Engine::Native::Transport& t) { return t.CallString("getConfig", {Arg(std::string("lastCall"))}); }

}  // namespace

TEST_P(TransportContract, ReturnsStringsAndBools) {
    EXPECT_EQ(transport->CallString("getChannelName"), "TestChannel");
    EXPECT_EQ(transport->CallString("getConfig", {Arg(std::string("ads"))}), "value:ads");
    EXPECT_TRUE(transport->CallBool("isVideoAdsReady", {Arg(std::string("ready"))}));
    EXPECT_FALSE(transport->CallBool("isVideoAdsReady", {Arg(std::string("Game"))}));
    // A failed call also gives an empty value, so the false above counts as an answer only if no
    // error was logged.
    EXPECT_TRUE(logs.errors.empty());
}

TEST_P(TransportContract, ArgumentsOfEveryKindArriveInOrder) {
    // Text outside the Basic Multilingual Plane must survive the crossing.
    const std::string title = "Ti\xC3\xA9 \xF0\x9F\x8E\x89";
    // The third argument does not fit in 32 bits, so a transport that narrows it would be caught.
    transport->CallVoid("localNotification",
                        {Arg(title), Arg(std::string("m")), Arg(int64_t{1'700'000'000'123}), Arg(true)});
    EXPECT_EQ(LastCall(*transport), "localNotification(" + title + ",m,1700000000123,true)");
    transport->CallVoid("vibrator", {Arg(int32_t{15}), Arg(int32_t{-1})});
    EXPECT_EQ(LastCall(*transport), "vibrator(15,-1)");
}

TEST_P(TransportContract, AnswersAndEventsWaitForDeliverOnTheMainThread) {
    transport->CallVoid("setCallback", {Arg(ProxyArg(proxy))});
    transport->CallVoid("init", {Arg(int32_t{1})});
    transport->CallVoid("signIn", {Arg(std::string("Google")), Arg(int32_t{2})});
    EXPECT_TRUE(proxy->seen.empty()) << "nothing reaches the game inside the native call";
    // One answer from init, then one event and one answer from signIn.
    EXPECT_EQ(transport->Pending(), 3u);
    transport->Deliver();
    EXPECT_EQ(proxy->seen, (std::vector<std::string>{R"(callback 1 {"Config":{"LogEnable":false}})",
                                                     "event Login.Start Google",
                                                     R"(callback 2 {"Status":true,"UserID":"u 1"})"}));
    // The double posts from a thread of its own, so equal ids prove that Deliver runs the
    // callbacks on its caller's thread.
    for (auto id : proxy->threads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(transport->Pending(), 0u);
}

TEST_P(TransportContract, ReceiverMessagesKeepTheirTextAsItIs) {
    // These messages go to the receiver set here; the proxy is not handed over with setCallback in
    // this test.
    transport->SetReceiver(proxy.get());
    transport->CallVoid("runFunction", {Arg(std::string("send")), Arg(std::string("OnSendCallback|7|{\"Status\":true}")),
                                        Arg(int32_t{-1})});
    transport->CallVoid("runFunction", {Arg(std::string("send")), Arg(std::string("OnSendEvent|Ad.End")), Arg(int32_t{-1})});
    transport->CallVoid("runFunction", {Arg(std::string("send")), Arg(std::string("Nobody|x")), Arg(int32_t{-1})});
    transport->Deliver();
    // The first message keeps its second bar, because only the method name is cut off. "Nobody"
    // adds no line here.
    EXPECT_EQ(proxy->seen, (std::vector<std::string>{R"(receiver callback 7|{"Status":true})", "receiver event Ad.End"}));
    EXPECT_TRUE(logs.Has("unknown receiver method", "Nobody"));
}

TEST_P(TransportContract, FailedCallsAreLoggedAndGiveEmptyValues) {
    transport->CallVoid("exit");  // the SDK throws
    EXPECT_TRUE(logs.Has("exit", "exit refused"));
    EXPECT_EQ(transport->CallString("noSuchMethod"), "");
    EXPECT_TRUE(logs.Has("noSuchMethod", "NoSuchMethodError"));
    // The right name with the wrong kinds is a different method.
    EXPECT_FALSE(transport->CallBool("getChannelName"));
    // Asking for a bool turns the signature "()S" into "()Z", which no method of that name has.
    EXPECT_TRUE(logs.Has("getChannelName()", "NoSuchMethodError"));
    // And the transport still works afterwards.
    EXPECT_EQ(transport->CallString("getChannelName"), "TestChannel");
}

TEST_P(TransportContract, PostsWithNobodyToTakeThemAreDropped) {
    // The test sets neither a proxy nor a receiver, so both kinds of post find nobody.
    transport->PostCallback(3, "{}");  // no proxy handed over yet
    transport->CallVoid("runFunction", {Arg(std::string("send")), Arg(std::string("OnSendEvent|e|x")), Arg(int32_t{-1})});
    transport->Deliver();
    EXPECT_TRUE(logs.Has("no callback proxy", "answer 3"));
    EXPECT_TRUE(logs.Has("no receiver"));
    // Dropped posts are not kept for a proxy that arrives later.
    EXPECT_EQ(transport->Pending(), 0u);
}

}  // namespace Tovalen::Testing
