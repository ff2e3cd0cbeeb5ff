/*
 * Checks how sequences place, drive and release the tweens nested in them. Most tests build tweens
 * on the fields of a Rig, nest them in a sequence and step the manager by whole frames of 1/60 s,
 * so that expected values follow from frame counts. Callbacks append letters to a log, whose text
 * then proves both their order and that none ran twice. The last test swaps the hand stepping for
 * the app's scheduler, to tell scaled from unscaled time.
 */
#include "Tovalen/Engine/Tween/TweenManager.h"

#include <gtest/gtest.h>

#include <string>

#include "Tovalen/Engine/Core/App.h"
#include "Tovalen/Engine/Core/ScriptedPlatform.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Engine {
namespace {

constexpr double kFrame = 1.0 / 60;

// The tweens hold pointers to these fields and the callbacks hold this, so a Rig must stay where
// it was built while its tweens run.
struct Rig {
    TweenManager tweens;
    float y = 0;
    float scale = 1;
    float angle = 0;
    std::string log;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The two arguments are the scaled and the unscaled step. They are equal here, so a
            // tween's choice of clock makes no difference in this rig.
            tweens.Step(kFrame, kFrame);
        }
    }
    // Uses a linear ease unless told otherwise, which keeps the expected values simple fractions.
    // The field's address doubles as the target key.
    Tween To(float& field, float to, double seconds, Ease ease = Ease::Linear) {
        float* f = &field;
        return tweens.To<float>(TweenTarget::Key(f), [f] { return *f; }, [f](const float& v) { *f = v; }, to, seconds)
            .SetEase(ease);
    }
    std::function<void()> Note(char c) {
        return [this, c] { log += c; };
    }
};

TEST(Sequence, AppendJoinIntervalAndCallbacksKeepTheirTimes) {
    // Wait 0.1; drop y to 0 in 0.2 while scale squashes in 0.1 (joined);
    // then a callback; then scale back in 0.1.
    Rig rig;
    rig.y = 100;
    auto seq = rig.tweens.MakeSequence();
    // Join starts with the tween appended before it, so y runs from 0.1 to 0.3 and scale from 0.1
    // to 0.2. 'm' falls at 0.3, the last tween ends at 0.4, and '0' fires first although it was
    // added last.
    seq.AppendInterval(0.1)
        .Append(rig.To(rig.y, 0, 0.2))
        .Join(rig.To(rig.scale, 0.5f, 0.1))
        .AppendCallback(rig.Note('m'))
        .Append(rig.To(rig.scale, 1, 0.1))
        .InsertCallback(0, rig.Note('0'));
    seq.OnComplete(rig.Note('c'));
    EXPECT_NEAR(seq.Duration(), 0.4, 1e-9);

    struct Check {
        int frame;  // total frames stepped
        float y;
        float scale;
        const char* log;
    };
    // Frame 12 is 0.2 s: y is halfway at 50 and scale has reached 0.5. Frame 18 is 0.3 s, where
    // 'm' must fire on that very frame, and frame 21 is halfway from 0.5 back to 1.
    const Check checks[] = {
        {1, 100, 1, "0"},      {6, 100, 1, "0"},    {12, 50, 0.5f, "0"},
        {18, 0, 0.5f, "0m"},   {21, 0, 0.75f, "0m"}, {24, 0, 1, "0mc"},
    };
    int stepped = 0;
    for (const auto& c : checks) {
        rig.Frames(c.frame - stepped);
        stepped = c.frame;
        EXPECT_NEAR(rig.y, c.y, 1e-3f) << "frame " << c.frame;
        EXPECT_NEAR(rig.scale, c.scale, 1e-4f) << "frame " << c.frame;
        EXPECT_EQ(rig.log, c.log) << "frame " << c.frame;
    }
    EXPECT_FALSE(seq.IsActive());
}

TEST(Sequence, ChainedTweensStartFromWhereThePreviousEnded) {
    // The wiggle: 0 -> 15 -> -15 -> 15 -> 0, a pause, forever.
    Rig rig;
    auto seq = rig.tweens.MakeSequence();
    // Each tween has to read its start value when its turn comes. Read while the sequence is
    // built, every start would be 0 and the angle would jump between steps.
    seq.Append(rig.To(rig.angle, 15, 0.1, Ease::InSine))
        .Append(rig.To(rig.angle, -15, 0.2))
        .Append(rig.To(rig.angle, 15, 0.2))
        .Append(rig.To(rig.angle, 0, 0.1, Ease::OutSine))
        .AppendInterval(1);
    seq.SetLoops(-1);
    int loops = 0;
    seq.OnStepComplete([&] { ++loops; });

    const float at[] = {15, 0, -15, 0, 15, 0};  // at frames 6, 12, 18, 24, 30, 36 of each loop
    for (int loop = 0; loop < 3; ++loop) {
        for (int i = 0; i < 6; ++i) {
            rig.Frames(6);
            EXPECT_NEAR(rig.angle, at[i], 1e-3f) << "loop " << loop << " step " << i;
        }
        // The moves take 0.6 s or 36 frames and the pause 60, so a loop ends exactly on frame 96.
        // The count would be off if rounding piled up over the loops.
        rig.Frames(60);
        EXPECT_NEAR(rig.angle, 0, 1e-4f);
        EXPECT_EQ(loops, loop + 1);
    }
    EXPECT_TRUE(seq.IsActive());
}

TEST(Sequence, YoyoPlaysBackwardsWithoutFiringCallbacksAgain) {
    Rig rig;
    auto seq = rig.tweens.MakeSequence();
    seq.Append(rig.To(rig.y, 10, 0.5)).AppendCallback(rig.Note('x')).Append(rig.To(rig.y, 20, 0.5));
    seq.SetLoops(2, LoopType::Yoyo);
    // Frame 45 is 0.75 s, halfway from 10 to 20. Frame 75 is 1.25 s, 0.25 s into the way back,
    // which is position 0.75 again. The return passes 'x' at 0.5 without logging it.
    rig.Frames(45);
    EXPECT_NEAR(rig.y, 15, 1e-3f);
    rig.Frames(30);  // 0.25 s into the way back
    EXPECT_NEAR(rig.y, 15, 1e-3f);
    rig.Frames(30);
    EXPECT_NEAR(rig.y, 5, 1e-3f);
    rig.Frames(15);
    EXPECT_EQ(rig.y, 0.0f);
    EXPECT_EQ(rig.log, "x");
    EXPECT_FALSE(seq.IsActive());
}

TEST(Sequence, InsertNestsDelaysAndLoopsOfItsChildren) {
    Rig rig;
    auto inner = rig.tweens.MakeSequence();
    inner.Append(rig.To(rig.scale, 2, 0.1)).Append(rig.To(rig.scale, 1, 0.1));
    inner.SetLoops(2);
    auto seq = rig.tweens.MakeSequence();
    // The duration is the latest end among the children: 0.5 + 0.25 delay + 0.5 = 1.25, against 2
    // * 0.2 = 0.4 for the inner sequence. Insertion need not follow time order.
    seq.Insert(0.5, rig.To(rig.y, 10, 0.5).SetDelay(0.25)).Insert(0, inner);
    EXPECT_NEAR(seq.Duration(), 1.25, 1e-9);
    rig.Frames(9);  // 0.15 s: second half of the inner's first loop
    EXPECT_NEAR(rig.scale, 1.5f, 1e-4f);
    rig.Frames(12);  // 0.35 s: the same place in its second loop
    EXPECT_NEAR(rig.scale, 1.5f, 1e-4f);
    rig.Frames(24);  // 0.75 s: past the inner; the y tween starts (0.5 + its delay)
    EXPECT_NEAR(rig.scale, 1.0f, 1e-4f);
    EXPECT_NEAR(rig.y, 0, 1e-4f);
    rig.Frames(15);
    EXPECT_NEAR(rig.y, 5, 1e-3f);
    rig.Frames(15);
    EXPECT_EQ(rig.y, 10.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST(Sequence, CompleteRunsTheRestInOrderAndKillStopsIt) {
    Rig rig;
    auto seq = rig.tweens.MakeSequence();
    seq.AppendCallback(rig.Note('a'))
        .Append(rig.To(rig.y, 10, 1))
        .AppendCallback(rig.Note('b'))
        .Append(rig.To(rig.scale, 3, 1))
        .AppendCallback(rig.Note('c'));
    seq.OnComplete(rig.Note('!'));
    rig.Frames(3);
    // 'a' has already run and is not repeated. Complete carries both tweens to their end values
    // and fires the remaining callbacks before OnComplete.
    seq.Complete();
    EXPECT_EQ(rig.log, "abc!");
    EXPECT_EQ(rig.y, 10.0f);
    EXPECT_EQ(rig.scale, 3.0f);

    auto other = rig.tweens.MakeSequence();
    auto child = rig.To(rig.angle, 90, 1);
    other.Append(child);
    rig.Frames(30);
    child.Kill();  // nested: refused, the sequence drives it
    EXPECT_TRUE(child.IsActive());
    other.Kill();
    EXPECT_FALSE(child.IsActive());
    const float angle = rig.angle;
    rig.Frames(30);
    EXPECT_EQ(rig.angle, angle);
    EXPECT_EQ(rig.tweens.ActiveCount(), 0u);
}

TEST(Sequence, RefusesTweensItCannotOwn) {
    Rig rig;
    std::string errors;
    Plugin::Util::SetLogSink([&](Plugin::Util::LogLevel, std::string_view line) { errors += line; });
    auto running = rig.To(rig.y, 1, 1);
    rig.Frames(1);
    auto forever = rig.To(rig.scale, 2, 1).SetLoops(-1);
    auto seq = rig.tweens.MakeSequence();
    // Refused in turn: a tween that has already stepped, one without an end, an empty handle and
    // the sequence itself. A refusal leaves the sequence usable and its duration at 0, so the
    // chain can go on.
    seq.Append(running).Append(forever).Append(Tween{}).Append(seq);
    EXPECT_NEAR(seq.Duration(), 0, 1e-9);
    auto taken = rig.To(rig.angle, 1, 1);
    auto first = rig.tweens.MakeSequence();
    first.Append(taken);
    seq.Append(taken);  // already nested in another
    // The sink writes to the local string by reference, so it has to be removed before the test
    // returns.
    Plugin::Util::SetLogSink({});
    EXPECT_NE(errors.find("only a fresh tween"), std::string::npos);
    EXPECT_NE(errors.find("loops forever"), std::string::npos);
    EXPECT_NEAR(seq.Duration(), 0, 1e-9);
    rig.Frames(60);
    EXPECT_EQ(rig.y, 1.0f);  // the running tween kept running on its own
}

TEST(Sequence, DrivenByTheAppLoopOnUnscaledTimeWhileThePauseHoldsGameTime) {
    ScriptedPlatform platform;
    AppSettings settings;
    settings.clock = ClockMode::Virtual;
    settings.dataDir = std::filesystem::temp_directory_path() / "tovalen-tween-test";
    App app(platform, settings);
    TweenManager tweens;
    tweens.AttachTo(app.GetScheduler());
    app.GetTime().SetTimeScale(0);

    float ui = 0;
    float game = 0;
    std::string log;
    auto seq = tweens.MakeSequence();
    seq.Append(tweens.FromTo<float>({}, [&](const float& v) { ui = v; }, 0.0f, 1.0f, 0.5).SetEase(Ease::Linear))
        .AppendCallback([&] { log += 'u'; });
    seq.SetUnscaledTime();
    // This tween keeps the default ease. That does not matter here, as it is checked just at its
    // ends, 0 and 1.
    tweens.FromTo<float>({}, [&](const float& v) { game = v; }, 0.0f, 1.0f, 0.5).OnComplete([&] { log += 'g'; });

    // Virtual time makes this an exact quarter second: the unscaled tween is halfway, while the
    // other stands still at time scale 0.
    app.RunSeconds(0.25);
    EXPECT_NEAR(ui, 0.5f, 1e-4f);
    app.RunSeconds(0.25);
    EXPECT_EQ(log, "u");
    EXPECT_EQ(game, 0.0f);
    app.GetTime().SetTimeScale(1);
    app.RunSeconds(0.5);
    EXPECT_EQ(log, "ug");
    EXPECT_EQ(game, 1.0f);
    std::filesystem::remove_all(settings.dataDir);
}

}  // namespace
}  // namespace Tovalen::Engine
