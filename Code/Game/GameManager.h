#pragma once
// The scene-side controller of the puzzle board: builds one Tube per
// TubeInfo of the live level, lays them out, turns taps into selections and
// pours, runs each pour across the source, the stream and the target,
// records pours for undo, drives the Hint reveal, Faucet mode and the
// level-2 pour markers, and notices a won board and a board without
// meaningful moves. It edits the game module's TubeInfos in place.
//
// One instance, reachable through Instance(), living as long as the game
// scene. Several pours may be in flight at once, also into one target: the
// reservation fields on each Tube keep CheckCanPour and the model in step.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Client/Modules/Game/GameAction.h"
#include "Client/Modules/Game/TubeInfo.h"
#include "Game/BoardContext.h"
#include "Game/BottleLayoutManager.h"
#include "Game/Tube.h"
#include "Tovalen/Engine/Scene/Component.h"
#include "Tovalen/Engine/Scene/Node.h"
#include "Tovalen/Engine/Scene/NodeHandle.h"
#include "Tovalen/Engine/Tween/Tween.h"
#include "Tovalen/Engine/Tween/TweenTarget.h"
#include "Util/Singleton.h"

namespace Tovalen::Engine {
class Assets;
class Image;
class Scene;
class TweenManager;
}  // namespace Tovalen::Engine

namespace Tovalen::GameUI {
class Component_Block;
class Component_Guide;
}  // namespace Tovalen::GameUI

namespace Tovalen::Game {

// Where the board lives and what it may not find in a module yet.
struct GameManagerDef {
    Engine::Assets* assets = nullptr;
    Engine::TweenManager* tweens = nullptr;
    std::function<double()> gameTime;
    // Theme choices (the theme module): bottle style 1.., ball theme 7001..
    std::function<int()> currentBottle;
    std::function<int()> currentBallTheme;
    std::function<bool()> colorSymbols;
    // The pet level's tube list and undo log while the game module's IsPet is set.
    std::function<std::vector<GameClient::TubeInfo>*()> petTubes;
    std::function<std::vector<GameClient::GameAction>*()> petActions;
    std::function<void()> petOnGameWin;
    // Appends to the pet level's undo log (which keeps its newest 10).
    std::function<void(const GameClient::GameAction&)> petAddAction;
    // Effects (Tovalen::Effect::EffectManager once it is in the game).
    std::function<Engine::Node*(const std::string& path, Engine::Vec2 world, Engine::Node* parent)> playEffect;
    std::function<void(Engine::Node* mark, Engine::Node* burstAsset, std::function<void()> done)> boomHide;
    // Sounds on the effects and voice channels (the audio manager when unset).
    std::function<void(const std::string& clip)> playSfx;
    std::function<void(const std::string& clip)> playVoice;
    // Spends one of an item (the Faucet) and answers whether it was spent;
    // unset: the bag's item.
    std::function<void(int item, std::function<void(bool)> onDone)> useItem;
    // Is a window open (NoAvaliableMoves, 1031)? Windows open through GameLinks.
    std::function<bool(int windowId)> isWindowOpen;
};

class GameManager final : public Engine::Component, public Plugin::Util::Singleton<GameManager> {
public:
    static constexpr int kNoAvailableMovesWindow = 1031;

    GameManager(Engine::Node& node, GameManagerDef def);
    ~GameManager() override;

    // --- fields ------------------------------------------------------------
    Engine::Node* transMain = nullptr;
    Engine::Node* traAddBottle = nullptr;
    Engine::Image* imgHintProgress = nullptr;
    BottleLayoutManager* layoutManager = nullptr;
    Engine::Node* tsmContent = nullptr;
    std::map<std::string, std::string> cacheTubeAssetMap;  // key -> asset path that loaded
    std::vector<Tube*> tubes;
    Tube* selected = nullptr;
    std::vector<Engine::NodeHandle> flows;
    bool isUseFaucet = false;
    bool isUseHint = false;
    Engine::Tween hintTween;
    Engine::Tween noAvailableMovesTween;
    bool IsOver = false;
    Engine::Node* hideBurstAsset = nullptr;
    int MaxColorCount = 0;

    GameUI::Component_Block* block = nullptr;
    GameUI::Component_Guide* guide = nullptr;

    // --- operations -----------------------------------------------------
    void Init();
    void RestartGame();
    // Destroys the tube views and pour flows of the last deal.
    void ClearTubeViews();
    void OnClickTube(Tube& tube);
    void Hint();
    void UseFaucet(bool use);
    bool CanUndo() const;
    void UndoAction();
    void RefreshCanPour(bool show);
    void RefreshFaucet(bool showMarkers);
    void OnTubeFinished(Tube& tube, int colorId);
    void RefreshCurtains();
    void CheckWin();
    void CheckNoAvailableMoves();
    void ResetHintState();
    void ResetFaucetState();
    void CancelNoAvailableMovesCheck();
    void OnChangeTheme(int itemType);
    void OnAddBottle();

    bool CheckCanPour(const Tube& source, const Tube& target) const;
    bool HasMeaningfulMove() const;
    bool AnyTubeBusy() const;
    std::vector<GameClient::TubeInfo>* LiveList() const;
    BoardContext& Context() { return ctx_; }
    // The ordinary tube asset's path for this level ("Prefab/Cup/Cup_1", "Prefab/Cup3D/Cup_1").
    std::string OrdinaryTubeAsset();

private:
    void UpdateTubesArr();
    void GetSelectTube(Tube& tube);
    void DoSelect(Tube& tube, bool isSelected);
    void StartPour(Tube& source, Tube& target);
    void PourInsideScreen(const Tube& source, const Tube& target, bool& isRight) const;
    void StartPourBottom(Tube& source, Tube& target);
    Engine::Node* CreateFlow();
    class FluidFlow* FlowOf(Engine::NodeHandle handle) const;
    void AddAction(Tube& from, Tube& to, int colorId, int num, bool isBottom, int hideCount);
    void IfWin();
    bool StuckNow() const;
    void Reserve(Tube& target, int colorId, int num);
    void SortAbove(Tube& tube);
    void SortBelow(Tube& tube);
    void SendGameMessage(const std::string& message, bool arg);
    void SendEvent(const std::string& event, int arg);
    void PlaySfx(const std::string& clip);
    void PlayVoice(const std::string& clip);
    int Level() const;
    void FillContext();
    // Timers of the controller die with its node.
    Engine::TweenTarget Self() const;

    GameManagerDef def_;
    BoardContext ctx_;
    Engine::Scene& scene_;
    int winChecks_ = 0;
};

// Keeps global handles for the pet introduction: the node the tutorial
// hand points at on a pet level.
class GuidePos final : public Engine::Component, public Plugin::Util::Singleton<GuidePos> {
public:
    explicit GuidePos(Engine::Node& node) : Component(node), PetLevel(node.Find("PetLevel")) {}
    Engine::Node* PetLevel = nullptr;
};

// A reusable behaviour that forwards the frame and the pointer notices to
// replaceable handler slots.
class IMonoBehavior final : public Engine::Component {
public:
    using Component::Component;
    std::function<void(float)> OnUpdateHandler;
    std::function<void()> OnMouseDonwHandler, OnMouseUpHandler, OnMouseOverHandler, OnMouseExitHandler;

    static IMonoBehavior& Get(Engine::Node& node);

    void Update(float dt) override {
        if (OnUpdateHandler) OnUpdateHandler(dt);
    }
    bool HandlesPress() const override { return OnMouseDonwHandler || OnMouseUpHandler; }
    void OnPointerDown(const Engine::PointerData&) override {
        if (OnMouseDonwHandler) OnMouseDonwHandler();
    }
    void OnPointerUp(const Engine::PointerData&) override {
        if (OnMouseUpHandler) OnMouseUpHandler();
    }
};

}  // namespace Tovalen::Game
