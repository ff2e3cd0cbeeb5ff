/*
 * Checks single tweens: their timing, loops, callbacks, handles and targets. Each test starts
 * tweens on plain floats, steps the manager by a number of 1/60 s frames and compares the value
 * with what the ease gives at that time. TweenRig passes game time and real time as separate
 * steps, so stopped or slowed time needs no app. Callbacks add letters to a log, which shows their
 * order and any that should have stayed silent.
 */
#include "Tovalen/Engine/Tween/TweenManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Tovalen/Engine/Core/App.h"
#include "Tovalen/Engine/Core/ScriptedPlatform.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Engine {
namespace {

constexpr double kTweenFrame = 1.0 / 60;

// Has no arithmetic operators of its own, so the manager must blend it member by member.
struct V2 {
    float x = 0;
    float y = 0;
};

// A tween manager stepped like the game's frame loop, with a few values to
// animate and a log of callbacks.
struct TweenRig {
    TweenManager tweens;
    float value = 0;
    float scale = 1;
    V2 pos;
    std::string log;

    // timeScale changes just the first step, the game time. With 0 ordinary tweens stand still
    // while unscaled ones go on.
    void Frames(int n, float timeScale = 1) {
        for (int i = 0; i < n; ++i) {
            tweens.Step(static_cast<float>(kTweenFrame) * timeScale, static_cast<float>(kTweenFrame));
        }
    }
    // Without a field it animates value. The field's address is also the target key, which is how
    // KillTarget and IsTweening find the tween later.
    Tween Move(float to, double seconds, float* field = nullptr) {
        float* f = field ? field : &value;
        return tweens.To<float>(TweenTarget::Key(f), [f] { return *f; }, [f](const float& v) { *f = v; }, to,
                                seconds);
    }
    std::function<void()> Note(char c) {
        return [this, c] { log += c; };
    }
};

TEST(Tween, ReachesExactValuesOnExactFrames) {
    TweenRig rig;
    const auto t = rig.Move(10, 1.0).SetEase(Ease::Linear).OnComplete(rig.Note('c'));
    rig.Frames(15);
    EXPECT_NEAR(rig.value, 2.5f, 1e-4f);
    rig.Frames(15);
    EXPECT_NEAR(rig.value, 5.0f, 1e-4f);
    EXPECT_TRUE(t.IsPlaying());
    // One second is 60 frames. Frame 59 must not complete the tween, and frame 60 must land on
    // exactly 10, not close to it.
    rig.Frames(29);
    EXPECT_EQ(rig.log, "") << "not complete on frame 59";
    rig.Frames(1);
    EXPECT_EQ(rig.value, 10.0f);
    EXPECT_EQ(rig.log, "c");
    EXPECT_FALSE(t.IsActive());
    rig.Frames(10);
    EXPECT_EQ(rig.log, "c");
    EXPECT_EQ(rig.tweens.ActiveCount(), 0u);
}

TEST(Tween, DefaultEaseIsOutQuadAndVectorsBlendPerMember) {
    TweenRig rig;
    rig.pos = {0, 100};
    rig.tweens.To<V2>({}, [&] { return rig.pos; }, [&](const V2& v) { rig.pos = v; }, V2{10, 0}, 0.5);
    rig.Frames(15);
    // A quarter second is half the way, where OutQuad gives 1 - 0.5 * 0.5 = 0.75: x is 7.5 and y
    // has gone from 100 to 25.
    EXPECT_NEAR(rig.pos.x, 7.5f, 1e-4f);
    EXPECT_NEAR(rig.pos.y, 25.0f, 1e-3f);
}

TEST(Tween, DelayWaitsThenStartsFromTheValueAtThatMoment) {
    TweenRig rig;
    std::vector<float> seenAtStart;
    rig.Move(10, 0.5).SetDelay(0.5).SetEase(Ease::Linear).OnStart([&] { seenAtStart.push_back(rig.value); });
    rig.Frames(10);
    rig.value = 4;  // changed during the delay: the tween starts from here
    // Frame 30 ends the delay. The start value is read then, not when the tween was made, so
    // halfway is 4 + 6 / 2 = 7.
    rig.Frames(20);
    EXPECT_NEAR(rig.value, 4.0f, 1e-5f);
    EXPECT_EQ(seenAtStart, std::vector<float>{4.0f});
    rig.Frames(15);
    EXPECT_NEAR(rig.value, 7.0f, 1e-4f);
    rig.Frames(15);
    EXPECT_EQ(rig.value, 10.0f);
}

TEST(Tween, LoopsRestartOrYoyo) {
    struct Case {
        LoopType type;
        int frames;
        float expected;
    };
    // 0 -> 1 linear over 0.5 s (30 frames), three loops.
    const Case cases[] = {
        {LoopType::Restart, 15, 0.5f}, {LoopType::Restart, 45, 0.5f}, {LoopType::Restart, 90, 1.0f},
        {LoopType::Yoyo, 40, 2.0f / 3}, {LoopType::Yoyo, 60, 0.0f},     {LoopType::Yoyo, 75, 0.5f},
        {LoopType::Yoyo, 90, 1.0f},
    };
    for (const auto& c : cases) {
        TweenRig rig;
        int steps = 0;
        rig.Move(1, 0.5).SetEase(Ease::Linear).SetLoops(3, c.type).OnStepComplete([&] { ++steps; });
        rig.Frames(c.frames);
        EXPECT_NEAR(rig.value, c.expected, 1e-4f) << int(c.type) << " @" << c.frames;
        // Whole-number division counts the finished loops, the last one included: 15 frames give
        // 0, 45 give 1 and 90 give 3.
        EXPECT_EQ(steps, c.frames / 30) << int(c.type) << " @" << c.frames;
    }
}

TEST(Tween, InfiniteLoopsRunUntilKilledAndCompleteEndsTheCurrentLoop) {
    TweenRig rig;
    auto t = rig.Move(1, 0.5).SetEase(Ease::Linear).SetLoops(-1).OnComplete(rig.Note('c'));
    rig.Frames(600);
    EXPECT_TRUE(t.IsActive());
    // 600 frames are exactly 20 loops, so 10 more put the value a third into the next one.
    // Complete then goes to the end of that loop.
    rig.Frames(10);
    EXPECT_NEAR(rig.value, 1.0f / 3, 1e-4f);
    t.Complete();
    EXPECT_EQ(rig.value, 1.0f);
    EXPECT_EQ(rig.log, "c");
    EXPECT_FALSE(t.IsActive());
}

TEST(Tween, UnscaledTweensRunWhileTimeIsStopped) {
    TweenRig rig;
    float other = 0;
    rig.Move(1, 0.5).SetEase(Ease::Linear).SetUnscaledTime();
    rig.Move(1, 0.5, &other).SetEase(Ease::Linear);
    rig.Frames(15, 0.0f);
    EXPECT_NEAR(rig.value, 0.5f, 1e-4f);
    EXPECT_EQ(other, 0.0f);
    // Thirty frames at half speed are 0.25 s of game time, half of the tween's duration.
    rig.Frames(30, 0.5f);
    EXPECT_NEAR(other, 0.5f, 1e-4f);
}

TEST(Tween, KillCompleteFiresEndCallbacksPlainKillDoesNot) {
    TweenRig rig;
    auto a = rig.Move(10, 1).OnComplete(rig.Note('A')).OnKill(rig.Note('a'));
    auto b = rig.Move(10, 1, &rig.scale).OnComplete(rig.Note('B')).OnKill(rig.Note('b'));
    rig.Frames(6);
    const float mid = rig.value;
    // A plain kill leaves the value where it is and fires OnKill alone. Kill(true) first moves to
    // the end value and fires OnComplete, then OnKill, hence "aBb".
    a.Kill();
    b.Kill(true);
    EXPECT_EQ(rig.log, "aBb");
    EXPECT_EQ(rig.value, mid);
    EXPECT_EQ(rig.scale, 10.0f);
    a.Kill(true);  // stale: nothing
    a.Pause();
    EXPECT_EQ(rig.log, "aBb");

    // A handle of a finished tween never reaches the tween that reuses its slot.
    auto c = rig.Move(0, 1);
    // Either freed slot may be reused, so the test picks the old handle that shares c's slot. The
    // assertion below makes sure that there is one.
    Tween old = c.Handle().slot == a.Handle().slot ? a : b;
    ASSERT_EQ(old.Handle().slot, c.Handle().slot);
    old.Kill();
    EXPECT_TRUE(c.IsActive());
}

TEST(Tween, PauseHoldsTimeAndPlayResumes) {
    TweenRig rig;
    auto t = rig.Move(1, 0.5).SetEase(Ease::Linear);
    rig.Frames(15);
    t.Pause();
    rig.Frames(100);
    EXPECT_NEAR(rig.value, 0.5f, 1e-4f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    rig.Frames(15);
    EXPECT_EQ(rig.value, 1.0f);
}

TEST(Tween, KillByTargetOptionallyCompletes) {
    TweenRig rig;
    float other = 0;
    rig.Move(5, 1).OnComplete(rig.Note('1'));
    rig.Move(5, 1, &rig.value).SetDelay(2).OnComplete(rig.Note('2'));
    rig.Move(5, 1, &other).OnComplete(rig.Note('3'));
    rig.Frames(3);
    EXPECT_TRUE(rig.tweens.IsTweening(&rig.value));
    // Both tweens on the field are completed, even the second, which is still in its delay. The
    // count covers the tweens of this target, so the one on other stays alive.
    EXPECT_EQ(rig.tweens.KillTarget(&rig.value, true), 2);
    EXPECT_EQ(rig.log, "12");
    EXPECT_EQ(rig.value, 5.0f);
    EXPECT_FALSE(rig.tweens.IsTweening(&rig.value));
    EXPECT_EQ(rig.tweens.KillTarget(&rig.value), 0);
    EXPECT_TRUE(rig.tweens.IsTweening(&other));
}

TEST(Tween, ADestroyedTargetIsNeverTouchedAgain) {
    // The setters write through the node: ASan reports any write after it dies.
    TweenRig rig;
    auto node = std::make_shared<float>(0.0f);
    std::weak_ptr<float> weak = node;
    float* raw = node.get();
    auto setter = [raw](const float& v) { *raw = v; };
    rig.tweens.To<float>(TweenTarget::FromWeak(weak), [raw] { return *raw; }, setter, 1.0f, 1)
        .OnComplete(rig.Note('c'))
        .OnKill(rig.Note('k'));
    auto seq = rig.tweens.MakeSequence();
    seq.Append(rig.tweens.To<float>(TweenTarget::FromWeak(weak), [raw] { return *raw; }, setter, 2.0f, 0.5));
    seq.Join(rig.Move(3, 1));
    seq.OnComplete(rig.Note('s'));
    rig.Frames(10);
    EXPECT_GT(*node, 0.0f);
    // This was the last owner, so raw now dangles. The manager has to check the weak pointer
    // before it calls the getter or the setter.
    node.reset();
    rig.Frames(60);
    EXPECT_EQ(rig.log, "s");  // the lone tween vanished silently; the sequence went on
    EXPECT_EQ(rig.value, 3.0f);
}

TEST(Tween, CallbacksMayKillAndCreateTweensMidStep) {
    TweenRig rig;
    float other = 0;
    // Declared ahead of the lambdas, which capture the handles by reference and read them during a
    // step, after both have been assigned.
    Tween second;
    Tween self;
    rig.Move(1, 0.1).OnComplete([&] {
        second.Kill();  // later in this very step: must not run
        rig.Move(2, 0.1, &rig.scale);  // first stepped next frame
    });
    second = rig.Move(1, 0.1, &other);
    self = rig.Move(5, 1, &rig.pos.x).OnUpdate([&] {
        if (rig.pos.x > 1) {
            self.Kill();
        }
    });
    // On frame 6 the first tween completes and kills second, which was created later and still
    // waits for its turn in that step. So other stops short of 1.
    rig.Frames(6);
    EXPECT_EQ(rig.value, 1.0f);
    EXPECT_LT(other, 1.0f);
    EXPECT_FALSE(second.IsActive());
    EXPECT_EQ(rig.scale, 1.0f) << "a tween made during a step waits for the next";
    // On frame 7 OutQuad takes pos.x to about 1.1, past the limit, and the tween kills itself from
    // its own OnUpdate. It therefore stays well below 2.
    rig.Frames(60);
    EXPECT_EQ(rig.scale, 2.0f);
    EXPECT_GT(rig.pos.x, 1.0f);
    EXPECT_LT(rig.pos.x, 2.0f);
    EXPECT_EQ(rig.tweens.ActiveCount(), 0u);
}

TEST(Tween, DelayedCallsAndValueTweens) {
    TweenRig rig;
    std::vector<float> counted;
    rig.tweens.DelayedCall(0.25, rig.Note('d'));
    rig.tweens.DelayedCall(0.25, rig.Note('u'), true);
    auto cancelled = rig.tweens.DelayedCall(0.1, rig.Note('x'));
    cancelled.Kill();
    rig.tweens.Value(0, 3, 0.05, [&](float v) { counted.push_back(v); }).SetEase(Ease::Linear);
    // A quarter second is 15 frames. With game time stopped the unscaled call fires on frame 15,
    // and the scaled one needs 15 moving frames after that.
    rig.Frames(14, 0.0f);
    EXPECT_EQ(rig.log, "");
    rig.Frames(1, 0.0f);
    EXPECT_EQ(rig.log, "u");
    rig.Frames(14);
    EXPECT_EQ(rig.log, "u");
    rig.Frames(1);
    EXPECT_EQ(rig.log, "ud");
    // Written once at its start, then once per frame that moved it.
    ASSERT_EQ(counted.size(), 4u);
    EXPECT_EQ(counted[0], 0.0f);
    EXPECT_NEAR(counted[1], 1.0f, 1e-4f);
    EXPECT_EQ(counted[3], 3.0f);
}

}  // namespace
}  // namespace Tovalen::Engine
