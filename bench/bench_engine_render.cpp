// Full-frame cost of the SDL renderer backends on a 1080x1920 output: one
// showcase-like draw list (a wallpaper, 16 tube groups of 10 shapes each,
// 40 text labels, 30 images) submitted and presented per iteration, on the
// off-screen GLES2 renderer (Mesa llvmpipe here) and on SDL's software
// renderer. Informational: there is no GPU on these machines.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Tovalen/Engine/Backend/Sdl/SdlBackend.h"

namespace {
namespace Sdl = Tovalen::Engine::Backend::Sdl;
namespace Render = Tovalen::Engine::Render;
using Render::Color;
using Render::DrawList;
using Render::Vec2;

// The corners go round the edge in order, not row by row. Shapes that pass no texture use id 0 and
// show the plain colour.
void Quad(DrawList& list, float x, float y, float w, float h, Color c, Render::TextureId tex = 0) {
    const Vec2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    list.AddQuad(tex, Render::BlendMode::Blend, corners, c);
}

// A rounded rectangle from horizontal strips (what the scene's geometry does).
void RoundedRect(DrawList& list, float x, float y, float w, float h, float r, Color c, int segments = 6) {
    std::vector<Render::Vertex> v;
    std::vector<uint32_t> idx;
    // Each row adds its left vertex and then its right one, so left vertices have even indices and
    // right ones odd. The index loop below relies on this.
    auto row = [&](float yy, float inset) {
        v.push_back({{x + inset, yy}, c, {}});
        v.push_back({{x + w - inset, yy}, c, {}});
    };
    // Rows run from y with inset r to y + r with inset 0. segments must be at least 1, as it is
    // the divisor.
    for (int i = 0; i <= segments; ++i) {  // top arc
        const float a = 1.5707963f * (1 - static_cast<float>(i) / segments);
        row(y + r - r * std::cos(1.5707963f - a), r - r * std::cos(a));
    }
    // The mirror of the top arc, from inset 0 at y + h - r to inset r at y + h. Rows stay in order
    // only while r is at most h / 2; the lip, 24 high with r 12, just meets that and gets a middle
    // strip of no height.
    for (int i = 0; i <= segments; ++i) {  // bottom arc
        const float a = 1.5707963f * static_cast<float>(i) / segments;
        row(y + h - r + r * std::sin(a), r - r * std::cos(a));
    }
    // Joins each row to the next with two triangles. With 6 segments there are 14 rows and 28
    // vertices, so k runs from 0 to 24 and gives 13 strips, or 26 triangles.
    for (uint32_t k = 0; k + 3 < v.size(); k += 2) {
        const uint32_t q[6] = {k, k + 1, k + 3, k, k + 3, k + 2};
        idx.insert(idx.end(), q, q + 6);
    }
    list.AddTriangles(0, Render::BlendMode::Blend, v.data(), static_cast<uint32_t>(v.size()), idx.data(),
                      static_cast<uint32_t>(idx.size()));
}

void Hexagon(DrawList& list, float cx, float cy, float r, Color c) {
    Render::Vertex v[6];
    for (int i = 0; i < 6; ++i) {
        const float a = 1.0471976f * static_cast<float>(i);
        v[i] = {{cx + r * std::cos(a), cy + r * std::sin(a)}, c, {}};
    }
    // Four triangles cover the six corners without a centre vertex: a cap at corner 0, two across
    // the middle, and a cap at corner 3.
    static constexpr uint32_t kStrip[12] = {0, 1, 5, 1, 2, 5, 2, 4, 5, 2, 3, 4};
    list.AddTriangles(0, Render::BlendMode::Blend, v, 6, kStrip, 12);
}

// Members are destroyed in reverse order, so the renderer goes before the platform it was created
// from. Keep the platform declared first.
struct Fixture {
    std::unique_ptr<Sdl::SdlPlatform> platform;
    std::unique_ptr<Sdl::SdlRenderer> renderer;
    DrawList list;
};

// Does all the costly setup once, textures and geometry included, so the timed loop only submits a
// finished list. Returns null if the platform or the renderer cannot be created.
std::unique_ptr<Fixture> MakeFixture(Sdl::RenderDriver driver) {
    auto f = std::make_unique<Fixture>();
    f->platform = Sdl::SdlPlatform::Create(Sdl::SdlPlatformDef{true, 1080, 1920});
    if (!f->platform) return nullptr;
    f->renderer = Sdl::SdlRenderer::Create(*f->platform, Sdl::SdlRendererDef{driver});
    if (!f->renderer) return nullptr;
    Render::IRenderer& r = *f->renderer;

    // Half the output size each way; the first quad stretches it over the full 1080x1920.
    Render::Image wallpaper{540, 960, std::vector<uint8_t>(540 * 960 * 4)};
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 540; ++x) {
            uint8_t* p = &wallpaper.rgba[(static_cast<size_t>(y) * 540 + x) * 4];
            // A vertical gradient that darkens with y. At the last row, 959, the channels are 58 -
            // 39 = 19, 36 - 23 = 13 and 102 - 53 = 49, so none wraps below zero.
            p[0] = static_cast<uint8_t>(58 - y / 24);
            p[1] = static_cast<uint8_t>(36 - y / 40);
            p[2] = static_cast<uint8_t>(102 - y / 18);
            p[3] = 255;
        }
    const auto wallTex = r.CreateTexture(wallpaper);
    Sdl::SdlTextRasterizer text;
    std::vector<Render::TextureId> labels;
    std::vector<Vec2> labelSizes;
    for (int i = 0; i < 40; ++i) {
        auto img = text.Rasterize("Level " + std::to_string(i + 1), Render::TextStyle{Render::FontFamily::Body, 40});
        // A label that fails to rasterise still takes a slot, with texture 0 and an empty size, so
        // both vectors stay in step with i and its quad covers nothing.
        labels.push_back(img ? r.CreateTexture(*img) : 0);
        labelSizes.push_back(img ? Vec2{float(img->width), float(img->height)} : Vec2{});
    }
    std::vector<Render::TextureId> icons;
    for (int i = 0; i < 3; ++i) {
        // One value fills all four channels, alpha too: 120, 180 and 240, so the icons are partly
        // see-through and need blending.
        Render::Image icon{96, 96, std::vector<uint8_t>(96 * 96 * 4, static_cast<uint8_t>(120 + 60 * i))};
        icons.push_back(r.CreateTexture(icon));
    }

    DrawList& list = f->list;
    // The wallpaper goes in first so that everything added later is blended over it.
    Quad(list, 0, 0, 1080, 1920, {1, 1, 1, 1}, wallTex);
    const Color liquids[4] = {{1, 0.3f, 0.48f, 1}, {0.18f, 0.83f, 0.78f, 1}, {1, 0.82f, 0.25f, 1}, {0.5f, 0.4f, 1, 1}};
    for (int t = 0; t < 16; ++t) {  // 4 x 4 tubes, 10 shapes each
        // The integer division picks the row: tube 5 is in column 1, row 1, at x = 320, y = 750.
        const float x = 80 + 240.0f * (t % 4), y = 420 + 330.0f * (t / 4);
        RoundedRect(list, x - 8, y - 8, 136, 296, 50, {0, 0, 0, 0.25f});  // shadow
        // Four touching bands run from y + 60 to y + 268, inside the 280-high glass. Adding t
        // shifts the colour order from tube to tube.
        for (int k = 0; k < 4; ++k) Quad(list, x + 6, y + 60 + 52.0f * k, 108, 52, liquids[(t + k) % 4]);
        RoundedRect(list, x, y, 120, 280, 50, {1, 1, 1, 0.12f});           // glass
        Quad(list, x + 20, y + 30, 12, 220, {1, 1, 1, 0.4f});               // highlight
        RoundedRect(list, x - 10, y - 14, 140, 24, 12, {0.9f, 0.94f, 1, 0.9f});  // lip
        Hexagon(list, x + 60, y + 300, 14, {1, 0.8f, 0.2f, 1});             // marker
        Quad(list, x + 50, y + 320, 20, 6, {1, 1, 1, 0.5f});                // shelf
    }
    for (int i = 0; i < 40; ++i)
        Quad(list, 40 + 260.0f * (i % 4), 60 + 36.0f * (i / 4), labelSizes[i].x, labelSizes[i].y, {1, 1, 1, 1},
             labels[i]);
    // Cycling through three textures means that neighbouring icons never share one.
    for (int i = 0; i < 30; ++i)
        Quad(list, 30 + 104.0f * (i % 10), 1760 + 52.0f * (i / 10) - 100, 96, 96, {1, 1, 1, 1}, icons[i % 3]);
    return f;
}

void BM_FullFrame(benchmark::State& state, Sdl::RenderDriver driver) {
    auto f = MakeFixture(driver);
    if (!f) {
        state.SkipWithError("renderer did not start");
        return;
    }
    // Reports the driver name given by the renderer itself, so results show which one ran.
    state.SetLabel(f->renderer->DriverName());
    Render::FrameStats stats;
    for (auto _ : state) {
        f->renderer->BeginFrame(1080, 1920, {0, 0, 0, 1});
        f->renderer->Submit(f->list);
        // Overwritten on each pass; the list never changes, so the last frame's figures are the
        // ones reported.
        stats = f->renderer->EndFrame();
    }
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
}
// Judged by wall time, since CPU time counts the main thread only and a software rasteriser may
// work on others.
BENCHMARK_CAPTURE(BM_FullFrame, gles2, Sdl::RenderDriver::Gles2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_FullFrame, software, Sdl::RenderDriver::Software)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The video driver must be chosen before SDL starts, which happens when a benchmark builds its
// fixture. The last argument of setenv replaces a value already in the environment.
int main(int argc, char** argv) {
    // No display or sound card here.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Removes the flags it knows from argv, so whatever remains is a mistyped or unsupported
    // argument and ends the run with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
