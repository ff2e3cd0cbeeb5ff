// The CPU side of one 1080x1920 frame: layout, traversal, geometry and
// draw-list building for a board of 16 tubes (10 shapes each, drawn by a
// material routine as the liquid renderer will), 40 text labels and 30
// images from one sprite sheet. Counters: draw calls (batches), triangles,
// and the share of a 60 Hz frame (16.7 ms) the work takes.
#include <benchmark/benchmark.h>

#include <string>

#include "Tovalen/Engine/Render/DrawList.h"
#include "Tovalen/Engine/Scene/Geometry.h"
#include "Tovalen/Engine/Scene/Image.h"
#include "Tovalen/Engine/Scene/LayoutGroup.h"
#include "Tovalen/Engine/Scene/Material.h"
#include "Tovalen/Engine/Scene/OpacityGroup.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/Scene/Text.h"

namespace {

using namespace Tovalen::Engine;

class CountingRenderer : public Render::IRenderer {
public:
    Render::TextureId CreateTexture(const Render::Image&) override { return ++next_; }
    void DestroyTexture(Render::TextureId) override {}
    void BeginFrame(float, float, Render::Color) override {}
    void Submit(const Render::DrawList&) override {}
    Render::FrameStats EndFrame() override { return {}; }
    bool ReadPixels(Render::Image&) override { return false; }

private:
    Render::TextureId next_ = 100;
};

// Every label rasterises to the same 160x48 image.
class FixedText : public Render::ITextRasterizer {
public:
    std::optional<Render::Image> Rasterize(std::string_view, const Render::TextStyle&) override {
        Render::Image img;
        img.width = 160;
        img.height = 48;
        img.rgba.assign(160 * 48 * 4, 255);
        return img;
    }
};

// A tube: glass, up to 8 liquid layers, a highlight streak and the lip.
void DrawTube(const Material& m, const DrawContext& ctx, Render::DrawList& list) {
    const Rect r = ctx.rect;
    Geometry::AddRoundedRect(list, ctx.toCanvas, r, 30, {0.8f, 0.9f, 1, 0.25f * ctx.alpha});
    const auto& colors = m.GetColorArray("_Colors");
    const auto& heights = m.GetVectorArray("_Heights");
    float y = r.y + 12;
    for (size_t i = 0; i < colors.size() && i < heights.size(); ++i) {
        const float h = heights[i].x * r.h;
        Geometry::AddRoundedRect(list, ctx.toCanvas, {r.x + 8, y, r.w - 16, h}, i == 0 ? 24.0f : 0.0f,
                                 MulAlpha(colors[i], ctx.alpha));
        y += h;
    }
    Geometry::AddRect(list, ctx.toCanvas, {r.x + r.w * 0.2f, r.y + r.h * 0.15f, 10, r.h * 0.7f},
                      {1, 1, 1, 0.3f * ctx.alpha});
    const Vec2 lip[] = {{r.x - 6, r.y + r.h - 14}, {r.x + r.w + 6, r.y + r.h - 14}, {r.x + r.w + 2, r.y + r.h},
                        {r.x - 2, r.y + r.h}};
    Geometry::AddConvexPolygon(list, ctx.toCanvas, lip, {0.9f, 0.95f, 1, 0.5f * ctx.alpha});
}

struct FrameScene {
    CountingRenderer renderer;
    FixedText text;
    Scene scene{{1080, 1920, {&renderer, &text}}};

    FrameScene() {
        Node& bg = scene.CreateNode("Background");
        bg.SetAnchors({0, 0}, {1, 1});
        bg.SetSizeDelta({0, 0});
        bg.AddComponent<Image>().color = {0.12f, 0.08f, 0.25f, 1};

        // 16 tubes in two rows of 8; each draws 10 shapes: the glass, 7
        // layers, the highlight streak and the lip.
        Node& board = scene.CreateNode("Board");
        board.SetSizeDelta({1000, 1000});
        for (int i = 0; i < 16; ++i) {
            Node& tube = scene.CreateNode(std::to_string(i), &board);
            tube.SetSizeDelta({100, 420});
            tube.SetAnchoredPosition({-437.5f + 125.0f * static_cast<float>(i % 8), i < 8 ? 250.0f : -250.0f});
            Material& m = tube.AddComponent<Material>();
            std::vector<Color> colors;
            std::vector<Vec4> heights;
            for (int k = 0; k < 7; ++k) {
                colors.push_back({0.2f + 0.1f * static_cast<float>(k), 0.5f, 0.9f - 0.1f * static_cast<float>(k), 1});
                heights.push_back({0.12f, 0, 0, 0});
            }
            m.SetColorArray("_Colors", std::move(colors));
            m.SetVectorArray("_Heights", std::move(heights));
            m.drawRoutine = DrawTube;
        }

        // 30 icons from one sheet: one texture, so they batch.
        Node& icons = scene.CreateNode("Icons");
        icons.SetAnchors({0, 0}, {1, 0});
        icons.SetPivot({0.5f, 0});
        icons.SetSizeDelta({0, 300});
        auto& grid = icons.AddComponent<HorizontalLayoutGroup>();
        grid.spacing = 4;
        for (int i = 0; i < 30; ++i) {
            Node& icon = scene.CreateNode("Icon" + std::to_string(i), &icons);
            icon.SetSizeDelta({32, 32});
            Image& img = icon.AddComponent<Image>();
            img.sprite = {7, {static_cast<float>(i % 6) / 6.0f, 0, 1.0f / 6, 1}, {32, 32}, "Icon"};
        }

        // 40 labels in a faded panel.
        Node& panel = scene.CreateNode("Labels");
        panel.SetAnchors({0, 1}, {1, 1});
        panel.SetPivot({0.5f, 1});
        panel.SetSizeDelta({0, 500});
        panel.AddComponent<OpacityGroup>().alpha = 0.9f;
        for (int i = 0; i < 40; ++i) {
            Node& label = scene.CreateNode("Label" + std::to_string(i), &panel);
            label.SetAnchors({0, 1}, {0, 1});
            label.SetSizeDelta({200, 50});
            label.SetAnchoredPosition(
                {110.0f + 215.0f * static_cast<float>(i % 5), -40.0f - 55.0f * static_cast<float>(i / 5)});
            label.AddComponent<Text>().SetText("Label " + std::to_string(i));
        }
    }
};

// Time per iteration as a percentage of a 16.7 ms frame.
benchmark::Counter BudgetPercent(const benchmark::State& state) {
    return benchmark::Counter(static_cast<double>(state.iterations()) * 0.000167,
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FrameBuild(benchmark::State& state) {
    FrameScene f;
    Render::DrawList list;
    f.scene.BuildDrawList(list);  // the first frame rasterises the labels
    for (auto _ : state) {
        list.Clear();
        f.scene.BuildDrawList(list);
        benchmark::DoNotOptimize(list.Vertices().data());
    }
    state.counters["draw_calls"] = static_cast<double>(list.Batches().size());
    state.counters["triangles"] = static_cast<double>(list.TriangleCount());
    state.counters["budget_percent"] = BudgetPercent(state);
}
BENCHMARK(BM_FrameBuild);

// The same with the per-frame update in front (layout, components) and a
// label whose text changes every frame (one re-raster).
void BM_FrameUpdateAndBuild(benchmark::State& state) {
    FrameScene f;
    Render::DrawList list;
    Text* counter = f.scene.Find("Labels/Label0")->GetComponent<Text>();
    int frame = 0;
    for (auto _ : state) {
        counter->SetText(std::to_string(frame++));
        f.scene.Update(1.0f / 60);
        list.Clear();
        f.scene.BuildDrawList(list);
        benchmark::DoNotOptimize(list.Vertices().data());
    }
    state.counters["draw_calls"] = static_cast<double>(list.Batches().size());
    state.counters["triangles"] = static_cast<double>(list.TriangleCount());
    state.counters["budget_percent"] = BudgetPercent(state);
}
BENCHMARK(BM_FrameUpdateAndBuild);

}  // namespace
