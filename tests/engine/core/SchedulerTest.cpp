/*
 * Checks the Scheduler's three kinds of work, which are coroutine routines, delayed calls and
 * per-frame updates, on a hand-driven clock. Loop moves Time forward and then lets the scheduler
 * run one frame, so the tests can name the exact frame in which something has to happen. Much of
 * the care goes to changes made from inside a running callback and to handles whose target is
 * already gone. The routines take references, so the locals they name must outlive them.
 */
#include "Tovalen/Engine/Core/Scheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Tovalen::Engine {
namespace {

// A Time and a Scheduler stepped at 1/60 s, the way the app loop does it.
struct Loop {
    // Declared before the scheduler, which is built from a reference to it and so has to be
    // destroyed first.
    Time time;
    Scheduler scheduler{time};

    Loop() { Frame(); }  // frame 0, time 0 (as after the app's first frame)
    void Frame(double dt = 1.0 / 60) {
        // Time moves first, so whatever RunFrame resumes already sees the new frame's number and
        // time.
        time.Advance(dt, time.UnscaledTime() + dt);
        scheduler.RunFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
        }
    }
};

// Logs the frame number of each stretch between waits. The reference parameters are kept as
// references in the suspended coroutine, not as copies.
Routine Steps(std::vector<int64_t>& log, const Time& time) {
    log.push_back(time.FrameCount());
    co_await NextFrame{};
    log.push_back(time.FrameCount());
    co_await NextFrame{};
    log.push_back(time.FrameCount());
}

TEST(Routine, RunsToFirstWaitAtOnceThenOneStretchPerFrame) {
    Loop loop;
    std::vector<int64_t> log;
    const auto h = loop.scheduler.Start(Steps(log, loop.time));
    // The first entry is written inside Start, before any further frame. Frames 1 and 2 add the
    // others and end the routine, so the third frame finds nothing to resume.
    EXPECT_EQ(log, (std::vector<int64_t>{0}));
    EXPECT_TRUE(loop.scheduler.IsRunning(h));
    loop.Frames(3);
    EXPECT_EQ(log, (std::vector<int64_t>{0, 1, 2}));
    EXPECT_FALSE(loop.scheduler.IsRunning(h));
    EXPECT_EQ(loop.scheduler.RoutineCount(), 0u);
}

Routine Wait(double seconds, TimeKind kind, int64_t& resumedAt, const Time& time) {
    co_await WaitSeconds{seconds, kind};
    resumedAt = time.FrameCount();
}

TEST(Routine, WaitSecondsEndsOnTheExactFrame) {
    struct Case {
        double seconds;
        TimeKind kind;
        float scale;
        int64_t frame;  // frame the routine resumes in; -1: not within 200 frames
    };
    // At 60 frames a second 0.5 s ends in frame 30, at half scale in frame 60, and at scale 0 not
    // at all unless the wait is unscaled. A wait of 0 still costs one frame. Adding up 1/60 is
    // inexact, so the comparison must not let a rounding error push the end one frame later.
    const Case cases[] = {
        {0.5, TimeKind::Scaled, 1, 30},   {1.0, TimeKind::Scaled, 1, 60},
        {0.0, TimeKind::Scaled, 1, 1},    {0.5, TimeKind::Scaled, 0.5f, 60},
        {0.5, TimeKind::Scaled, 0, -1},   {0.5, TimeKind::Unscaled, 0, 30},
        {1.0 / 60, TimeKind::Scaled, 1, 1},
    };
    for (const auto& c : cases) {
        Loop loop;
        loop.time.SetTimeScale(c.scale);
        int64_t resumed = -1;
        loop.scheduler.Start(Wait(c.seconds, c.kind, resumed, loop.time));
        loop.Frames(200);
        EXPECT_EQ(resumed, c.frame) << c.seconds << "s scale " << c.scale;
    }
}

Routine Until(const bool& flag, int& stage) {
    // The condition is a named local that lives in the coroutine's frame, so it stays in place for
    // as long as the routine is suspended.
    WaitUntil raised{[&flag] { return flag; }};
    co_await raised;
    stage = 1;
}

TEST(Routine, WaitUntilChecksOncePerFrameFromTheNextFrame) {
    Loop loop;
    bool flag = true;  // already true: still waits for the next frame
    int stage = 0;
    loop.scheduler.Start(Until(flag, stage));
    EXPECT_EQ(stage, 0);
    loop.Frame();
    EXPECT_EQ(stage, 1);

    flag = false;
    stage = 0;
    loop.scheduler.Start(Until(flag, stage));
    loop.Frames(5);
    EXPECT_EQ(stage, 0);
    flag = true;
    loop.Frame();
    EXPECT_EQ(stage, 1);
}

// A condition that owns what it reads (here a shared_ptr) survives the
// suspension; ASan catches a double free if the awaited object is copied
// into a temporary again.
Routine UntilShared(std::shared_ptr<bool> flag, int& stage) {
    // The lambda takes its own share of the pointer, so the flag stays alive with the routine
    // whatever the caller does with its copy.
    WaitUntil raised{[flag] { return *flag; }};
    co_await raised;
    stage = 1;
}

TEST(Routine, WaitUntilMayOwnItsState) {
    Loop loop;
    auto flag = std::make_shared<bool>(false);
    int stage = 0;
    loop.scheduler.Start(UntilShared(flag, stage));
    loop.Frames(3);
    *flag = true;
    loop.Frame();
    EXPECT_EQ(stage, 1);
}

// Counts once inside Start and once more per frame, so Start and two frames give 3. It ends only
// by being stopped.
Routine Forever(int& count) {
    for (;;) {
        ++count;
        co_await NextFrame{};
    }
}

// The handle is taken by reference because it does not exist until Start returns. The first wait
// makes sure that it has been assigned before Stop reads it.
Routine StopSelf(Scheduler& scheduler, RoutineHandle& self, int& after) {
    co_await NextFrame{};
    // Stopping the running routine does not cut it off here: the code goes on to the next co_await
    // and is not resumed from there.
    scheduler.Stop(self);
    co_await NextFrame{};  // a stopped routine never comes back here
    ++after;
}

TEST(Routine, StopByHandleStaleHandlesAndSelfStop) {
    Loop loop;
    int count = 0;
    const auto h = loop.scheduler.Start(Forever(count));
    loop.Frames(2);
    EXPECT_EQ(count, 3);
    loop.scheduler.Stop(h);
    loop.Frames(2);
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(loop.scheduler.IsRunning(h));

    // The freed slot is reused; the old handle must not reach the new routine.
    int other = 0;
    const auto h2 = loop.scheduler.Start(Forever(other));
    // Same slot but unequal handles: a handle carries more than its slot, which is how the old one
    // is told from the new.
    EXPECT_EQ(h2.slot, h.slot);
    EXPECT_NE(h2, h);
    loop.scheduler.Stop(h);
    loop.scheduler.Stop(RoutineHandle{});
    loop.Frame();
    // One count from Start and one from the frame: neither the stale nor the empty handle stopped
    // it.
    EXPECT_EQ(other, 2);

    RoutineHandle self;
    int after = 0;
    self = loop.scheduler.Start(StopSelf(loop.scheduler, self, after));
    loop.Frames(3);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(loop.scheduler.IsRunning(self));
}

Routine Done() { co_return; }

TEST(Routine, ARoutineThatEndsAtOnceGivesTheNoneHandle) {
    Loop loop;
    // A routine that finishes within Start has nothing left to stop, so the handle tests false, as
    // it does for an empty Routine.
    EXPECT_FALSE(loop.scheduler.Start(Done()));
    EXPECT_FALSE(loop.scheduler.Start(Routine{}));
}

TEST(DelayedCall, FiresOnceInCreationOrderAndCancelsByHandle) {
    Loop loop;
    std::string log;
    loop.scheduler.After(0.5, [&] { log += 'a'; });
    const auto b = loop.scheduler.After(0.5, [&] { log += 'b'; });
    loop.scheduler.After(0.5, [&] { log += 'c'; }, TimeKind::Unscaled);
    // Created last but due first. The calls due at 0.5 s then run in creation order without the
    // cancelled one, scaled and unscaled together, giving "dac".
    loop.scheduler.After(0.25, [&] { log += 'd'; });
    loop.scheduler.Cancel(b);
    // 14 frames reach 14/60 = 0.233 s, just short of 0.25 s; the single frame after them makes it
    // 15/60.
    loop.Frames(14);
    EXPECT_EQ(log, "");
    loop.Frame();  // t = 0.25
    EXPECT_EQ(log, "d");
    loop.Frames(14);
    EXPECT_EQ(log, "d");
    loop.Frame();  // t = 0.5
    EXPECT_EQ(log, "dac");
    loop.Frames(60);
    EXPECT_EQ(log, "dac");
    EXPECT_EQ(loop.scheduler.TimerCount(), 0u);
}

TEST(DelayedCall, CallbacksMayCancelAndAddDuringTheFrame) {
    Loop loop;
    std::string log;
    // Declared ahead of the first callback, which captures it by reference and reads it only after
    // the assignment below.
    TimerHandle second;
    loop.scheduler.After(0, [&] {
        log += '1';
        loop.scheduler.Cancel(second);  // due in the same frame: must not run
        loop.scheduler.After(0, [&] { log += '3'; });  // runs next frame, not now
    });
    second = loop.scheduler.After(0, [&] { log += '2'; });
    loop.Frame();
    EXPECT_EQ(log, "1");
    loop.Frame();
    EXPECT_EQ(log, "13");
}

TEST(Update, StableOrderRemovalDeferredAdditionsNextFrame) {
    Loop loop;
    std::string log;
    UpdateHandle b;
    loop.scheduler.AddUpdate([&](const Time&) {
        log += 'a';
        loop.scheduler.RemoveUpdate(b);  // b is later in this frame: skipped from now on
    });
    b = loop.scheduler.AddUpdate([&](const Time&) { log += 'b'; });
    loop.scheduler.AddUpdate([&](const Time&) {
        log += 'c';
        // True only in the first frame, when the log is "ac"; in the second it is already "acac",
        // so just one extra update is added. That one starts in the frame after its creation, and
        // a, c and n make the final count of 3.
        if (log.size() < 3) {
            loop.scheduler.AddUpdate([&](const Time&) { log += 'n'; });
        }
    });
    loop.Frame();
    EXPECT_EQ(log, "ac");
    loop.Frame();
    EXPECT_EQ(log, "acacn");
    EXPECT_EQ(loop.scheduler.UpdateCount(), 3u);
}

TEST(Scheduler, ClearFromInsideAFrameStopsEverything) {
    Loop loop;
    int count = 0;
    loop.scheduler.Start(Forever(count));
    loop.scheduler.After(0.1, [&] { ++count; });
    // Clears the list that holds the very callback being run. The count stays at the 1 from Start,
    // so the clearing takes effect before the routine's turn in the same frame: updates run ahead
    // of routines.
    loop.scheduler.AddUpdate([&](const Time&) { loop.scheduler.Clear(); });
    loop.Frame();
    loop.Frames(20);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(loop.scheduler.RoutineCount() + loop.scheduler.TimerCount() + loop.scheduler.UpdateCount(), 0u);
}

}  // namespace
}  // namespace Tovalen::Engine
