/*
 * Shows one tube of the board and plays its side of a pour: liquid layers, hide marks, curtain,
 * added slots and cork. SetTubeInfo binds the view to a TubeInfo; before that the queries answer
 * with empty defaults. In a pour the source moves through MoveToPour or MoveToPourBottom, with its
 * callbacks hung on Fluid. The target takes the layers into its model in StartAddFluid and into
 * its picture in StartAddFluidInfo, and OnPourInFinish then clears its reservations and celebrates
 * a finished tube. Model and picture therefore differ while a pour runs, and rule checks read the
 * model.
 */
#include "Game/Tube.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "Game/Eff_BottleComplete.h"
#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Engine/Scene/Button.h"
#include "Tovalen/Engine/Scene/Image.h"
#include "Tovalen/Engine/Scene/Material.h"
#include "Tovalen/Engine/Scene/Node.h"
#include "Tovalen/Engine/Scene/NodeTweens.h"
#include "Tovalen/Engine/Scene/OpacityGroup.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/Scene/Text.h"
#include "Tovalen/Engine/Tween/TweenManager.h"

namespace Tovalen::Game {

using Engine::Ease;
using Engine::Node;
using Engine::Vec2;
using GameClient::TubeInfo;

namespace {

constexpr float kDeg = 3.14159265358979f / 180.0f;

// Null when the child or its component is missing, which lets a prefab leave out pieces.
template <class T>
T* Part(Node& root, const char* path) {
    Node* n = root.Find(path);
    return n ? n->GetComponent<T>() : nullptr;
}

}  // namespace

// Looks up the prefab's pieces once. A missing piece stays null, and the methods below test for
// that before use.
Tube::Tube(Node& node, BoardContext& context) : Component(node), ctx_(context) {
    rtCup = node.Find("RtCup");
    goFirstAdd = node.Find("FirstAdd");
    goFirstAddAd = node.Find("FirstAdd/Ad");
    txtAddBottleCount = Part<Engine::Text>(node, "FirstAdd/Count/Label");
    if (Node* front = node.Find("Front")) imgCupFront = front->GetComponent<Engine::Image>();
    goShadow = node.Find("Shadow");
    imgWaterMask = Part<Engine::Image>(node, "WaterMask");
    imgCupMask = Part<Engine::Image>(node, "Cup");
    imgCupMaskTop = Part<Engine::Image>(node, "CupTop");
    trmCover = node.Find("Cup/Cover");
    imgFade = Part<Engine::Image>(node, "WaterMask/Fade");
    if (imgFade) {
        cgFade = imgFade->GetNode().GetComponent<Engine::OpacityGroup>();
        if (!cgFade) cgFade = &imgFade->GetNode().AddComponent<Engine::OpacityGroup>();
        // The fade lies over the water and must not swallow taps meant for the cup.
        cgFade->blocksRaycasts = false;
    }
    hidesRoot = node.Find("Hides");
    // Child order matters: mark i belongs to the i-th filled layer from the bottom, as
    // MarkShouldShow counts.
    if (hidesRoot)
        for (Node* mark : hidesRoot->Children()) goHides.push_back(mark);
    imgFaucet = Part<Engine::Image>(node, "Faucet");
    imgCanFaucet = Part<Engine::Image>(node, "CanFaucet");
    goCork = node.Find("Cork");
    if (auto* data = Part<Engine::Material>(node, "TubeData")) NeckOffset = data->GetFloatArray("NeckOffset");

    if (Node* fluidNode = node.Find("WaterMask/Fluid")) {
        FluidEnv env;
        env.assets = ctx_.assets;
        env.rainbowColorId = ctx_.rainbowColorId;
        env.waveNumber = ctx_.waveNumber;
        env.gameTime = ctx_.gameTime;
        env.colorSymbols = ctx_.colorSymbols;
        Fluid = &fluidNode->AddComponent<Game::Fluid>(std::move(env), fluidNode->Size());
    }

    // The whole cup takes taps, not only its drawn glass.
    if (!node.GetComponent<Engine::Image>()) {
        auto& hit = node.AddComponent<Engine::Image>();
        hit.color = {1, 1, 1, 0};
    }
    auto& handler = node.AddComponent<Engine::PointerHandler>();
    handler.onClick = [this](const Engine::PointerData&) { OnBtnClick(); };
    // The first-slot prompt opens the added tube's first slot.
    if (goFirstAdd) {
        if (auto* plus = goFirstAdd->GetComponent<Engine::Image>()) plus->raycastTarget = true;
        auto& prompt = goFirstAdd->AddComponent<Engine::PointerHandler>();
        prompt.onClick = [this](const Engine::PointerData&) { BtnAddBottle(); };
    }
    if (imgFaucet) imgFaucet->GetNode().SetActive(false);
    if (imgCanFaucet) imgCanFaucet->GetNode().SetActive(false);
    if (goShadow) goShadow->SetActive(false);
}

// Callbacks of the curtain fade and the pour sequence hold this, so they must not outlive the
// tube. Without a tween manager there is nothing to stop.
Tube::~Tube() {
    if (ctx_.tweens) {
        twnCurtainFade.Kill();
        seqPourFluid.Kill();
        tween.Kill();
    }
}

// True during a bottom pour, where the tube stays upright, and otherwise when it is tilted by more
// than a degree. Angles are wrapped first, so a tilt of -40 counts as 320.
bool Tube::IsPouring() const {
    if (inFaucetPouring) return true;
    float angle = std::fmod(GetNode().Rotation(), 360.0f);
    if (angle < 0) angle += 360.0f;
    return angle > 1.0f;
}

float Tube::CupHeight() const { return rtCup ? rtCup->Size().y : GetNode().Size().y; }
float Tube::Height() const { return GetNode().Size().y; }

GameClient::FluidTop Tube::GetFluidTop() const {
    return tubeInfo ? tubeInfo->GetFluidTop(ctx_.rules) : GameClient::FluidTop{};
}
GameClient::FluidBottom Tube::GetFluidBottom() const {
    return tubeInfo ? tubeInfo->GetFluidBottom(ctx_.rules) : GameClient::FluidBottom{};
}

bool Tube::CheckIsFinished() const { return tubeInfo && GameClient::CheckIsFinished(*tubeInfo, ctx_.rules); }
// An unbound tube counts as empty and, above, as not finished.
bool Tube::CheckIsEmpty() const { return !tubeInfo || GameClient::CheckIsEmpty(*tubeInfo); }

int Tube::EffectiveHideCount() const { return tubeInfo ? tubeInfo->HideCount(ctx_.rules) : 0; }

// i counts filled layers from the bottom. With a hide count of 2, layers 0 and 1 are hidden; with
// ShowBottomOnHide layer 0 stays visible and layers 1 and 2 are hidden instead.
bool Tube::MarkShouldShow(int i) const {
    const int h = EffectiveHideCount();
    if (h <= 0 || !tubeInfo) return false;
    return tubeInfo->ShowBottomOnHide ? (i >= 1 && i <= h) : i < h;
}

// Lists the layers from the bottom up, as Fluid gets them. The bottom is the last slot of
// ColorIds, so the walk runs backwards and stops at the first usable slot. Slots {0, 3, 5, 5} with
// one hidden layer give hidden, 5, 3.
std::vector<FluidInfo> Tube::DrawnLayers() const {
    std::vector<FluidInfo> layers;
    if (!tubeInfo) return layers;
    const auto& ids = tubeInfo->ColorIds;
    const int start = tubeInfo->UsableStart();
    const float height = HEIGHT_FACTOR / static_cast<float>(std::max(1, SPLIT_COUNT));
    int j = 0;
    for (int slot = static_cast<int>(ids.size()) - 1; slot >= start; --slot) {
        // Empty slots don't advance j, so the hide marks count liquid and not slots.
        if (ids[slot] == 0) continue;
        const bool hidden = MarkShouldShow(j);
        // The real colour of a hidden layer isn't handed to Fluid at all.
        const int id = hidden ? ctx_.hiddenColorId : ids[slot];
        layers.push_back(FluidInfo{id, ctx_.ColorOf(id), height});
        ++j;
    }
    return layers;
}

// Keeps a pointer to info, which must stay at its address while the tube is bound. The sizes are
// set first because SetAddBottleInfo and InitFluid compute with them.
void Tube::SetTubeInfo(TubeInfo& info, std::function<void(Tube&)> handler) {
    SPLIT_COUNT = std::max(1, info.Capacity());
    const float h = imgWaterMask ? imgWaterMask->GetNode().Size().y : 400.0f;
    // The share of the mask that liquid may fill; the rest is room at the top. A mask 400 high
    // gives 344 / 400 = 0.86, or 307 / 400 = 0.7675 in 3D.
    HEIGHT_FACTOR = h > 0 ? (h - (ctx_.use3D ? 93.0f : 56.0f)) / h : 0.86f;
    FLUID_STEP = 0.04f / static_cast<float>(SPLIT_COUNT);
    tubeInfo = &info;
    onClick = std::move(handler);
    SetAddBottleInfo();
    if (Fluid) Fluid->use3D = ctx_.use3D;
    InitFluid();
    RefreshCurtain();
    // Node and fluid are set level together, so Update finds no difference to pass on.
    GetNode().SetRotation(0);
    if (Fluid) Fluid->SetTubeSkewAngle(0);
}

// Brings the marks back after MoveToPour has switched their root off.
void Tube::ShowMarks() {
    if (hidesRoot && !goHides.empty()) hidesRoot->SetActive(true);
}

// Rebuilds the picture from the model: layers, then marks. An added tube's marks are left as they
// are.
void Tube::InitFluid() {
    if (!tubeInfo) return;
    ShowMarks();
    if (Fluid) Fluid->InitInfos(DrawnLayers(), SPLIT_COUNT, HEIGHT_FACTOR, FLUID_STEP);
    if (!tubeInfo->IsAdd) {
        for (int i = 0; i < static_cast<int>(goHides.size()); ++i) {
            Node* mark = goHides[i];
            const bool show = MarkShouldShow(i);
            // A burst is for a mark that was on screen and is now uncovered. The first load sets
            // marks silently, and so does the Hint, which uncovers layers by rule.
            if (isLoad && mark->ActiveSelf() && !show) {
                if (ctx_.rules.isUseHint || !ctx_.boomHide) {
                    mark->SetActive(false);
                } else {
                    // The burst can end after the mark is destroyed, so its callback holds a
                    // handle and not the pointer.
                    const Engine::NodeHandle handle = mark->Handle();
                    Engine::Scene* scene = &GetNode().GetScene();
                    ctx_.boomHide(mark, [scene, handle] {
                        if (Node* m = scene->Resolve(handle)) m->SetActive(false);
                    });
                }
            } else {
                mark->SetActive(show);
            }
        }
    }
    // Remembers what was drawn; it stays put until the next refresh, even when the model's count
    // changes in between.
    hideCount = EffectiveHideCount();
    isLoad = true;
}

// Lays the hidden colour over the layers that were hidden and fades it out, so the colours beneath
// appear gradually. It is skipped with ShowBottomOnHide, because the overlay fills from the bottom
// and would cover the visible layer. The request flag is cleared even if nothing plays.
void Tube::PlayFadeHideAnim(bool force) {
    if ((force || shouldPlayFadeHideAnim) && hideCount > 0 && tubeInfo && !tubeInfo->ShowBottomOnHide && imgFade &&
        ctx_.tweens) {
        Node& fade = imgFade->GetNode();
        fade.SetActive(true);
        imgFade->color = ctx_.ColorOf(ctx_.hiddenColorId);
        imgFade->fillMethod = Engine::FillMethod::Vertical;
        // Two hidden layers of four at a factor of 0.86 fill 0.43 of the image.
        imgFade->fillAmount = HEIGHT_FACTOR * static_cast<float>(hideCount) / static_cast<float>(SPLIT_COUNT) +
                              (ctx_.use3D ? FADE_3D_FILL_OFFSET : 0.0f);
        cgFade->alpha = 1;
        Engine::Scene* scene = &GetNode().GetScene();
        const Engine::NodeHandle handle = fade.Handle();
        // The completion of an earlier fade would switch the node off in the middle of this one.
        Engine::KillNodeTweens(*ctx_.tweens, handle);
        Engine::DoFade(*ctx_.tweens, *scene, handle, 0, 0.45).SetEase(Ease::Linear).OnComplete([scene, handle] {
            if (Node* n = scene->Resolve(handle)) n->SetActive(false);
        });
    }
    shouldPlayFadeHideAnim = false;
}

// Recolours the existing layers instead of rebuilding them, and switches marks without bursts.
void Tube::RefreshHint() {
    ShowMarks();
    if (Fluid) Fluid->InitColors(DrawnLayers());
    if (tubeInfo && !tubeInfo->IsAdd)
        for (int i = 0; i < static_cast<int>(goHides.size()); ++i) goHides[i]->SetActive(MarkShouldShow(i));
    hideCount = EffectiveHideCount();
}

void Tube::RefreshThemeColors() {
    if (Fluid) Fluid->InitColors(DrawnLayers());
    if (imgFade && imgFade->GetNode().ActiveSelf()) imgFade->color = ctx_.ColorOf(ctx_.hiddenColorId);
}

// Sets how much of the glass is open. An ordinary tube, or an added one with its slots all opened,
// shows whole; a partly opened one is cut at AddCount slots. With none opened yet the prompt shows
// and the cut is at one slot.
void Tube::SetAddBottleInfo() {
    if (!tubeInfo) return;
    const bool isAdd = tubeInfo->IsAdd;
    const int a = tubeInfo->AddCount;
    const int capacity = tubeInfo->Capacity();
    if (goFirstAdd) goFirstAdd->SetActive(isAdd && a == 0);
    if (rtCup) rtCup->SetActive(isAdd && a == 0);
    auto fullyOpen = [this] {
        if (imgWaterMask) imgWaterMask->fillAmount = 1;
        if (imgCupMask) imgCupMask->fillAmount = 1;
        if (imgCupFront) imgCupFront->fillAmount = 1;
        if (imgCupMaskTop) imgCupMaskTop->GetNode().SetActive(true);
        if (trmCover) trmCover->SetActive(false);
        if (Fluid) Fluid->SetMaskFill(1);
    };
    if (!isAdd) {
        fullyOpen();
        return;
    }
    // Without the callback the player counts as owning none, which shows the Ad mark.
    const int owned = ctx_.ownedAddBottle ? ctx_.ownedAddBottle() : 0;
    if (txtAddBottleCount) {
        txtAddBottleCount->SetText(std::to_string(owned));
        // The count's frame is switched together with the label. A label sitting directly under
        // the prompt is switched alone, or an empty stock would hide the prompt itself.
        Node& badge = txtAddBottleCount->GetNode();
        (badge.Parent() && badge.Parent() != goFirstAdd ? *badge.Parent() : badge).SetActive(owned > 0);
    }
    if (goFirstAddAd) goFirstAddAd->SetActive(owned < 1);
    // On while some slots are open and some are left; the first slot belongs to the prompt.
    if (ctx_.setAddBottleButton) ctx_.setAddBottleButton(a >= 1 && a < capacity);
    const int x = std::max(a, 1);
    if (x < capacity) {
        if (imgWaterMask) {
            // Two slots of four at 0.86 give 0.43. Fluid must get the same value, or liquid and
            // mask would be cut at different heights.
            imgWaterMask->fillAmount = static_cast<float>(x) / static_cast<float>(capacity) * HEIGHT_FACTOR;
            if (Fluid) Fluid->SetMaskFill(imgWaterMask->fillAmount);
        }
        if (imgCupMask) {
            const float h = imgCupMask->GetNode().Size().y;
            // Here the cut is worked out in units of the image: the open slots plus 7 units of
            // glass above them.
            imgCupMask->fillAmount = h > 0 ? (static_cast<float>(x) * FLUID_HEIGHT + 7) / h : 1;
            if (imgCupFront) {
                imgCupFront->fillMethod = Engine::FillMethod::Vertical;
                imgCupFront->fillAmount = imgCupMask->fillAmount;
            }
        }
        if (imgCupMaskTop) imgCupMaskTop->GetNode().SetActive(false);
        if (trmCover) {
            // The cover closes the glass where the open slots end.
            trmCover->SetAnchoredPosition({0, static_cast<float>(x) * FLUID_HEIGHT});
            trmCover->SetActive(true);
        }
    } else {
        fullyOpen();
    }
}

void Tube::BtnAddBottle() {
    if (tubeInfo && ctx_.addBottle) ctx_.addBottle(*tubeInfo);
}

// The handle is emptied as well, because RefreshCurtain reads a set handle as a fade still
// running.
void Tube::KillCurtainFade() {
    if (twnCurtainFade) twnCurtainFade.Kill();
    twnCurtainFade = {};
}

// Makes the curtain match the model. A locked tube gets one, created on first need; an unlocked
// one fades it out once and then destroys it, so calls may repeat freely.
void Tube::RefreshCurtain() {
    if (!tubeInfo) return;
    Engine::Scene& scene = GetNode().GetScene();
    Node* curtain = scene.Resolve(curtainObj);
    if (tubeInfo->IsCurtainLocked()) {
        // A tube locked again during the fade keeps its curtain, which goes back to full opacity
        // below.
        KillCurtainFade();
        if (!curtain) {
            if (!ctx_.assets) return;
            // The 3D curtain falls back to the plain one when it can't be instantiated.
            if (ctx_.use3D) curtain = ctx_.assets->Instantiate("Prefab/Curtain3D", scene, &GetNode());
            if (!curtain) curtain = ctx_.assets->Instantiate("Prefab/Curtain", scene, &GetNode());
            if (!curtain) return;
            curtainObj = curtain->Handle();
            imgCurtainTarget = Part<Engine::Image>(*curtain, "Target");
            cgCurtain = curtain->GetComponent<Engine::OpacityGroup>();
            if (!cgCurtain) cgCurtain = &curtain->AddComponent<Engine::OpacityGroup>();
        }
        // Keeps the curtain in front of the tube's other children.
        curtain->SetAsLastSibling();
        curtain->SetActive(true);
        cgCurtain->alpha = 1;
        cgCurtain->blocksRaycasts = true;
        if (imgCurtainTarget) imgCurtainTarget->color = ctx_.ColorOf(tubeInfo->CurtainTarget);
        return;
    }
    // Nothing to remove, or a fade already on its way: a second one must not start. Without tweens
    // the curtain goes at once.
    if (!curtain || twnCurtainFade || !ctx_.tweens) {
        if (curtain && !ctx_.tweens) {
            curtain->Destroy();
            curtainObj = {};
        }
        return;
    }
    // Taps reach the tube as soon as it is unlocked, not when the fade ends.
    cgCurtain->blocksRaycasts = false;
    const Engine::NodeHandle handle = curtainObj;
    Engine::Scene* sp = &scene;
    twnCurtainFade = Engine::DoFade(*ctx_.tweens, scene, handle, 0, CURTAIN_FADE_DURATION)
                         .SetEase(Ease::OutSine)
                         .OnComplete([this, sp, handle] {
                             if (Node* n = sp->Resolve(handle)) n->Destroy();
                             curtainObj = {};
                             // These pointed into the destroyed curtain; the next lock looks them
                             // up afresh.
                             imgCurtainTarget = nullptr;
                             cgCurtain = nullptr;
                             twnCurtainFade = {};
                         });
}

void Tube::OnBtnClick() {
    if (IsPouring() || (tubeInfo && tubeInfo->IsCurtainLocked())) return;
    if (onClick) onClick(*this);
}

// Changes the pivot while the tube stays where it is on screen, by moving the position by the same
// distance, turned by the current rotation. On an upright 100 x 400 tube, going from the centre to
// (1, 1) moves the position by (50, 200).
void Tube::SetPivot(float px, float py) {
    Node& n = GetNode();
    const Vec2 size = n.Size();
    const Vec2 old = n.Pivot();
    const float dx = (px - old.x) * size.x;
    const float dy = (py - old.y) * size.y;
    const float t = n.Rotation() * kDeg;
    const Vec2 pos = n.AnchoredPosition();
    n.SetPivot({px, py});
    n.SetAnchoredPosition({pos.x + dx * std::cos(t) - dy * std::sin(t), pos.y + dx * std::sin(t) + dy * std::cos(t)});
}

// Puts the pivot at a corner of the mouth, so the tilt turns about the lip and the stream's start
// stays in place. A 100 x 400 tube poured over its right edge gets (0.97, 0.995).
void Tube::SetPourPivot(bool isRight, const Tube& /*tubeSrc*/) {
    const Vec2 size = GetNode().Size();
    if (size.x <= 0 || size.y <= 0) return;
    float py = (size.y - 2) / size.y;
    // A partly opened added tube has its mouth lower down, so the height is scaled to the open
    // slots.
    if (tubeInfo && tubeInfo->IsAdd && tubeInfo->AddCount < tubeInfo->Capacity()) {
        const float cup = CupHeight();
        if (cup > 0) py *= (static_cast<float>(tubeInfo->AddCount) * FLUID_HEIGHT + 5) / cup;
    }
    const float px = isRight ? (size.x - 3) / size.x : 3 / size.x;
    SetPivot(px, py);
}

// Stops the pour sequence and the other tweens on this node, so that two motions don't fight over
// its position and rotation.
void Tube::KillMoves() {
    if (!ctx_.tweens) return;
    seqPourFluid.Kill();
    seqPourFluid = {};
    Engine::KillNodeTweens(*ctx_.tweens, GetNode().Handle());
}

void Tube::PlaySurfaceWobble(float strength) {
    if (Fluid) Fluid->PlaySurfaceWobble(strength);
}

// Flies to dstPt while tilting to the angle where liquid starts to leave, then tilts on until the
// poured layers are out. The callbacks fire from Fluid, not from the sequence. Model changes are
// left to the caller, unlike in MoveToPourBottom.
void Tube::MoveToPour(Tube& tubeDst, Vec2 dstPt, bool isRight, std::function<void()> onPourStart,
                      std::function<void()> onPourEnd) {
    if (!Fluid || !ctx_.tweens) return;
    Fluid->onOutStart = std::move(onPourStart);
    Fluid->onOutFinish = [this, end = std::move(onPourEnd)] {
        tween.Kill();
        if (end) end();
    };
    KillMoves();
    int count = std::min(GetFluidTop().TopColorNum, tubeDst.GetFluidTop().EmptyNum);
    // A reservation of 0 or more caps the pour: three matching layers and two free places give 2,
    // and a pourReserve of 1 lowers that to 1.
    if (pourReserve >= 0) count = std::min(count, pourReserve);
    // Through the fluid's own start, which re-arms the pour-start signal: a
    // tube's second pour would otherwise never begin.
    Fluid->OnStartPour(count);
    PlaySurfaceWobble(0.7f);
    // Asked for after OnStartPour, which has just been given the count.
    const float start = Fluid->GetPourStartAngle();
    const float end = Fluid->GetPourEndAngle();

    GetNode().SetRotation(0);
    if (!ctx_.isPet && ctx_.spendMove) ctx_.spendMove();

    Engine::Scene& scene = GetNode().GetScene();
    const Engine::NodeHandle self = GetNode().Handle();
    // Pouring over the right edge turns by negative angles, over the left edge by positive ones.
    const float sign = isRight ? -1.0f : 1.0f;
    seqPourFluid = ctx_.tweens->MakeSequence(Engine::NodeTarget(scene, self));
    // 0.4 seconds for the flight and first tilt together, then 0.6 seconds of pouring.
    seqPourFluid.Append(Engine::DoMove(*ctx_.tweens, scene, self, dstPt, 0.4))
        .Join(Engine::DoRotate(*ctx_.tweens, scene, self, sign * start, 0.4))
        .Append(Engine::DoRotate(*ctx_.tweens, scene, self, sign * end, 0.6));
    // The marks would tilt with the tube; ShowMarks turns their root on again.
    if (hidesRoot) hidesRoot->SetActive(false);
}

// The Faucet's pour: the tube stays upright and the run at its bottom leaves. Both models are
// edited here, while the picture follows once the move has ended.
void Tube::MoveToPourBottom(Tube& tubeDst, Vec2 dstPt, std::function<void()> onPourStart,
                            std::function<void()> onPourEnd) {
    if (!Fluid || !ctx_.tweens || !tubeInfo) return;
    // Taken before the model loses this very run.
    const auto b = GetFluidBottom();
    inFaucetPouring = true;
    Fluid->onOutStart = std::move(onPourStart);
    Fluid->onOutFinish = [this, end = std::move(onPourEnd)] {
        tween.Kill();
        if (end) end();
    };
    KillMoves();
    GetNode().SetRotation(0);
    if (!ctx_.isPet && ctx_.spendMove) ctx_.spendMove();
    // Fixed now, because the callback runs after the target's room has already shrunk in the
    // model.
    const int count = std::min(b.BottomColorNum, tubeDst.GetFluidTop().EmptyNum);
    Engine::Scene& scene = GetNode().GetScene();
    const Engine::NodeHandle self = GetNode().Handle();
    seqPourFluid = ctx_.tweens->MakeSequence(Engine::NodeTarget(scene, self));
    seqPourFluid.Append(Engine::DoMove(*ctx_.tweens, scene, self, dstPt, 0.4)).AppendCallback([this, count] {
        if (!Fluid) return;
        Fluid->OnStartPourBottom(count);
        PlaySurfaceWobble(0.55f);
    });
    // The model changes as the move starts, so the checks see the final layers.
    const int moved = std::min(tubeDst.GetFluidTop().EmptyNum, b.BottomColorNum);
    // The source goes first: its amount depends on the target's free places, which StartAddFluid
    // uses up.
    PourBottomFluidColor(tubeDst.GetFluidTop());
    tubeDst.StartAddFluid(*this, b.BottomColorId, moved);
}

// targetTop must be read before the target takes the colour, since its EmptyNum limits how much
// leaves.
void Tube::PourTopFluidColor(const GameClient::FluidTop& targetTop) {
    if (!tubeInfo) return;
    const auto s = GetFluidTop();
    tubeInfo->PourTopFluidColor(s.TopColorId, std::min(s.TopColorNum, targetTop.EmptyNum));
}

void Tube::PourBottomFluidColor(const GameClient::FluidTop& targetTop) {
    if (!tubeInfo) return;
    const auto b = GetFluidBottom();
    tubeInfo->PourBottomFluidColor(b.BottomColorId, std::min(b.BottomColorNum, targetTop.EmptyNum));
}

// The model's half of a pour into this tube. onComplete is kept only when no finish callback is
// armed yet; a pour joining a running one leaves that callback in place.
void Tube::StartAddFluid(Tube& tubeSrc, int colorId, int num, std::function<void()> onComplete) {
    if (!tubeInfo) return;
    if (!pourInCallbackSet && Fluid) {
        Fluid->onInFinish = [this, done = std::move(onComplete)] {
            OnPourInFinish();
            if (done) done();
        };
        pourInCallbackSet = true;
    }
    // Limited again by the room left now, which an earlier pour may have reduced.
    num = std::min(num, GetFluidTop().EmptyNum);
    tubeInfo->StartAddNewFluid(colorId, num);
    // These layers are in the model now, so they no longer count as pending.
    pendingAddCount -= num;
    // The source lost layers, which can change what it hides; the answer is kept for
    // PlayFadeHideAnim.
    if (tubeSrc.tubeInfo) tubeSrc.shouldPlayFadeHideAnim = tubeSrc.tubeInfo->ResetHideCount(ctx_.rules);
    // Added and not assigned, so pours that overlap raise the level together. Two layers of four
    // at 0.86 add 0.43.
    if (Fluid) Fluid->addHeight += HEIGHT_FACTOR * static_cast<float>(num) / static_cast<float>(SPLIT_COUNT);
}

// The picture's half: one drawn layer for each unit poured.
void Tube::StartAddFluidInfo(int colorId, int num) {
    if (!Fluid) return;
    // A second pour that lands after the first one's rise ended arms the
    // callback again, so its completion is still seen.
    if (!pourInCallbackSet) {
        Fluid->onInFinish = [this] { OnPourInFinish(); };
        pourInCallbackSet = true;
    }
    const float h = HEIGHT_FACTOR / static_cast<float>(SPLIT_COUNT);
    for (int i = 0; i < num; ++i) Fluid->AddInfo(FluidInfo{colorId, ctx_.ColorOf(colorId), h});
}

// Runs when the liquid has stopped rising. The reservations are cleared before the handlers are
// told, so they find the tube free; the rest is for a finished tube.
void Tube::OnPourInFinish() {
    pourInCallbackSet = false;
    inAddFluid = 0;
    inAddColorId = 0;
    pendingAddCount = 0;
    willFull = false;
    if (!CheckIsFinished() || !tubeInfo) return;
    const int color = tubeInfo->ColorIds.empty() ? 0 : tubeInfo->ColorIds.front();
    if (ctx_.sendEvent) ctx_.sendEvent("CompleteBottle", 0);
    if (ctx_.onTubeFinished) ctx_.onTubeFinished(*this, color);
    // A finished tube of the rainbow colour sends a further event; colour 0, meaning empty,
    // doesn't count.
    if (ctx_.rainbowColorId && color != 0 && color == ctx_.rainbowColorId() && ctx_.sendEvent)
        ctx_.sendEvent("CollectWater", 4);
    if (ctx_.playSfx) ctx_.playSfx("Audio/Bottle_Complete");
    if (ctx_.vibrate) ctx_.vibrate(15, -1);
    if (ctx_.playEffect) {
        Node& n = GetNode();
        const Vec2 p = n.LocalPosition();
        Node* parent = n.Parent();
        // Worked out in the parent's space and then turned into world coordinates, which
        // playEffect takes. For a cup 400 high the point lies 200 - 305 = -105 from the tube's
        // position.
        const Vec2 local{p.x, p.y + CupHeight() * 0.5f - 305};
        const Vec2 world = parent ? parent->WorldMatrix().Apply(local) : local;
        if (Node* fx = ctx_.playEffect("Effect/Eff_BottleComplete", world, parent); fx && ctx_.tweens) {
            auto* burst = fx->GetComponent<Eff_BottleComplete>();
            // The effect's node may come without the component, so it is added before the colour
            // is set.
            if (!burst) burst = &fx->AddComponent<Eff_BottleComplete>(*ctx_.tweens);
            burst->Set(color);
        }
    }
    if (ctx_.use3D && goCork) PlayCorkAnimation();
}

// The cork drops in from 100 above, the tube squashes under it and springs back.
void Tube::PlayCorkAnimation() {
    if (!ctx_.tweens || !goCork) return;
    // Stored once: on a replay during the drop, the current position would be somewhere in
    // mid-air.
    if (!corkOriginalLocalPos) corkOriginalLocalPos = goCork->AnchoredPosition();
    Engine::Scene& scene = GetNode().GetScene();
    const Engine::NodeHandle self = GetNode().Handle();
    const Engine::NodeHandle cork = goCork->Handle();
    const Vec2 s = GetNode().LocalScale();
    const Vec2 squashed{s.x * 1.03f, s.y * 0.95f};
    // The squashed tube sinks by 5% of its scaled height, 20 for a height of 400 at scale 1.
    const float offset = Height() * s.y * 0.05f;
    const Vec2 pos = GetNode().AnchoredPosition();
    goCork->SetAnchoredPosition({corkOriginalLocalPos->x, corkOriginalLocalPos->y + 100});
    goCork->SetActive(true);
    auto& t = *ctx_.tweens;
    // Targeted at the cork although it moves the tube as well; HideCork kills tweens by the same
    // handle.
    auto seq = t.MakeSequence(Engine::NodeTarget(scene, cork));
    seq.AppendInterval(0.1)
        .Append(Engine::DoMove(t, scene, cork, *corkOriginalLocalPos, 0.18).SetEase(Ease::InCubic))
        .Append(Engine::DoScale(t, scene, self, squashed, 0.08))
        .Join(Engine::DoMove(t, scene, self, {pos.x, pos.y - offset}, 0.08))
        .AppendInterval(0.08)
        .Append(Engine::DoScale(t, scene, self, s, 0.15).SetEase(Ease::OutBack))
        .Join(Engine::DoMove(t, scene, self, pos, 0.15).SetEase(Ease::OutBack));
}

void Tube::HideCork() {
    if (!goCork) return;
    if (ctx_.tweens) Engine::KillNodeTweens(*ctx_.tweens, goCork->Handle());
    // A drop cut short leaves the cork in the air, so it is put back for next time.
    if (corkOriginalLocalPos) goCork->SetAnchoredPosition(*corkOriginalLocalPos);
    goCork->SetActive(false);
}

// Changes model and layers in one step, without motion. The marks aren't touched; InitFluid or
// RefreshHint updates them.
void Tube::RemoveTopFluidImmediately(int count) {
    if (!tubeInfo) return;
    tubeInfo->RemoveTopFluidColor(count);
    if (Fluid) Fluid->InitInfos(DrawnLayers(), SPLIT_COUNT, HEIGHT_FACTOR, FLUID_STEP);
}

void Tube::AddFluidImmediately(int colorId, int count, bool isBottom) {
    if (!tubeInfo) return;
    tubeInfo->AddFluidColorImmediately(colorId, count, isBottom);
    if (Fluid) Fluid->InitInfos(DrawnLayers(), SPLIT_COUNT, HEIGHT_FACTOR, FLUID_STEP);
}

// Height of the liquid's surface measured from the middle of the water mask, hence the 0.5. Three
// of four slots filled at 0.86 give 0.75 * 0.86 - 0.5 = 0.145, which is 58 in a mask 400 high.
float Tube::GetFluidSurfacePosY(bool needAdjust) const {
    if (!tubeInfo) return 0;
    const int capacity = std::max(1, tubeInfo->Capacity());
    // In an added tube only opened slots can hold liquid, but the share is still taken of the full
    // capacity.
    const int filled = (tubeInfo->IsAdd ? tubeInfo->AddCount : capacity) - GetFluidTop().EmptyNum;
    const float f = static_cast<float>(filled) / static_cast<float>(capacity);
    // The adjusted form aims about a layer lower: (0.75 - 0.215) * 0.86 - 0.5 = -0.04, or -16 in
    // the same mask. An almost empty tube uses at least 0.02, so the surface stays just above the
    // bottom.
    float v;
    if (!needAdjust || f < 0.02f)
        v = std::max(f, 0.02f) * HEIGHT_FACTOR - 0.5f;
    else
        v = (f - HEIGHT_FACTOR / static_cast<float>(capacity)) * HEIGHT_FACTOR - 0.5f;
    const Node* parent = Fluid ? Fluid->GetNode().Parent() : nullptr;
    return v * (parent ? parent->Size().y : 0.0f);
}

// Passes the tube's rotation on to the fluid. It is polled because the tweens turn the node
// without telling this class.
void Tube::Update(float /*dt*/) {
    if (!Fluid) return;
    const float rotation = GetNode().Rotation();
    const float stored = Fluid->TubeSkewAngle();
    // The tolerance grows with the angle, about 0.00009 at 90 degrees. The tiny lower bound keeps
    // it above zero, otherwise two angles of 0 would count as a change each frame.
    const float tolerance = std::max(1e-6f * std::max(std::fabs(rotation), std::fabs(stored)),
                                     8 * std::numeric_limits<float>::min());
    if (std::fabs(rotation - stored) >= tolerance) Fluid->SetTubeSkewAngle(rotation);
}

}  // namespace Tovalen::Game
