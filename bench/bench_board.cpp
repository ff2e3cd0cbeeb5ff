// A frame of the puzzle board: 15 tubes from the real cup asset, 4 of them
// tilting and pouring, 2 with liquid rising. Update = tweens + every tube's
// and liquid's per-frame step; drawing = layout, the liquid routine's
// geometry, the draw list and its submission to a renderer that counts.
// Figures are reported as a share of a 60 Hz frame.
//
//   taskset -c 3 build/bench/bench_board --benchmark_repetitions=5 \
//     --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Client/Modules/Game/TubeInfo.h"
#include "Game/BoardContext.h"
#include "Game/BottleLayoutManager.h"
#include "Game/FluidDraw.h"
#include "Game/Tube.h"
#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Engine/Scene/Image.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/Tween/TweenManager.h"

namespace {

using namespace Tovalen;

constexpr double kFrame = 1.0 / 60;

// Hands out texture ids and counts what it is given, drawing nothing.
class CountingRenderer : public Engine::Render::IRenderer {
public:
    Engine::Render::TextureId CreateTexture(const Engine::Render::Image&) override { return ++next_; }
    void DestroyTexture(Engine::Render::TextureId) override {}
    void BeginFrame(float, float, Engine::Render::Color) override {}
    void Submit(const Engine::Render::DrawList& list) override {
        batches = list.Batches().size();
        triangles = list.TriangleCount();
    }
    Engine::Render::FrameStats EndFrame() override { return {}; }
    bool ReadPixels(Engine::Render::Image&) override { return false; }
    size_t batches = 0, triangles = 0;

private:
    Engine::Render::TextureId next_ = 0;
};

// Every picture decodes to a small image, so sprites and their batching are real.
class SmallDecoder : public Engine::Render::IImageDecoder {
public:
    std::optional<Engine::Render::Image> Decode(std::string_view, int, int) override {
        Engine::Render::Image image;
        image.width = image.height = 4;
        image.rgba.assign(4 * 4 * 4, 255);
        return image;
    }
};

struct Board {
    CountingRenderer renderer;
    SmallDecoder decoder;
    std::unique_ptr<Engine::Assets> assets;
    Engine::TweenManager tweens;  // outlives the tubes, which kill their tweens
    Engine::Scene scene{Engine::SceneDef{1080, 1920, {&renderer, nullptr}}};
    Game::BoardContext ctx;
    std::vector<GameClient::TubeInfo> infos;
    std::vector<Game::Tube*> tubes;
    double time = 0;
    int frame = 0;

    Board() {
        Engine::AssetsDef def;
        def.root = TOVALEN_ASSETS_DIR;
        def.renderer = &renderer;
        def.decoder = &decoder;
        assets = std::make_unique<Engine::Assets>(def);
        assets->RegisterMaterialRoutine(Game::kFluidRoutine, Game::DrawFluidMaterial);
        ctx.scene = &scene;
        ctx.assets = assets.get();
        ctx.tweens = &tweens;
        ctx.gameTime = [this] { return time; };
        ctx.colorOf = [](int id) {
            return Engine::Color{0.2f + 0.06f * static_cast<float>(id), 0.9f - 0.05f * static_cast<float>(id), 0.5f, 1};
        };
        ctx.rules.colorOf = ctx.colorOf;

        Engine::Node& background = scene.CreateNode("WallPaper");
        background.SetAnchors({0, 0}, {1, 1});
        background.SetSizeDelta({0, 0});
        auto& wall = background.AddComponent<Engine::Image>();
        if (auto s = assets->LoadSprite("Theme/WallPaper/WallPaper_Bg_1")) wall.sprite = *s;
        Engine::Node& main = scene.CreateNode("Main");
        main.SetSize({0, 0});
        auto& layout = main.AddComponent<Game::BottleLayoutManager>();
        infos.resize(15);
        for (int i = 0; i < 15; ++i) {
            Engine::Node* node = assets->Instantiate("Prefab/Cup/Cup_1", scene, &main);
            tubes.push_back(&node->AddComponent<Game::Tube>(ctx));
        }
        layout.ApplyLayout(false, 0);
        Rearm();
    }

    // Four tubes pour into four others; two more rise from the stream.
    void Rearm() {
        for (int i = 0; i < 15; ++i) {
            Game::Tube& t = *tubes[static_cast<size_t>(i)];
            t.KillMoves();
            t.GetNode().SetRotation(0);
            t.GetNode().SetPivot({0.5f, 0.5f});
            t.GetNode().SetAnchoredPosition(t.OriginPos);
            t.pendingAddCount = 0;
            infos[static_cast<size_t>(i)].ColorIds =
                i < 4 ? std::vector<int>{1 + i, 1 + i, 2 + i, 3 + i}
                      : i < 10 ? std::vector<int>{0, 0, 4, 5} : std::vector<int>{i % 7 + 1, 3, 2, 1};
            t.SetTubeInfo(infos[static_cast<size_t>(i)], {});
        }
        for (int i = 0; i < 4; ++i) {
            Game::Tube& src = *tubes[static_cast<size_t>(i)];
            Game::Tube& dst = *tubes[static_cast<size_t>(4 + i)];
            const bool right = dst.OriginPos.x > src.OriginPos.x;
            src.SetPourPivot(right, src);
            src.MoveToPour(dst, {dst.OriginPos.x, dst.OriginPos.y + dst.Height() * 0.5f + 60}, right, {}, {});
        }
        for (int i = 8; i < 10; ++i) {
            Game::Tube& t = *tubes[static_cast<size_t>(i)];
            t.StartAddFluid(t, 6, 2);
            t.StartAddFluidInfo(6, 2);
        }
    }

    void Update() {
        time += kFrame;
        tweens.Step(kFrame, kFrame);
        scene.Update(static_cast<float>(kFrame));
        if (++frame % 90 == 0) Rearm();  // keep pours in flight
    }
};

void BM_BoardUpdate(benchmark::State& state) {
    Board board;
    for (int i = 0; i < 20; ++i) board.Update();
    for (auto _ : state) board.Update();
    state.counters["frame_share_percent"] = benchmark::Counter(
        static_cast<double>(state.iterations()) / 6000.0,  // inverted rate: seconds per frame * 6000 = % of 16.7 ms
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BoardUpdate)->Unit(benchmark::kMicrosecond);

void BM_BoardDraw(benchmark::State& state) {
    Board board;
    for (int i = 0; i < 30; ++i) board.Update();  // mid-pour
    Engine::Render::DrawList list;
    for (auto _ : state) {
        list.Clear();
        board.scene.BuildDrawList(list);
        board.renderer.BeginFrame(1080, 1920, {});
        board.renderer.Submit(list);
        board.renderer.EndFrame();
        benchmark::DoNotOptimize(list.TriangleCount());
    }
    state.counters["draw_calls"] = static_cast<double>(board.renderer.batches);
    state.counters["triangles"] = static_cast<double>(board.renderer.triangles);
    state.counters["frame_share_percent"] = benchmark::Counter(
        static_cast<double>(state.iterations()) / 6000.0,  // inverted rate: seconds per frame * 6000 = % of 16.7 ms
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BoardDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
