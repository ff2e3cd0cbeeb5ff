#pragma once
// One tube on the board: shows a TubeInfo (liquid, hidden-layer marks,
// curtain, the added tube's open part, the Faucet and pour markers),
// performs the moves of a pour (travel, tilt about the lip, return), edits
// the model at the moments the scene controller chooses, lets the liquid
// rise in a receiving tube and plays the completion effects.
//
// It sits on the root node of a cup asset ("Prefab/Cup/Cup_1", ...) and
// finds the asset's parts by name when it is added: "Cup" (imgCupMask),
// "CupTop", "RtCup", "WaterMask" (imgWaterMask) with its child "Fluid",
// "Hides/Hide0..", "Fade", "Cover", "FirstAdd" with "Ad" and "Count",
// "Shadow", "Faucet", "CanFaucet", "Cork", and "TubeData", whose Material
// floats carry the asset's numbers ("NeckOffset", one entry per usable-slot
// count). Missing optional parts are skipped.

#include <functional>
#include <optional>
#include <vector>

#include "Game/BoardContext.h"
#include "Game/Fluid.h"
#include "Tovalen/Engine/Scene/Component.h"
#include "Tovalen/Engine/Scene/NodeHandle.h"
#include "Tovalen/Engine/Tween/Tween.h"

namespace Tovalen::Engine {
class Image;
class OpacityGroup;
class Text;
}  // namespace Tovalen::Engine

namespace Tovalen::Game {

class Tube final : public Engine::Component {
public:
    static constexpr float FLUID_HEIGHT = 86.5f;
    static constexpr float CURTAIN_FADE_DURATION = 0.37f;
    static constexpr float FADE_3D_FILL_OFFSET = 0.05f;

    Tube(Engine::Node& node, BoardContext& context);
    ~Tube() override;

    // --- asset parts -----------------------------------------------------
    Game::Fluid* Fluid = nullptr;
    Engine::Node* rtCup = nullptr;
    std::vector<float> NeckOffset;
    Engine::Node* goFirstAdd = nullptr;
    Engine::Node* goFirstAddAd = nullptr;
    Engine::Node* goShadow = nullptr;
    Engine::Text* txtAddBottleCount = nullptr;
    Engine::Image* imgWaterMask = nullptr;
    Engine::Image* imgCupMask = nullptr;
    Engine::Image* imgCupMaskTop = nullptr;
    Engine::Image* imgCupFront = nullptr;  // the glass's front gloss, cut with the cup
    Engine::Node* trmCover = nullptr;
    Engine::Image* imgFade = nullptr;
    Engine::OpacityGroup* cgFade = nullptr;
    std::vector<Engine::Node*> goHides;
    Engine::Node* hidesRoot = nullptr;
    Engine::Image* imgFaucet = nullptr;
    Engine::Image* imgCanFaucet = nullptr;
    Engine::Node* goCork = nullptr;
    std::optional<Engine::Vec2> corkOriginalLocalPos;

    // --- state -------------------------------------------------------------
    Engine::Vec2 OriginPos;
    std::function<void(Tube&)> onClick;
    int inAddFluid = 0;
    int inAddColorId = 0;
    int pendingAddCount = 0;
    bool willFull = false;
    bool inFaucetPouring = false;
    bool pourInCallbackSet = false;
    bool shouldPlayFadeHideAnim = false;
    // Layers the controller reserved on the target for the pour this tube is
    // making (-1: none); a pour never moves more, so pours in flight into one
    // target never take each other's room.
    int pourReserve = -1;
    GameClient::TubeInfo* tubeInfo = nullptr;
    Engine::Tween tween;
    Engine::NodeHandle curtainObj;
    Engine::Image* imgCurtainTarget = nullptr;
    Engine::OpacityGroup* cgCurtain = nullptr;
    Engine::Tween twnCurtainFade;
    int hideCount = 0;
    float HEIGHT_FACTOR = 0.86f;
    int SPLIT_COUNT = 4;
    float FLUID_STEP = 0.01f;
    bool isLoad = false;
    Engine::Sequence seqPourFluid;

    bool IsPouring() const;
    float CupHeight() const;
    float Height() const;  // the tube's own rectangle height
    GameClient::FluidTop GetFluidTop() const;
    GameClient::FluidBottom GetFluidBottom() const;

    void SetTubeInfo(GameClient::TubeInfo& info, std::function<void(Tube&)> handler);
    void InitFluid();
    void RefreshHint();
    void RefreshThemeColors();
    void RefreshCurtain();
    void PlayFadeHideAnim(bool force);
    void SetAddBottleInfo();
    void BtnAddBottle();
    void OnBtnClick();
    void SetPourPivot(bool isRight, const Tube& tubeSrc);
    void SetPivot(float px, float py);
    void MoveToPour(Tube& tubeDst, Engine::Vec2 dstPt, bool isRight, std::function<void()> onPourStart,
                    std::function<void()> onPourEnd);
    void MoveToPourBottom(Tube& tubeDst, Engine::Vec2 dstPt, std::function<void()> onPourStart,
                          std::function<void()> onPourEnd);
    void StartAddFluid(Tube& tubeSrc, int colorId, int num, std::function<void()> onComplete = {});
    void StartAddFluidInfo(int colorId, int num);
    void PourTopFluidColor(const GameClient::FluidTop& targetTop);
    void PourBottomFluidColor(const GameClient::FluidTop& targetTop);
    void RemoveTopFluidImmediately(int count);
    void AddFluidImmediately(int colorId, int count, bool isBottom);
    void HideCork();
    float GetFluidSurfacePosY(bool needAdjust) const;
    bool CheckIsFinished() const;
    bool CheckIsEmpty() const;
    // Kills the lift, pour and return moves of this tube.
    void KillMoves();
    void PlaySurfaceWobble(float strength);

    void Update(float dt) override;

    // The drawn layers from the model, bottom first.
    std::vector<FluidInfo> DrawnLayers() const;
    bool MarkShouldShow(int i) const;
    int EffectiveHideCount() const;

private:
    void OnPourInFinish();
    void PlayCorkAnimation();
    void ShowMarks();
    void KillCurtainFade();

    BoardContext& ctx_;
};

}  // namespace Tovalen::Game
