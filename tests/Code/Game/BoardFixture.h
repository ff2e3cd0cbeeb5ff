#pragma once
// A booted client (the real game and level modules over a small table
// database) with the scene controller on a scene built from the real cup
// assets, stepped frame by frame with the virtual clock.

#include <memory>
#include <vector>

#include "../Client/Modules/Level/PuzzleFixture.h"
#include "Client/Modules/Game/ModGame.h"
#include "Client/Modules/Level/ModLevel.h"
#include "Game/GameManager.h"
#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/Tween/TweenManager.h"

namespace Tovalen::Testing {

class BoardFixture : public PuzzleFixture {
protected:
    ~BoardFixture() override {
        if (gmNode) scene.Destroy(*gmNode);
        scene.FlushDestroyed();
        if (tweenUpdate) app->GetScheduler().RemoveUpdate(tweenUpdate);
    }

    // Boots and builds a board of the given tubes (ColorIds top first) at
    // `level` (3 or more: no tutorial).
    void Build(std::vector<GameClient::TubeInfo> board, int level = 5) {
        WriteLevels(3);
        Boot();
        tweenUpdate = tweens.AttachTo(app->GetScheduler());
        client->Level->NowLevel = client->Level->UnlockedLevel = level;
        Game().TubeInfos = std::move(board);
        gmNode = &scene.CreateNode("Game");
        Game::GameManagerDef def;
        def.assets = &assets;
        def.tweens = &tweens;
        def.gameTime = [this] { return app->GetTime().TimeSinceStart(); };
        def.playSfx = [this](const std::string& clip) { rec.sounds.push_back(clip); };
        def.playVoice = [this](const std::string& clip) { voice.push_back(clip); };
        def.playEffect = [this](const std::string& path, Engine::Vec2, Engine::Node*) -> Engine::Node* {
            effects.push_back(path);
            return nullptr;
        };
        def.boomHide = [this](Engine::Node* mark, Engine::Node*, std::function<void()> done) {
            ++bursts;
            pendingBursts.push_back(std::move(done));
            (void)mark;
        };
        def.useItem = [this](int item, std::function<void(bool)> done) {
            const bool ok = items[item] > 0;
            if (ok) --items[item];
            done(ok);
        };
        def.isWindowOpen = [this](int id) { return std::find(rec.windows.begin(), rec.windows.end(), id) != rec.windows.end(); };
        gm = &gmNode->AddComponent<Game::GameManager>(def);
        gm->Init();
        Frames(1);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            app->Frame();
            scene.Update(1.0f / 60);
        }
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    // Until nothing pours, rises or waits (bounded).
    void Settle(double maxSeconds = 8) {
        for (int i = 0; i < maxSeconds * 60; ++i) {
            Frames(1);
            if (!gm->AnyTubeBusy() && gm->flows.empty()) break;
        }
        Frames(2);
    }
    void Tap(int i) { gm->tubes.at(static_cast<size_t>(i))->OnBtnClick(); }
    std::vector<int>& Ids(int i) { return Game().TubeInfos.at(static_cast<size_t>(i)).ColorIds; }
    Game::Tube& T(int i) { return *gm->tubes.at(static_cast<size_t>(i)); }

    Engine::Scene scene;
    Engine::Assets assets;
    Engine::TweenManager tweens;
    Engine::UpdateHandle tweenUpdate;
    Engine::Node* gmNode = nullptr;
    Game::GameManager* gm = nullptr;
    std::vector<std::string> voice, effects;
    int bursts = 0;
    std::map<int, int> items;  // what useItem spends
    std::vector<std::function<void()>> pendingBursts;
};

}  // namespace Tovalen::Testing
