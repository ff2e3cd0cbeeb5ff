/*
 * Runs the shared contract on the fake, then tests the queue inside Transport and the tie between
 * a transport and its App. Posts may come from several threads and wait in the queue until Deliver
 * hands them to the adopted proxy. Once SetTransport has given a transport to an App, App::Frame
 * does that delivering.
 */
#include <gtest/gtest.h>

#include <thread>

#include "FakeSdkTransport.h"
#include "TransportContract.h"
#include "Tovalen/Engine/Core/App.h"
#include "Tovalen/Engine/Core/ScriptedPlatform.h"
#include "Tovalen/Engine/Native/FallbackTransport.h"
#include "Tovalen/Engine/Native/Platform.h"

using namespace Tovalen::Engine;
using namespace Tovalen::Engine::Native;
using Tovalen::Testing::FakeSdkTransport;
using Tovalen::Testing::RecordingProxy;
using Tovalen::Testing::TransportContract;
using Tovalen::Testing::TransportMaker;

INSTANTIATE_TEST_SUITE_P(Fake, TransportContract,
                         ::testing::Values(TransportMaker{"Fake", [] { return std::make_unique<FakeSdkTransport>(); }}),
                         [](const auto& p) { return p.param.name; });

namespace {

AppSettings Virtual(const Tovalen::Testing::ScratchDir& dir) {
    AppSettings settings;
    settings.clock = ClockMode::Virtual;
    settings.dataDir = dir.Path();
    return settings;
}

}  // namespace

TEST(NativeQueue, ManyThreadsPostAndOneDeliverTakesAllInOrderPerThread) {
    FallbackTransport transport;
    auto proxy = std::make_shared<RecordingProxy>();
    transport.AdoptProxy(proxy);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&transport, t] {
            // The id holds the thread and the place in its sequence: thread 3's post 7 is 3007,
            // which 3007 / 1000 and 3007 % 1000 take apart again.
            for (int i = 0; i < 250; ++i) transport.PostCallback(t * 1000 + i, "x");
        });
    }
    // All posts must be in the queue before the single Deliver, or the count of 1000 would depend
    // on timing.
    for (auto& th : threads) th.join();
    transport.Deliver();
    ASSERT_EQ(proxy->seen.size(), 1000u);
    // Starts at -1 so that each thread's first post, number 0, passes the strict comparison.
    std::vector<int> last(4, -1);
    for (const auto& line : proxy->seen) {
        // "callback " is nine characters long, and stoi stops at the space after the digits, so
        // "callback 3007 x" gives 3007.
        const int id = std::stoi(line.substr(9));
        // Strictly rising numbers per thread, with 1000 lines in all, rule out repeated posts as
        // well as swapped ones. Nothing is asked about the order between threads.
        EXPECT_GT(id % 1000, last[static_cast<std::size_t>(id / 1000)]);
        last[static_cast<std::size_t>(id / 1000)] = id % 1000;
    }
}

TEST(NativeQueue, WhatIsPostedWhileDeliveringWaitsForTheNextDeliver) {
    FallbackTransport transport;
    struct Reposting final : ICallbackProxy {
        Transport* t = nullptr;
        std::vector<int32_t> ids;
        void onCallback(int32_t id, const std::string&) override {
            ids.push_back(id);
            // Posts from inside a delivery. If the running Deliver took it too, a proxy that
            // answers each callback with a new post could keep Deliver from ever returning.
            if (id == 1) t->PostCallback(2, "");
        }
        void onEvent(const std::string&, const std::string&) override {}
    };
    auto proxy = std::make_shared<Reposting>();
    proxy->t = &transport;
    transport.AdoptProxy(proxy);
    transport.PostCallback(1, "");
    transport.Deliver();
    EXPECT_EQ(proxy->ids, (std::vector<int32_t>{1}));
    transport.Deliver();
    EXPECT_EQ(proxy->ids, (std::vector<int32_t>{1, 2}));
}

TEST(NativePlatform, AppTransportIsDeliveredEveryFrameAndDiesWithTheApp) {
    Tovalen::Testing::ScratchDir dir;
    Tovalen::Testing::LogCapture logs;
    ScriptedPlatform platform;
    auto proxy = std::make_shared<RecordingProxy>();
    // Tells when the transport it stands for is destroyed.
    struct Watched final : Transport {
        bool* gone = nullptr;
        ~Watched() override { *gone = true; }
        Result Call(std::string_view, std::span<const Arg>, Returns) override { return {}; }
    };
    // Both flags live outside the block below, because ~Watched writes through its pointer when
    // the App is destroyed at the block's end.
    bool firstGone = false;
    bool secondGone = false;
    {
        App app(platform, Virtual(dir));
        SetTransport(app, std::make_unique<FallbackTransport>());
        Transport& transport = TransportOf(app);
        EXPECT_EQ(&transport, &TransportOf(app)) << "one per App";
        transport.CallVoid("setCallback", {Arg(ProxyArg(proxy))});
        transport.CallVoid("init", {Arg(int32_t{4})});
        transport.CallVoid("review");
        EXPECT_TRUE(proxy->seen.empty());
        // The test does not call Deliver itself; the frame has to do it.
        app.Frame();
        EXPECT_EQ(proxy->seen, (std::vector<std::string>{R"(callback 4 {"Config":{}})"}));
        EXPECT_TRUE(logs.Has("review ignored"));

        auto first = std::make_unique<Watched>();
        // Set before the transport is handed over, since the destructor writes through this
        // pointer without a null check.
        first->gone = &firstGone;
        SetTransport(app, std::move(first));
        auto second = std::make_unique<Watched>();
        second->gone = &secondGone;
        SetTransport(app, std::move(second));
        EXPECT_TRUE(firstGone) << "a replaced transport goes at once";
        EXPECT_FALSE(secondGone);
    }
    EXPECT_TRUE(secondGone) << "the transport dies with its App";
}
