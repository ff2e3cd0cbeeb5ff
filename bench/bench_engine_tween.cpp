// Tween stepping cost per frame: 200 running tweens (plain and in
// sequences, mixed eases, each with a liveness-checked target) spread over
// a stand-in set of 1,000 nodes; reported as the share of a 60 Hz frame
// (16.7 ms) one Step takes.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Tovalen/Engine/Core/Scheduler.h"
#include "Tovalen/Engine/Core/Time.h"
#include "Tovalen/Engine/Tween/TweenManager.h"

namespace {
using namespace Tovalen::Engine;

// What a scene node offers a tween: a few animated fields and a lifetime.
struct FakeNode {
    float x = 0;
    float y = 0;
    float scale = 1;
    float angle = 0;
    float alpha = 1;
};

struct TweenScene {
    std::vector<std::shared_ptr<FakeNode>> nodes;
    TweenManager tweens;

    Tween To(const std::shared_ptr<FakeNode>& node, float FakeNode::*field, float to, double seconds, Ease ease) {
        FakeNode* raw = node.get();
        return tweens
            .To<float>(TweenTarget::FromWeak(std::weak_ptr<FakeNode>(node)), [raw, field] { return raw->*field; },
                       [raw, field](const float& v) { raw->*field = v; }, to, seconds)
            .SetEase(ease);
    }

    // 150 looping plain tweens and 10 looping sequences of 5: 200 tweens.
    explicit TweenScene(int nodeCount) {
        for (int i = 0; i < nodeCount; ++i) {
            nodes.push_back(std::make_shared<FakeNode>());
        }
        const Ease eases[] = {Ease::OutBack, Ease::InOutSine, Ease::Linear, Ease::OutQuad, Ease::OutElastic,
                              Ease::OutBounce};
        float FakeNode::*fields[] = {&FakeNode::x, &FakeNode::y, &FakeNode::scale, &FakeNode::angle,
                                     &FakeNode::alpha};
        for (int i = 0; i < 150; ++i) {
            const auto& node = nodes[static_cast<std::size_t>(i * 5 % nodeCount)];
            To(node, fields[i % 5], 100.0f, 0.3 + 0.01 * (i % 50), eases[i % 6]).SetLoops(-1, LoopType::Yoyo);
        }
        for (int s = 0; s < 10; ++s) {
            const auto& node = nodes[static_cast<std::size_t>((s * 97 + 1) % nodeCount)];
            auto seq = tweens.MakeSequence();
            seq.Append(To(node, &FakeNode::scale, 1.2f, 0.1, Ease::OutSine))
                .Append(To(node, &FakeNode::scale, 1.0f, 0.1, Ease::InSine))
                .Join(To(node, &FakeNode::angle, 15, 0.1, Ease::Linear))
                .Append(To(node, &FakeNode::angle, 0, 0.1, Ease::Linear))
                .AppendCallback([] {})
                .Insert(0.05, To(node, &FakeNode::alpha, 0.5f, 0.2, Ease::InOutQuad));
            seq.SetLoops(-1);
        }
    }
};

benchmark::Counter BudgetPercent(const benchmark::State& state) {
    return benchmark::Counter(static_cast<double>(state.iterations()) * 0.000167,
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TweenStep200(benchmark::State& state) {
    TweenScene scene(1000);
    for (auto _ : state) {
        scene.tweens.Step(1.0 / 60, 1.0 / 60);
        benchmark::ClobberMemory();
    }
    state.counters["tweens"] = static_cast<double>(scene.tweens.ActiveCount());
    state.counters["budget_percent"] = BudgetPercent(state);
}
BENCHMARK(BM_TweenStep200);

// The same through the app loop's scheduler, with 50 routines waiting a
// frame and 50 pending delayed calls beside the tweens.
Routine EveryFrame(int& counter) {
    for (;;) {
        ++counter;
        co_await NextFrame{};
    }
}

void BM_FrameWithTweensRoutinesTimers(benchmark::State& state) {
    TweenScene scene(1000);
    Time time;
    Scheduler scheduler(time);
    scene.tweens.AttachTo(scheduler);
    int counter = 0;
    for (int i = 0; i < 50; ++i) {
        scheduler.Start(EveryFrame(counter));
        scheduler.After(1e9, [] {});
    }
    for (auto _ : state) {
        time.Advance(1.0 / 60, time.UnscaledTime() + 1.0 / 60);
        scheduler.RunFrame();
    }
    benchmark::DoNotOptimize(counter);
    state.counters["budget_percent"] = BudgetPercent(state);
}
BENCHMARK(BM_FrameWithTweensRoutinesTimers);

}  // namespace
