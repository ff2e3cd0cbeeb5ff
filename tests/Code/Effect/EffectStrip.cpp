// effects_strip FLIGHTS.png [BURSTS.png]: the star flight of a won level and
// the coin counter's fly-in, six moments each, side by side; then the win
// burst, a completed tube's burst and a hidden layer's shatter
// (docs/effects.md).
#include <cstdio>
#include <cstring>
#include <vector>

#include "EffectStage.h"

using namespace Tovalen;
using Effect::Testing::EffectStage;

namespace {

constexpr int kW = 330, kH = 586, kGap = 6;

void Paste(const Engine::Render::Image& frame, Engine::Render::Image& strip, int col, int row) {
    const int x0 = kGap + col * (kW + kGap), y0 = kGap + row * (kH + kGap);
    for (int y = 0; y < kH; ++y)
        std::memcpy(
            &strip.rgba[(static_cast<size_t>(y0 + y) * static_cast<size_t>(strip.width) + static_cast<size_t>(x0)) * 4],
            &frame.rgba[static_cast<size_t>(y) * kW * 4], kW * 4);
}

Engine::Render::Image Sheet(int cols, int rows) {
    Engine::Render::Image strip;
    strip.width = kGap + cols * (kW + kGap);
    strip.height = kGap + rows * (kH + kGap);
    strip.rgba.assign(static_cast<size_t>(strip.width) * static_cast<size_t>(strip.height) * 4, 18);
    for (size_t i = 3; i < strip.rgba.size(); i += 4) strip.rgba[i] = 255;
    return strip;
}

bool Row(EffectStage& stage, const std::vector<double>& moments, int row, Engine::Render::Image& strip) {
    double at = 0;
    for (size_t i = 0; i < moments.size(); ++i) {
        stage.Advance(moments[i] - at);
        at = moments[i];
        Engine::Render::Image frame;
        if (!stage.Capture(kW, kH, frame)) return false;
        Paste(frame, strip, static_cast<int>(i), row);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: effects_strip FLIGHTS.png [BURSTS.png]\n");
        return 2;
    }
    EffectStage stage;
    if (!stage.Start()) return 3;
    stage.coins = 1150;
    stage.counter->Refresh();
    const std::vector<double> stars{0.02, 0.4, 0.7, 0.95, 1.12, 1.3};
    const std::vector<double> coins{0.1, 0.35, 0.7, 1.0, 1.2, 1.55};
    Engine::Render::Image strip = Sheet(static_cast<int>(stars.size()), 2);

    // A won level: three chest stars from the panel, no scatter, as the
    // level-complete window throws them.
    stage.fx->StarCollect(3, EffectStage::kCentre, *stage.starIcon, stage.centre, 1.0f, true);
    if (!Row(stage, stars, 0, strip)) return 1;
    stage.Advance(1.0);

    // The counter's fly-in: 100 coins paid, rolled up from 1150.
    stage.coins = 1250;
    stage.ResetClock();
    stage.counter->PlayCoinAnim({});
    if (!Row(stage, coins, 1, strip)) return 1;
    if (!Effect::Testing::Sdl::SavePng(strip, argv[1])) return 1;
    if (argc == 2) return 0;

    stage.Advance(1.0);
    stage.ShowPanel(false);
    const std::vector<double> win{0.03, 0.25, 0.6, 1.1, 1.7, 2.4};
    Engine::Render::Image bursts = Sheet(static_cast<int>(win.size()), 2);
    stage.ResetClock();
    stage.fx->PlayEffect(Effect::EffectManager::Eff_GameWin, {540, 1020});
    if (!Row(stage, win, 0, bursts)) return 1;
    stage.Advance(1.0);

    // A tube completes on the left while a hidden layer breaks on the right.
    Engine::Node& layer = stage.HiddenLayer();
    stage.ResetClock();
    stage.fx->PlayEffect(Effect::EffectManager::Eff_BottleComplete, stage.TubeMouth());
    stage.fx->BoomHide(Effect::EffectManager::Hide, layer);
    const std::vector<double> tube{0.03, 0.12, 0.25, 0.4, 0.7, 1.1};
    if (!Row(stage, tube, 1, bursts)) return 1;
    return Effect::Testing::Sdl::SavePng(bursts, argv[2]) ? 0 : 1;
}
