/*
 * Checks the event bus on its own, without a booted client: listeners are added per event kind,
 * and a send passes its arguments to those of that kind in the order they were added. A listener
 * is recognised by its owner together with a member function or a text key, never by its callable,
 * so it can be removed through a second, equal listener. Most checks compare a shared text log,
 * which shows both who ran and in what order. The later tests cover a list that changes during a
 * send, a handler that throws, and a full reset.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Client/Modules/Event/ModEvent.h"

using namespace Tovalen::GameClient;

namespace {

// An owner whose handlers record what reached them.
struct Owner {
    // Must point to a log before an event arrives, since both handlers write through it unchecked.
    std::vector<std::string>* log = nullptr;
    std::string tag;
    // Writes tag, kind and argument count, so "a:5:2" means owner a received kind 5 with two
    // arguments.
    void OnEvent(EventEnum type, const EventArgs& args) {
        log->push_back(tag + ":" + std::to_string(static_cast<int>(type)) + ":" + std::to_string(args.size()));
    }
    // Has the same signature as OnEvent, so only the identity of the member function can tell the
    // two apart.
    void OnOther(EventEnum, const EventArgs&) { log->push_back(tag + ":other"); }
};

}  // namespace

TEST(ModEvent, KindsHaveTheirFixedValues) {
    EXPECT_EQ(static_cast<int>(EventEnum::DailyRefresh), 0);
    EXPECT_EQ(static_cast<int>(EventEnum::NetReached), 3);
    EXPECT_EQ(static_cast<int>(EventEnum::ShopRefresh), 5);
    EXPECT_EQ(static_cast<int>(EventEnum::CollectWater), 15);
    EXPECT_EQ(static_cast<int>(EventEnum::GetAchieveReward), 18);
    // One more than the highest value, 18, because the kinds start at 0. A new kind has to raise
    // it.
    EXPECT_EQ(kEventEnumCount, 19);
}

TEST(ModEvent, UnknownKindOrListenerIsHarmless) {
    ModEvent bus;
    bus.SendEvent(EventEnum::GameWin, {});
    // 99 lies outside the range 0 to 18, so the bus has to cope with a kind it has no entry for.
    bus.SendEvent(static_cast<EventEnum>(99), {});
    Owner o;
    // Nothing was ever added for this kind, so the removal has to pass over a missing list.
    bus.RemoveEvent(EventEnum::GameWin, Listener::Member(&o, &Owner::OnEvent));
    EXPECT_EQ(bus.ListenerCount(EventEnum::GameWin), 0u);
}

TEST(ModEvent, DeliversInRegistrationOrderWithArguments) {
    std::vector<std::string> log;
    Owner a{&log, "a"}, b{&log, "b"};
    ModEvent bus;
    bus.AddEvent(EventEnum::ShopRefresh, Listener::Member(&a, &Owner::OnEvent));
    bus.AddEvent(EventEnum::ShopRefresh, Listener::Member(&b, &Owner::OnEvent));
    // Registered for another kind; an "a:other" in the log would mean that the send had crossed
    // kinds.
    bus.AddEvent(EventEnum::GameWin, Listener::Member(&a, &Owner::OnOther));
    bus.SendEvent(EventEnum::ShopRefresh, {true, int32_t{7}});
    EXPECT_EQ(log, (std::vector<std::string>{"a:5:2", "b:5:2"}));

    bool called = false;
    bus.AddEvent(EventEnum::PlayCoinAnimRefresh, Listener::Of(&a, "coins", [](EventEnum, const EventArgs& args) {
                     // at throws when the argument is absent and std::get when it holds another
                     // type, so sender and handler must agree on the exact type.
                     std::get<std::function<void()>>(args.at(0))();
                 }));
    // The lambda is wrapped explicitly because std::get in the handler looks for
    // std::function<void()>, not for the lambda's own type.
    bus.SendEvent(EventEnum::PlayCoinAnimRefresh, {std::function<void()>([&] { called = true; })});
    EXPECT_TRUE(called);
}

TEST(ModEvent, IdentityIsOwnerAndHandler) {
    std::vector<std::string> log;
    Owner a{&log, "a"}, b{&log, "b"};
    ModEvent bus;
    // Registered twice, removed once through a separately built listener:
    // still runs once.
    bus.AddEvent(EventEnum::UseUndo, Listener::Member(&a, &Owner::OnEvent));
    bus.AddEvent(EventEnum::UseUndo, Listener::Member(&a, &Owner::OnEvent));
    bus.RemoveEvent(EventEnum::UseUndo, Listener::Member(&a, &Owner::OnEvent));
    // Another owner or another handler of the same owner is another listener.
    bus.RemoveEvent(EventEnum::UseUndo, Listener::Member(&b, &Owner::OnEvent));
    bus.RemoveEvent(EventEnum::UseUndo, Listener::Member(&a, &Owner::OnOther));
    // A text key never equals a member function, even when it spells that function's name. This
    // removal and the two above match nothing, so one of the two registrations survives and runs
    // once.
    bus.RemoveEvent(EventEnum::UseUndo, Listener::Of(&a, "OnEvent", {}));
    bus.SendEvent(EventEnum::UseUndo, {});
    EXPECT_EQ(log, (std::vector<std::string>{"a:14:0"}));

    // Explicit keys: same owner and key match whatever the callable.
    bus.AddEvent(EventEnum::GameWin, Listener::Of(&b, "win", [&](EventEnum, const EventArgs&) { log.push_back("win"); }));
    // The empty callable is enough, because removal compares only owner and key and does not call
    // it.
    bus.RemoveEvent(EventEnum::GameWin, Listener::Of(&b, "win", {}));
    EXPECT_EQ(bus.ListenerCount(EventEnum::GameWin), 0u);
}

TEST(ModEvent, RemovesTheMostRecentEqualRegistration) {
    std::vector<std::string> log;
    Owner a{&log, "a"}, b{&log, "b"};
    ModEvent bus;
    bus.AddEvent(EventEnum::CompleteBottle, Listener::Member(&a, &Owner::OnEvent));
    bus.AddEvent(EventEnum::CompleteBottle, Listener::Member(&b, &Owner::OnEvent));
    bus.AddEvent(EventEnum::CompleteBottle, Listener::Member(&a, &Owner::OnEvent));
    // From a, b, a the last entry goes and a, b remains. Removing the first a would have left b,
    // a, which the order in the log would reveal.
    bus.RemoveEvent(EventEnum::CompleteBottle, Listener::Member(&a, &Owner::OnEvent));
    bus.SendEvent(EventEnum::CompleteBottle, {});
    EXPECT_EQ(log, (std::vector<std::string>{"a:13:0", "b:13:0"}));
}

TEST(ModEvent, DispatchUsesTheListAsItStoodAtTheSend) {
    ModEvent bus;
    std::vector<std::string> log;
    int late = 0;
    // Removes itself and adds another listener while the bus is still sending, the case where
    // walking the live list could skip or repeat entries.
    const Listener self = Listener::Of(&log, "self", [&](EventEnum, const EventArgs&) {
        log.push_back("self");
        bus.RemoveEvent(EventEnum::NetReached, Listener::Of(&log, "self", {}));
        bus.AddEvent(EventEnum::NetReached, Listener::Of(&late, "late", [&](EventEnum, const EventArgs&) { ++late; }));
    });
    bus.AddEvent(EventEnum::NetReached, self);
    bus.AddEvent(EventEnum::NetReached, Listener::Of(&log, "after", [&](EventEnum, const EventArgs&) { log.push_back("after"); }));

    // Runs self and after, the two listeners present at the start; removing self on the way does
    // not make after miss its turn.
    bus.SendEvent(EventEnum::NetReached, {});
    EXPECT_EQ(log, (std::vector<std::string>{"self", "after"}));
    EXPECT_EQ(late, 0);  // added during the dispatch: from the next send on

    // The list now holds after and late. One more "after" is logged and late reaches 1, while self
    // does not return.
    bus.SendEvent(EventEnum::NetReached, {});
    EXPECT_EQ(log, (std::vector<std::string>{"self", "after", "after"}));
    EXPECT_EQ(late, 1);
}

TEST(ModEvent, ThrowingHandlerStopsTheDispatchAndReachesTheSender) {
    ModEvent bus;
    int after = 0;
    // Any address can serve as owner; here it is the bus itself, since the handler needs no state.
    bus.AddEvent(EventEnum::GameWin, Listener::Of(&bus, "boom", [](EventEnum, const EventArgs&) {
                     throw std::runtime_error("boom");
                 }));
    bus.AddEvent(EventEnum::GameWin, Listener::Of(&after, "after", [&](EventEnum, const EventArgs&) { ++after; }));
    // The bus does not catch the exception, so it leaves SendEvent and the listeners behind the
    // throwing one are not called.
    EXPECT_THROW(bus.SendEvent(EventEnum::GameWin, {}), std::runtime_error);
    EXPECT_EQ(after, 0);
}

TEST(ModEvent, ResetInfoDropsEveryRegistration) {
    ModEvent bus;
    int oldOwner = 0, again = 0;
    bus.AddEvent(EventEnum::DailyRefresh, Listener::Of(&oldOwner, "d", [&](EventEnum, const EventArgs&) { ++oldOwner; }));
    // A second kind is filled so that the reset is shown to clear more than one list.
    bus.AddEvent(EventEnum::GameWin, Listener::Of(&oldOwner, "w", [&](EventEnum, const EventArgs&) { ++oldOwner; }));
    bus.ResetInfo();
    // Added after the reset with the same key but a new owner: the bus stays usable, and only this
    // listener hears the send.
    bus.AddEvent(EventEnum::DailyRefresh, Listener::Of(&again, "d", [&](EventEnum, const EventArgs&) { ++again; }));
    bus.SendEvent(EventEnum::DailyRefresh, {});
    bus.SendEvent(EventEnum::GameWin, {});
    EXPECT_EQ(oldOwner, 0);
    EXPECT_EQ(again, 1);
}
