#pragma once
// The effects on a real picture: a headless window with the software
// renderer, the shipped effect art, a won board's panel in the middle, the
// star box top left and the coin counter top right. Shared by the pixel
// tests and by effects_strip, which draws the flights for the docs.

#include <cstdlib>
#include <memory>
#include <string>

#include "Effect/EffectManager.h"
#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Engine/Backend/Sdl/SdlBackend.h"
#include "Tovalen/Engine/Core/Random.h"
#include "Tovalen/Engine/Scene/Image.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/Scene/Text.h"
#include "Tovalen/Engine/Tween/TweenManager.h"
#include "UI/Items/Item_Coin.h"

namespace Tovalen::Effect::Testing {

namespace Sdl = Engine::Backend::Sdl;

class EffectStage {
public:
    static constexpr double kFrame = 1.0 / 60;
    static constexpr Engine::Vec2 kCentre{540, 1020};

    EffectStage() = default;
    // The scene and the assets hand their textures back to the renderer.
    ~EffectStage() {
        scene.reset();
        assets.reset();
    }
    EffectStage(const EffectStage&) = delete;
    EffectStage& operator=(const EffectStage&) = delete;

    // False when no off-screen window or software renderer starts.
    bool Start() {
        // No display or sound card: forced before SDL starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("LP_NUM_THREADS", "0", 1);
        platform_ = Sdl::SdlPlatform::Create(Sdl::SdlPlatformDef{.headless = true, .width = 540, .height = 960});
        if (!platform_) return false;
        renderer_ = Sdl::SdlRenderer::Create(*platform_, Sdl::SdlRendererDef{Sdl::RenderDriver::Software});
        if (!renderer_) return false;
        text_ = std::make_unique<Sdl::SdlTextRasterizer>();
        scene = std::make_unique<Engine::Scene>(Engine::SceneDef{.services = {renderer_.get(), text_.get()}});
        Engine::AssetsDef def;
        def.renderer = renderer_.get();
        def.decoder = &decoder_;
        assets = std::make_unique<Engine::Assets>(def);
        fx = &EffectManager::Create({*scene, *assets, tweens, random});
        Build();
        return true;
    }

    // Frames of unscaled time (the board is paused behind its win panel).
    void Advance(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) {
            tweens.Step(0, kFrame);
            scene->Update(static_cast<float>(kFrame));
            scene->FlushDestroyed();
            clock_ += kFrame;
        }
        if (clockLabel) clockLabel->SetText(Seconds(clock_));
    }

    bool Capture(int width, int height, Engine::Render::Image& out) {
        list_.Clear();
        scene->BuildDrawList(list_);
        renderer_->BeginFrame(1080, 1920, {0.02f, 0.02f, 0.06f, 1});
        renderer_->Submit(list_);
        renderer_->EndFrame();
        return renderer_->RenderImage(width, height, out);
    }

    void ResetClock() { clock_ = 0; }
    void ShowPanel(bool show) { panel_->SetActive(show); }

    // A glass tube on the left of the board; its mouth's world position.
    Engine::Vec2 TubeMouth() {
        if (!tube_) {
            tube_ = &Sprite("Tube", &scene->Root(), "Image/Showcase_Tube", {170, 600});
            tube_->SetWorldPosition({300, 1000});
        }
        return {300, 1290};
    }
    // A hidden layer's cover on the right, ready to break.
    Engine::Node& HiddenLayer() {
        Engine::Node& layer = Panel("HiddenLayer", &scene->Root(), {150, 110}, {0.35f, 0.25f, 0.58f, 1}, 18);
        layer.SetWorldPosition({780, 1000});
        return layer;
    }

    Engine::TweenManager tweens;
    Engine::Random random{2026};
    std::unique_ptr<Engine::Scene> scene;
    std::unique_ptr<Engine::Assets> assets;
    EffectManager* fx = nullptr;
    Engine::Node* starBox = nullptr;
    Engine::Node* starIcon = nullptr;
    GameUI::Item_Coin* counter = nullptr;
    Engine::Node* centre = nullptr;
    Engine::Text* clockLabel = nullptr;
    int32_t coins = 1250;

private:
    static std::string Seconds(double t) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f s", t);
        return text;
    }

    Engine::Node& Sprite(const char* name, Engine::Node* parent, const char* path, Engine::Vec2 size) {
        Engine::Node& n = scene->CreateNode(name, parent);
        auto& image = n.AddComponent<Engine::Image>();
        if (auto s = assets->LoadSprite(path)) image.sprite = *s;
        n.SetSize(size);
        return n;
    }
    Engine::Node& Panel(const char* name, Engine::Node* parent, Engine::Vec2 size, Engine::Color color, float radius) {
        Engine::Node& n = scene->CreateNode(name, parent);
        auto& image = n.AddComponent<Engine::Image>();
        image.color = color;
        image.cornerRadius = radius;
        n.SetSize(size);
        return n;
    }
    Engine::Text& Label(Engine::Node& node, std::string text, float size, Engine::Color color = {1, 1, 1, 1}) {
        auto& label = node.AddComponent<Engine::Text>();
        label.SetText(std::move(text));
        label.SetFontSize(size);
        label.SetFamily(Engine::Render::FontFamily::Title);
        label.SetBold(true);
        label.color = color;
        return label;
    }

    void Build() {
        Engine::Node& root = scene->Root();
        Engine::Node& bg = Sprite("Background", &root, "Image/Showcase_Background", {1080, 1920});
        bg.SetAnchors({0, 0}, {1, 1});
        bg.SetSizeDelta({0, 0});

        // The won board's panel, where stars and coins come from.
        Engine::Node& panel = Panel("WinPanel", &root, {860, 640}, {0.16f, 0.1f, 0.3f, 0.92f}, 40);
        panel_ = &panel;
        panel.SetWorldPosition(kCentre);
        Engine::Node& band = Panel("Band", &panel, {860, 150}, {1, 1, 1, 0.08f}, 40);
        band.SetAnchoredPosition({0, 245});
        Label(scene->CreateNode("Title", &panel), "Level 12", 80).GetNode().SetAnchoredPosition({0, 245});
        Label(scene->CreateNode("Sub", &panel), "Complete!", 64, {1, 0.86f, 0.4f, 1})
            .GetNode()
            .SetAnchoredPosition({0, 40});
        centre = &scene->CreateNode("Center", &root);
        centre->SetWorldPosition(kCentre);

        // Star box, top left.
        starBox = &Panel("StarBox", &root, {300, 120}, {0, 0, 0, 0.35f}, 60);
        starBox->SetWorldPosition({220, 1800});
        starIcon = &Sprite("Icon", starBox, "Effect/Fx_Star", {110, 110});
        starIcon->SetAnchoredPosition({-100, 0});
        Label(scene->CreateNode("Count", starBox), "36", 64).GetNode().SetAnchoredPosition({40, 0});

        // Coin counter, top right: icon (where coins land), amount, mask.
        Engine::Node& coin = Panel("Item_Coin", &root, {340, 120}, {0, 0, 0, 0.35f}, 60);
        coin.SetWorldPosition({840, 1800});
        Sprite("EndPos", &coin, "Effect/Fx_Coin", {100, 100}).SetAnchoredPosition({-120, 0});
        Label(scene->CreateNode("Amount", &coin), "0", 64).GetNode().SetAnchoredPosition({40, 0});
        Panel("Mask", &coin, {340, 120}, {0, 0, 0, 0}, 0);
        counter = &coin.AddComponent<GameUI::Item_Coin>(tweens);
        counter->coinSource = [this] { return coins; };
        counter->uiCenter = centre->Handle();

        clockLabel = &Label(scene->CreateNode("Clock", &root), "0.00 s", 72, {1, 1, 1, 0.9f});
        clockLabel->GetNode().SetWorldPosition({540, 300});
    }

    std::unique_ptr<Sdl::SdlPlatform> platform_;
    std::unique_ptr<Sdl::SdlRenderer> renderer_;
    std::unique_ptr<Sdl::SdlTextRasterizer> text_;
    Sdl::SdlImageDecoder decoder_;
    Engine::Render::DrawList list_;
    Engine::Node* panel_ = nullptr;
    Engine::Node* tube_ = nullptr;
    double clock_ = 0;
};

}  // namespace Tovalen::Effect::Testing
