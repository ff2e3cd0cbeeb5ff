/*
 * Runs the board of one level: it builds a view for each tube model, turns taps into pours,
 * records and undoes them, and watches for a win or a dead end. Init and RestartGame build the
 * board; a tap then passes through OnClickTube and GetSelectTube to StartPour or StartPourBottom,
 * whose callbacks start the stream, log the move and bring the tube home. The methods share the
 * tube list, the selection and ctx_, which carries the rules and hooks handed to the tubes. The
 * views point into the level's live models, so they must be dropped or detached before those
 * models go.
 */
#include "Game/GameManager.h"

#include <algorithm>
#include <cmath>

#include "Audio/AudioClipPath.h"
#include "Audio/AudioManager.h"
#include "Client/Client.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Client/SavedValue.h"
#include "Client/Table/SpecialLevelPosData.h"
#include "Effect/EffectManager.h"
#include "Game/FluidDraw.h"
#include "Game/FluidFlow.h"
#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Engine/Scene/Image.h"
#include "Tovalen/Engine/Scene/Node.h"
#include "Tovalen/Engine/Scene/NodeTweens.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/Tween/TweenManager.h"
#include "UI/Components/Component_Block.h"
#include "UI/Components/Component_Guide.h"
#include "Util/KitLocal.h"

namespace Tovalen::Game {

using Engine::Ease;
using Engine::Node;
using Engine::Vec2;
using GameClient::Client;
using GameClient::EventEnum;
using GameClient::TubeInfo;

namespace {

// Null while no client exists, so callers test the result before using it.
GameClient::ModGame* Game() { return Client::Inst ? Client::Inst->Game : nullptr; }

}  // namespace

// Reuses the component if the node already has one, so repeated calls do not stack a second.
IMonoBehavior& IMonoBehavior::Get(Node& node) {
    if (auto* b = node.GetComponent<IMonoBehavior>()) return *b;
    return node.AddComponent<IMonoBehavior>();
}

// Reuses the named child nodes if the scene already has them and creates Main and Content if not.
// The other named children are optional and stay null when absent. No tubes are built here; that
// waits for Init.
GameManager::GameManager(Node& node, GameManagerDef def)
    : Component(node), def_(std::move(def)), scene_(node.GetScene()) {
    transMain = node.Find("Main");
    if (!transMain) transMain = &scene_.CreateNode("Main", &node);
    transMain->SetSize({0, 0});
    layoutManager = transMain->GetComponent<BottleLayoutManager>();
    if (!layoutManager) layoutManager = &transMain->AddComponent<BottleLayoutManager>();
    // A special level's cup positions, from the layout table.
    layoutManager->layoutPositions = [](int layout) {
        std::vector<std::string> pos;
        if (auto& tables = GameClient::Links().Tables)
            if (auto row = tables->Get<GameClient::SpecialLevelPosData>(layout)) pos = row->Pos;
        return pos;
    };
    tsmContent = node.Find("Content");
    if (!tsmContent) tsmContent = &scene_.CreateNode("Content", &node);
    tsmContent->SetSize({0, 0});
    // The pour streams are drawn in board units, over the fitted tubes.
    layoutManager->onFit = [this](Node& fitted) {
        tsmContent->SetAnchors(fitted.AnchorMin(), fitted.AnchorMax());
        tsmContent->SetLocalScale(fitted.LocalScale());
        tsmContent->SetAnchoredPosition(fitted.AnchoredPosition());
    };
    traAddBottle = node.Find("AddBottle");
    if (Node* progress = node.Find("HintProgress")) imgHintProgress = progress->GetComponent<Engine::Image>();

    Node& blockNode = scene_.CreateNode("Block", &node);
    block = &blockNode.AddComponent<GameUI::Component_Block>(def_.tweens);
    // Without assets there is no guide and no fluid drawing routine, so later code tests `guide`
    // before using it.
    if (def_.assets) {
        if (Node* g = def_.assets->Instantiate(GameUI::Component_Guide::kAssetPath, scene_, &node)) {
            guide = &g->AddComponent<GameUI::Component_Guide>(def_.tweens);
            guide->Hide();
        }
        def_.assets->RegisterMaterialRoutine(kFluidRoutine, DrawFluidMaterial);
        // The hidden-layer burst template for an own burst hook; the effects
        // manager loads the same layout itself.
        if (def_.boomHide) {
            hideBurstAsset = def_.assets->Instantiate("Prefab/Hide", scene_, &node);
            if (hideBurstAsset) hideBurstAsset->SetActive(false);
        }
    }
    FillContext();

    // These links capture this object, so the destructor has to clear them.
    auto& links = GameClient::Links();
    links.SceneRestartGame = [this] { RestartGame(); };
    links.SceneIsOver = [this] { return IsOver; };
    links.SceneCurtainsOpened = [this] { RefreshCurtains(); };
    // The listener is identified by this object and its name. The destructor removes it with the
    // same pair, so a renamed listener must be renamed in both places.
    if (Client::Inst && Client::Inst->Event) {
        // The added tube redraws its open part when a slot opens and when the
        // owned AddBottle count may have changed.
        for (EventEnum kind : {EventEnum::OnAddBottle, EventEnum::ShopRefresh})
            Client::Inst->Event->AddEvent(kind, GameClient::Listener::Of(this, "GameManager.OnAddBottle",
                                                                       [this](EventEnum, const GameClient::EventArgs&) {
                                                                           OnAddBottle();
                                                                       }));
    }
    if (Client::Inst && Client::Inst->Event)
        Client::Inst->Event->AddEvent(EventEnum::ChangeTheme,
                                      GameClient::Listener::Of(this, "GameManager.OnChangeTheme",
                                                               [this](EventEnum, const GameClient::EventArgs& args) {
                                                                   // An event without an integer argument leaves the
                                                                   // type at 0, which OnChangeTheme ignores.
                                                                   int type = 0;
                                                                   if (!args.empty())
                                                                       if (auto* v = std::get_if<int32_t>(&args[0]))
                                                                           type = *v;
                                                                   OnChangeTheme(type);
                                                               }));
}

// Takes back everything that could still call into this object: the event listeners, the scene
// links and the two stored tweens, whose callbacks use `this`.
GameManager::~GameManager() {
    if (Client::Inst && Client::Inst->Event) {
        Client::Inst->Event->RemoveEvent(EventEnum::ChangeTheme,
                                         GameClient::Listener::Of(this, "GameManager.OnChangeTheme", {}));
        for (EventEnum kind : {EventEnum::OnAddBottle, EventEnum::ShopRefresh})
            Client::Inst->Event->RemoveEvent(kind, GameClient::Listener::Of(this, "GameManager.OnAddBottle", {}));
    }
    auto& links = GameClient::Links();
    links.SceneRestartGame = nullptr;
    links.SceneIsOver = nullptr;
    links.SceneCurtainsOpened = nullptr;
    hintTween.Kill();
    noAvailableMovesTween.Kill();
}

Engine::TweenTarget GameManager::Self() const { return Engine::NodeTarget(scene_, GetNode().Handle()); }

// Runs in the constructor, at each Init and on a recolouring theme change. The theme and the wave
// number are captured by value, so a new theme takes effect only after another call.
void GameManager::FillContext() {
    ctx_.scene = &scene_;
    ctx_.assets = def_.assets;
    ctx_.tweens = def_.tweens;
    ctx_.gameTime = def_.gameTime;
    // Unset: the player's settings (the colour-symbols switch, vibration).
    ctx_.colorSymbols = def_.colorSymbols ? def_.colorSymbols : [] {
        const auto* client = GameClient::Client::Inst;
        return client && client->Config && client->Config->IsColorSymbolsOn();
    };
    ctx_.vibrate = [](int duration, int amplitude) {
        auto* client = GameClient::Client::Inst;
        if (client && client->Player) client->Player->Vibration(duration, amplitude);
    };
    auto* game = Game();
    const int theme = def_.currentBallTheme ? def_.currentBallTheme() : 7001;
    int paletteSize = 12;
    int wave = 1;
    if (game) {
        // A theme without palette data keeps the defaults of 12 colours and wave 1.
        if (auto it = game->BottleColorDatas.find(theme); it != game->BottleColorDatas.end()) {
            paletteSize = static_cast<int>(it->second.Colors.size());
            wave = it->second.Wave;
        }
    }
    // One past the palette's size: 12 colours give the id 13.
    ctx_.hiddenColorId = paletteSize + 1;
    ctx_.colorOf = [theme](int id) {
        auto* g = Game();
        return g ? g->GetColor(theme, id) : Engine::Color{1, 1, 1, 1};
    };
    ctx_.rules.colorOf = ctx_.colorOf;
    // The rules carry their own copy of the hint flag; code that changes isUseHint must change
    // both.
    ctx_.rules.isUseHint = isUseHint;
    ctx_.rainbowColorId = [] { return Game() ? Game()->Rainbow : 0; };
    ctx_.waveNumber = [wave] { return wave; };
    ctx_.use3D = game && game->UseAuto3DThemeForCurrentLevel();
    ctx_.isPet = game && game->IsPet;
    ctx_.level = Level();
    ctx_.playSfx = [this](const std::string& clip) { PlaySfx(clip); };
    ctx_.playVoice = [this](const std::string& clip) { PlayVoice(clip); };
    ctx_.spendMove = [] {
        // Game() is non-null only when the client exists, so Client::Inst needs no test of its own
        // here.
        if (auto* g = Game()) {
            --g->CurrentOperationNumber;
            if (Client::Inst->Event) Client::Inst->Event->SendEvent(EventEnum::RefreshSlider);
        }
    };
    ctx_.sendEvent = [this](const std::string& event, int arg) { SendEvent(event, arg); };
    // No client, no bag or no such item all count as owning none.
    ctx_.ownedAddBottle = [] {
        if (!Client::Inst || !Client::Inst->Bag) return 0;
        auto* item = Client::Inst->Bag->GetItem(GameClient::ItemEnum::AddBottle);
        return item ? static_cast<int>(item->Amount()) : 0;
    };
    ctx_.addBottle = [this](TubeInfo& tube) {
        if (auto* g = Game()) g->AddBottle(tube);
        if (!Client::Inst || !Client::Inst->Event) OnAddBottle();  // no bus to tell us
    };
    if (def_.playEffect) {
        ctx_.playEffect = def_.playEffect;
    } else {
        // Returns null when there is no effects manager.
        ctx_.playEffect = [](const std::string& path, Vec2 world, Node* parent) -> Node* {
            auto* effects = Effect::EffectManager::Instance();
            return effects ? effects->PlayEffect(path, world, parent) : nullptr;
        };
    }
    if (def_.boomHide) {
        ctx_.boomHide = [this](Node* mark, std::function<void()> done) {
            def_.boomHide(mark, hideBurstAsset, std::move(done));
        };
    } else {
        // Without an effects manager `done` still runs at once, so whatever waits for the burst is
        // not left hanging.
        ctx_.boomHide = [](Node* mark, std::function<void()> done) {
            if (auto* effects = Effect::EffectManager::Instance())
                effects->BoomHide(Effect::EffectManager::Hide, *mark, std::move(done));
            else if (done)
                done();
        };
    }
    ctx_.onTubeFinished = [this](Tube& tube, int colorId) { OnTubeFinished(tube, colorId); };
    ctx_.refreshFaucet = [this](bool show) { RefreshFaucet(show); };
    ctx_.setAddBottleButton = [this](bool show) {
        if (traAddBottle) traAddBottle->SetActive(show);
    };
}

// Returns 0 without a client, which matches neither of the guided levels 1 and 2.
int GameManager::Level() const {
    return Client::Inst && Client::Inst->Level ? Client::Inst->Level->NowLevel : 0;
}

// Points at the real list, not a copy, since the views keep referring to its elements. The pet
// mode may supply its own list through a hook; the result can be null.
std::vector<TubeInfo>* GameManager::LiveList() const {
    auto* game = Game();
    if (!game) return nullptr;
    if (game->IsPet && def_.petTubes) return def_.petTubes();
    return &game->TubeInfos;
}

// A hook from the definition replaces the audio manager entirely; with neither, the sound is
// skipped.
void GameManager::PlaySfx(const std::string& clip) {
    if (def_.playSfx) return def_.playSfx(clip);
    if (auto* audio = Audio::AudioManager::Instance()) audio->SfxPlayer.Play(clip);
}

void GameManager::PlayVoice(const std::string& clip) {
    if (def_.playVoice) return def_.playVoice(clip);
    if (auto* audio = Audio::AudioManager::Instance()) audio->VoicePlayer.Play(clip);
}

// Translates the tubes' event names to bus events. Only these two names are known, and others are
// dropped silently.
void GameManager::SendEvent(const std::string& event, int arg) {
    if (!Client::Inst || !Client::Inst->Event) return;
    auto* bus = Client::Inst->Event;
    if (event == "CompleteBottle") bus->SendEvent(EventEnum::CompleteBottle);
    else if (event == "CollectWater") bus->SendEvent(EventEnum::CollectWater, {static_cast<int32_t>(arg)});
}

void GameManager::SendGameMessage(const std::string& message, bool arg) {
    auto& links = GameClient::Links();
    if (links.SendWindowMessage) links.SendWindowMessage(GameClient::GameWindowId::Game, message, arg);
}

// --- building -----------------------------------------------------------------

void GameManager::ClearTubeViews() {
    // The views point into the level's tube models, which a new deal
    // replaces: they go before anything reads them.
    selected = nullptr;
    tubes.clear();
    const auto children = transMain->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        // Tweens go first, so none is left running on a node that is about to be destroyed.
        if (def_.tweens) Engine::KillNodeTweens(*def_.tweens, (*it)->Handle());
        (*it)->Destroy();
    }
    // The streams are destroyed directly, not through FluidFlow::Clear, whose callback would erase
    // from `flows` during this loop. A stream that has already ended resolves to null.
    for (auto handle : flows)
        if (Node* f = scene_.Resolve(handle)) f->Destroy();
    flows.clear();
}

void GameManager::Init() {
    // A board built again over an earlier deal: its views go first.
    if (!tubes.empty() || !flows.empty()) ClearTubeViews();
    // The order matters: state left from the last board is reset and the context refilled before
    // UpdateTubesArr hands ctx_ to the new tubes.
    selected = nullptr;
    IsOver = false;
    MaxColorCount = 0;
    ResetHintState();
    ResetFaucetState();
    CancelNoAvailableMovesCheck();
    FillContext();
    const int level = Level();
    if ((level == 1 || level == 2) && traAddBottle) traAddBottle->SetActive(false);
    auto* list = LiveList();
    // With no tubes dealt the board stays empty, and neither the guide nor the win check runs.
    if (!list || list->empty()) return;
    UpdateTubesArr();
    if (guide && !tubes.empty()) {
        // Level 1 points at the first tube; level 2 shows the same-colour rule at the board's
        // middle node; other levels hide the guide.
        if (level == 1) {
            guide->Show(tubes[0]->GetNode().WorldPosition(), "", true);
        } else if (level == 2) {
            guide->Show(transMain->WorldPosition(), GameClient::KitLocal("Only liquids of the same color can be poured together"),
                        false);
        } else {
            guide->Hide();
        }
    }
    // Also catches a board that is already solved when it is built.
    CheckWin();
}

// Bottle 3 without the 3D theme gives the key "Cup_3" and the path "Prefab/Cup/Cup_3". The 3D path
// is used only if its layout loads, and the cache saves repeating that test for each tube.
std::string GameManager::OrdinaryTubeAsset() {
    auto* game = Game();
    const bool use3D = game && game->UseAuto3DThemeForCurrentLevel();
    const int bottle = def_.currentBottle ? def_.currentBottle() : 1;
    const std::string folder = use3D ? "Cup3D" : "Cup";
    const int number = use3D ? 1 : bottle;
    const std::string key = folder + "_" + std::to_string(number);
    if (auto it = cacheTubeAssetMap.find(key); it != cacheTubeAssetMap.end()) return it->second;
    std::string path = "Prefab/" + folder + "/Cup_" + std::to_string(number);
    if (use3D && (!def_.assets || !def_.assets->LoadJson(path))) path = "Prefab/Cup/Cup_" + std::to_string(bottle);
    cacheTubeAssetMap[key] = path;
    return path;
}

void GameManager::UpdateTubesArr() {
    tubes.clear();
    auto* list = LiveList();
    auto* game = Game();
    if (!list || !def_.assets) return;
    // A first pass over the list, because the rules need the largest capacity before any tube is
    // created: capacities 4, 4 and 2 give 4.
    MaxColorCount = 0;
    for (const auto& info : *list) MaxColorCount = std::max(MaxColorCount, info.Capacity());
    ctx_.rules.MaxColorCount = MaxColorCount;
    for (size_t i = 0; i < list->size(); ++i) {
        // A reference into the live list, which the view goes on using. The list must not
        // reallocate while the views exist.
        TubeInfo& info = (*list)[i];
        std::string path;
        if (game && game->IsPet) path = "Prefab/PetCup/Cup_1";
        else if (game && game->IsSpecial) path = "Prefab/SpecialCup/Cup_" + std::to_string(info.Capacity());
        else path = OrdinaryTubeAsset();
        Node* node = def_.assets->Instantiate(path, scene_, transMain);
        // A missing skin falls back to the first ordinary cup.
        if (!node && path != "Prefab/Cup/Cup_1") node = def_.assets->Instantiate("Prefab/Cup/Cup_1", scene_, transMain);
        if (!node) {
            Client::LogError("[GameManager] no tube asset loads for " + path);
            // A bare node still gets a Tube, so positions in `tubes` keep matching the model list.
            // The move log and undo depend on these indices.
            node = &scene_.CreateNode("", transMain);
        }
        node->SetName(std::to_string(i));
        auto& tube = node->AddComponent<Tube>(ctx_);
        tube.SetTubeInfo(info, [this](Tube& t) { OnClickTube(t); });
        tubes.push_back(&tube);
    }
    const bool special = game && game->IsSpecial;
    int layout = 0;
    if (special) {
        // Layout stays 0 when the link is unset or has no row.
        if (auto row = GameClient::Links().SpecialLevelRow ? GameClient::Links().SpecialLevelRow() : std::nullopt)
            layout = row->Layout;
    }
    // Called once all tubes exist, so the layout can place the whole set.
    layoutManager->ApplyLayout(special, layout, game && game->IsPet);
    // The button belongs under an added tube at the end of the list: with its origin at y = 0 and
    // a height of 200 it sits at y = -125.
    if (traAddBottle && !tubes.empty() && tubes.back()->tubeInfo->IsAdd) {
        const Tube& last = *tubes.back();
        traAddBottle->SetAnchoredPosition(
            {last.OriginPos.x, last.OriginPos.y - (last.CupHeight() * 0.5f + 25)});
    }
}

// Rebuilds the views over whatever the live list holds now; it deals nothing itself. The old views
// go first because ResetFaucetState walks the tubes and reads their models, which may already have
// been replaced.
void GameManager::RestartGame() {
    ClearTubeViews();
    ResetHintState();
    ResetFaucetState();
    CancelNoAvailableMovesCheck();
    Init();
    SendGameMessage("RefreshUI", true);
}

// --- taps and selection -----------------------------------------------------------

void GameManager::OnClickTube(Tube& tube) {
    // A tube that is curtained, finished or fully reserved by pours under way ignores taps, both
    // as source and as target.
    if (IsOver || !tube.tubeInfo || tube.tubeInfo->IsCurtainLocked() || tube.CheckIsFinished() || tube.willFull)
        return;
    // In the first level the guide moves on to the tube that was not tapped.
    if (Level() == 1 && guide && tubes.size() >= 2) {
        Tube* other = &tube == tubes[0] ? tubes[1] : tubes[0];
        guide->Show(other->GetNode().WorldPosition(), GameClient::KitLocal("Tap to pour water"), true);
    }
    // The tap sound follows whether or not the tap leads to a pour.
    GetSelectTube(tube);
    PlaySfx(std::string(Audio::AudioClipPath::Bottle_Tap));
}

// With nothing selected, the tap selects this tube. Tapping the selected tube again puts it down.
// Tapping another one pours into it if the rules allow, and otherwise only puts the first one
// down.
void GameManager::GetSelectTube(Tube& tube) {
    const bool level2 = Level() == 2;
    if (!selected) {
        // A tube that is still receiving liquid cannot become a source, though it can still be
        // chosen as a target.
        if (tube.inAddFluid > 0) return;
        selected = &tube;
        DoSelect(tube, true);
        RefreshFaucet(true);
        if (level2) RefreshCanPour(true);
        return;
    }
    if (selected == &tube && tube.inAddFluid <= 0) {
        DoSelect(tube, false);
        selected = nullptr;
        RefreshFaucet(true);
        if (level2) RefreshCanPour(true);
        return;
    }
    Tube& source = *selected;
    if (isUseFaucet) {
        if (&source != &tube && GameClient::CheckPourBottom(*source.tubeInfo, *tube.tubeInfo, ctx_.rules)) {
            Tube* src = &source;
            Tube* dst = &tube;
            // The pour starts only when the item reports success, which may come later, so the
            // callback keeps pointers to both tubes. Faucet mode ends below without waiting for
            // the answer.
            auto start = [this, src, dst](bool ok) {
                if (ok) StartPourBottom(*src, *dst);
            };
            if (def_.useItem) {
                def_.useItem(static_cast<int>(GameClient::ItemEnum::Faucet), start);
            } else if (GameClient::BagItemInfo* item = Client::Inst && Client::Inst->Bag
                                                           ? Client::Inst->Bag->GetItem(GameClient::ItemEnum::Faucet)
                                                           : nullptr) {
                item->Use(1, start);
            } else {
                Client::LogError("[GameManager] no Faucet item in the bag");
            }
            isUseFaucet = false;
            RefreshFaucet(false);
            SendGameMessage("RefreshUI", false);
        } else {
            // An unsuitable target drops the selection but leaves Faucet mode on, so the player
            // can choose again.
            DoSelect(source, false);
            selected = nullptr;
        }
        return;
    }
    if (&source != &tube && CheckCanPour(source, tube)) {
        // StartPour clears the selection itself, so there is no reset here as in the other branch.
        StartPour(source, tube);
        if (Level() == 1 && guide) guide->Hide();
        if (level2) RefreshCanPour(false);
    } else {
        // The tapped tube does not become the new selection; that takes another tap.
        DoSelect(source, false);
        selected = nullptr;
    }
}

// An idle target is judged by the game's pour rule. A target already being filled accepts a
// further pour only of the colour on its way, and only while room is left beyond what is reserved:
// with 3 empty places, 2 pending passes and 3 pending does not.
bool GameManager::CheckCanPour(const Tube& source, const Tube& target) const {
    if (!source.tubeInfo || !target.tubeInfo) return false;
    if (source.tubeInfo->IsCurtainLocked() || target.tubeInfo->IsCurtainLocked() || source.CheckIsEmpty())
        return false;
    if (target.inAddFluid <= 0) return GameClient::CheckPour(*source.tubeInfo, *target.tubeInfo, ctx_.rules);
    const auto s = source.GetFluidTop();
    const auto d = target.GetFluidTop();
    return s.TopColorId == target.inAddColorId && target.pendingAddCount < d.EmptyNum &&
           (d.TopColorId == 0 || d.TopColorId == s.TopColorId);
}

void GameManager::SortAbove(Tube& tube) { tube.GetNode().SetAsLastSibling(); }
void GameManager::SortBelow(Tube& tube) { tube.GetNode().SetAsFirstSibling(); }

void GameManager::DoSelect(Tube& tube, bool isSelected) {
    // An earlier move is stopped first, or two tweens would pull the tube to different places.
    tube.KillMoves();
    if (def_.tweens) {
        const Vec2 pos = tube.GetNode().AnchoredPosition();
        // The height is measured from OriginPos and not from the current position, so quick
        // repeated taps cannot add up to a growing lift.
        const float y = tube.OriginPos.y + (isSelected ? tube.CupHeight() * BottleLayoutManager::kLiftShare : 0.0f);
        Engine::DoMove(*def_.tweens, scene_, tube.GetNode().Handle(), {pos.x, y}, 0.2);
    }
    tube.PlaySurfaceWobble(isSelected ? 0.65f : 0.5f);
    if (isSelected) SortAbove(tube);
    else SortBelow(tube);
}

// --- pours ---------------------------------------------------------------------------

void GameManager::Reserve(Tube& target, int colorId, int num) {
    // Books places before the liquid arrives, so overlapping pours cannot claim the same ones.
    // With 3 empty, a pour of 2 leaves 2 pending; a second pour of 2 gets only the last place,
    // pending reaches 3 and willFull shuts out further taps.
    const int e = target.GetFluidTop().EmptyNum;
    target.inAddFluid = 1;
    target.inAddColorId = colorId;
    const int add = std::min(std::max(0, e - target.pendingAddCount), num);
    target.pendingAddCount += add;
    if (target.pendingAddCount >= e) target.willFull = true;
}

// Returns null when the stream cannot be built or animated. The pours then go on without a stream
// and deliver the liquid at once.
Node* GameManager::CreateFlow() {
    if (!def_.assets) return nullptr;
    Node* root = def_.assets->Instantiate("Prefab/Lines", scene_, tsmContent);
    if (!root || root->ChildCount() == 0 || !def_.tweens) {
        // An unusable root must not stay behind in the scene.
        if (root) root->Destroy();
        return nullptr;
    }
    root->SetAsFirstSibling();
    Node* line = root->Child(0);
    auto& flow = line->AddComponent<FluidFlow>(*def_.tweens);
    flow.onClear = [this](Node& r) {
        const auto handle = r.Handle();
        flows.erase(std::remove(flows.begin(), flows.end(), handle), flows.end());
    };
    // Streams are kept as handles, since each one destroys itself when its tail ends.
    flows.push_back(root->Handle());
    return root;
}

// Looks the stream up again at each use, because it may have been destroyed between the start and
// end of a pour.
FluidFlow* GameManager::FlowOf(Engine::NodeHandle handle) const {
    Node* root = scene_.Resolve(handle);
    if (!root || root->ChildCount() == 0) return nullptr;
    return root->Child(0)->GetComponent<FluidFlow>();
}

// The tilted source lies on the side it comes from, up to its length beside
// the target's mouth; by a screen edge it tips over the other way instead.
void GameManager::PourInsideScreen(const Tube& source, const Tube& target, bool& isRight) const {
    // The source's length on screen: its height through the board's fit.
    const Node* parent = source.GetNode().Parent();
    // Transforms a direction, so the board's scale counts but its offset does not.
    const Vec2 up = parent ? parent->WorldMatrix().ApplyVector({0, source.Height()}) : Vec2{0, source.Height()};
    const float length = std::hypot(up.x, up.y);
    const float mouth = target.GetNode().WorldPosition().x;
    const float width = scene_.CanvasSize().x;
    // With the mouth at x = 100, a length of 200 and a width of 750, a source on the left would
    // reach -100, so it goes to the right, where it ends at 300. If neither side fits, the first
    // choice stands.
    if (isRight && mouth - length < 0 && mouth + length <= width) isRight = false;
    else if (!isRight && mouth + length > width && mouth - length >= 0) isRight = true;
}

// Reserves room at once and moves the source over the target. The model changes only in onStart,
// the liquid joins the target when the stream arrives, and onEnd brings the source home.
void GameManager::StartPour(Tube& source, Tube& target) {
    CancelNoAvailableMovesCheck();
    SortBelow(target);
    SortAbove(source);
    const auto s = source.GetFluidTop();
    // A target to the right means that the source comes from the left and lies on that side.
    bool isRight = target.GetNode().AnchoredPosition().x > source.GetNode().AnchoredPosition().x;
    PourInsideScreen(source, target, isRight);
    source.SetPourPivot(isRight, source);
    Node* flowRoot = CreateFlow();
    const Engine::NodeHandle flow = flowRoot ? flowRoot->Handle() : Engine::NodeHandle{};
    // Released now and not at the end, so the player can pick another tube while this one pours.
    selected = nullptr;
    const int pendingBefore = target.pendingAddCount;
    Reserve(target, s.TopColorId, s.TopColorNum);
    // The places this pour actually got, which may be fewer than the layers it offered.
    source.pourReserve = target.pendingAddCount - pendingBefore;

    const Vec2 tp = target.GetNode().AnchoredPosition();
    // 60 units above the target's rim: a tube 200 high centred at y = 0 gives 160.
    const Vec2 dstPt{tp.x, tp.y + target.Height() * 0.5f + 60};
    Tube* src = &source;
    Tube* dst = &target;

    // The top layer's data is captured by value, because the source's own top changes as soon as
    // the pour is applied.
    auto onStart = [this, src, dst, s, flow] {
        // The stream leaves from the pouring lip, which is the tube's pivot now.
        const Vec2 neck = src->GetNode().AnchoredPosition();
        const float toY = dst->GetFluidSurfacePosY(false);
        FluidFlow* stream = FlowOf(flow);
        if (stream) stream->SetColor(s.Color);
        // The amount is limited by the target's room, the source's run and this pour's own
        // reservation, so a second stream into the same tube cannot take its places.
        int n = std::min(dst->GetFluidTop().EmptyNum, s.TopColorNum);
        if (src->pourReserve >= 0) n = std::min(n, src->pourReserve);
        // Must be read before the pour is applied, which can reveal hidden layers; undo needs the
        // earlier count.
        const int hidden = src->tubeInfo->hideCount;
        src->tubeInfo->PourTopFluidColor(s.TopColorId, n);
        AddAction(*src, *dst, s.TopColorId, n, false, hidden);
        dst->StartAddFluid(*src, s.TopColorId, n);
        const int colorId = s.TopColorId;
        // The second half of the transfer, run when the head of the stream reaches the surface.
        // The win check belongs here because the target is complete only now.
        auto arrive = [this, dst, colorId, n] {
            dst->StartAddFluidInfo(colorId, n);
            CheckWin();
        };
        if (stream) stream->PlayFluidFlowAni(neck, {neck.x, toY}, 0.2f, false, dst->tubeInfo->Capacity(), arrive);
        else arrive();
        if (std::min(s.TopColorNum, dst->GetFluidTop().EmptyNum) == 1) {
            const auto& shorts = Audio::AudioClipPath::Water_Short;
            // Picks 0 or 1; the modulo keeps the index inside the list of clips.
            const int pick = Client::Inst ? static_cast<int>(Client::Inst->GetApp().GetRandom().IntExclusive(0, 2)) : 0;
            PlayVoice(std::string(shorts[static_cast<size_t>(pick) % shorts.size()]));
        } else {
            PlayVoice(std::string(Audio::AudioClipPath::Water_Long2));
        }
    };
    auto onEnd = [this, src, flow] {
        if (FluidFlow* stream = FlowOf(flow)) {
            FluidFlow* s2 = stream;
            // The tail shrinks to nothing and then removes the stream. It ignores the two points
            // and the split, so empty values will do.
            stream->PlayFluidFlowAni({}, {}, 0.2f, true, 0, [s2] { s2->Clear(); });
        }
        // The pivot was moved to the pouring lip; it returns to the middle before the tube travels
        // to OriginPos.
        src->SetPivot(0.5f, 0.5f);
        // A negative value means that no reservation is held, which onStart tests for.
        src->pourReserve = -1;
        if (!def_.tweens) return;
        // A pause of 0.1 seconds, then 0.4 seconds in which the tube moves and straightens
        // together.
        auto seq = def_.tweens->MakeSequence(Engine::NodeTarget(scene_, src->GetNode().Handle()));
        seq.AppendInterval(0.1)
            .Append(Engine::DoMove(*def_.tweens, scene_, src->GetNode().Handle(), src->OriginPos, 0.4)
                        .SetEase(Ease::OutSine))
            .Join(Engine::DoRotate(*def_.tweens, scene_, src->GetNode().Handle(), 0, 0.4).SetEase(Ease::OutSine))
            .AppendCallback([this, src] {
                // The tube is home: its layers are rebuilt from the model before the search for
                // remaining moves begins.
                src->PlaySurfaceWobble(0.55f);
                if (src->inFaucetPouring) {
                    src->inFaucetPouring = false;
                    RefreshFaucet(false);
                }
                src->PlayFadeHideAnim(false);
                src->InitFluid();
                SortBelow(*src);
                CheckNoAvailableMoves();
            });
        src->seqPourFluid = seq;
    };
    source.MoveToPour(target, dstPt, isRight, onStart, onEnd);
}

// The Faucet's version of StartPour: the source stays upright above the target and drains from its
// bottom, so there is no side to choose and no pivot to move.
void GameManager::StartPourBottom(Tube& source, Tube& target) {
    CancelNoAvailableMovesCheck();
    SortBelow(target);
    SortAbove(source);
    Node* flowRoot = CreateFlow();
    const Engine::NodeHandle flow = flowRoot ? flowRoot->Handle() : Engine::NodeHandle{};
    selected = nullptr;
    const auto b = source.GetFluidBottom();
    // The room is read before Reserve and before the source moves; onStart works from this value.
    const int e = target.GetFluidTop().EmptyNum;
    // Read now: the model (and its reveal) changes before the stream starts.
    const int hidden = source.tubeInfo->hideCount;
    const float surface = target.GetFluidSurfacePosY(false);
    Reserve(target, b.BottomColorId, b.BottomColorNum);
    const Vec2 tp = target.GetNode().AnchoredPosition();
    // Two tubes 200 high have their centres 260 apart, which leaves a gap of 60 between them.
    Vec2 dstPt{tp.x, tp.y + source.Height() * 0.5f + 60 + target.Height() * 0.5f};
    // Held upright over a top-row tube, the source stays under the screen's
    // top edge, coming down to the target's rim at most.
    if (const Node* parent = source.GetNode().Parent()) {
        const Engine::Affine m = parent->WorldMatrix();
        // Guards the division by the vertical scale below.
        if (m.d > 0) {
            // The screen's top edge in the board's units, less half the tube: a canvas height of
            // 1334, an offset of 667, a scale of 1 and a height of 200 give 567.
            const float top = (scene_.CanvasSize().y - m.ty) / m.d - source.Height() * 0.5f;
            dstPt.y = std::max(std::min(dstPt.y, top), tp.y + (source.Height() + target.Height()) * 0.5f);
        }
    }
    Tube* src = &source;
    Tube* dst = &target;
    auto onStart = [this, src, dst, b, e, surface, flow, hidden] {
        FluidFlow* stream = FlowOf(flow);
        if (stream) stream->SetColor(b.Color);
        const int n = std::min(e, b.BottomColorNum);
        AddAction(*src, *dst, b.BottomColorId, n, true, hidden);
        const Vec2 p = src->GetNode().AnchoredPosition();
        // The stream leaves from the middle of the tube's lower edge.
        const Vec2 from{p.x, p.y - src->Height() * 0.5f};
        const int colorId = b.BottomColorId;
        auto arrive = [this, dst, colorId, n] {
            dst->StartAddFluidInfo(colorId, n);
            CheckWin();
        };
        if (stream) stream->PlayFluidFlowAni(from, {from.x, surface}, 0.2f, false, dst->tubeInfo->Capacity(), arrive);
        else arrive();
        if (std::min(b.BottomColorNum, dst->GetFluidBottom().EmptyNum) == 1)
            PlayVoice(std::string(Audio::AudioClipPath::Water_Short[0]));
        else
            PlayVoice(std::string(Audio::AudioClipPath::Water_Long2));
    };
    auto onEnd = [this, src, flow] {
        if (FluidFlow* stream = FlowOf(flow)) {
            FluidFlow* s2 = stream;
            stream->PlayFluidFlowAni({}, {}, 0.2f, true, 0, [s2] { s2->Clear(); });
        }
        if (!def_.tweens) return;
        auto seq = def_.tweens->MakeSequence(Engine::NodeTarget(scene_, src->GetNode().Handle()));
        seq.AppendInterval(0.1)
            .Append(Engine::DoMove(*def_.tweens, scene_, src->GetNode().Handle(), src->OriginPos, 0.4)
                        .SetEase(Ease::OutSine))
            .AppendCallback([this, src] {
                src->PlaySurfaceWobble(0.55f);
                // The Faucet picture stays on this tube until it is home; the refresh after this
                // line can then hide it.
                src->inFaucetPouring = false;
                RefreshFaucet(false);
                src->PlayFadeHideAnim(false);
                src->InitFluid();
                SortBelow(*src);
                CheckNoAvailableMoves();
            });
        src->seqPourFluid = seq;
    };
    source.MoveToPourBottom(target, dstPt, onStart, onEnd);
}

void GameManager::AddAction(Tube& from, Tube& to, int colorId, int num, bool isBottom, int hideCount) {
    GameClient::GameAction action;
    // Tubes are logged by index, not pointer, so an entry does not depend on a view's address. A
    // tube not in the list gets the index past the end, which CanUndo refuses.
    action.From = static_cast<int>(std::find(tubes.begin(), tubes.end(), &from) - tubes.begin());
    action.To = static_cast<int>(std::find(tubes.begin(), tubes.end(), &to) - tubes.begin());
    action.ColorId = colorId;
    action.Num = num;
    action.IsBottom = isBottom;
    action.HideCount = hideCount;
    auto* game = Game();
    // In pet mode the hook comes first, then the pet log; the module's own log is the last resort.
    if (game && game->IsPet && def_.petAddAction) {
        def_.petAddAction(action);
    } else if (game && game->IsPet && def_.petActions) {
        if (auto* log = def_.petActions()) log->push_back(action);
    } else if (game) {
        game->AddAction(action);
    }
    SendGameMessage("AddAction", false);
}

// --- undo --------------------------------------------------------------------------

bool GameManager::CanUndo() const {
    if (IsOver) return false;
    auto* game = Game();
    if (!game) return false;
    // In pet mode the pet log is used when its hook is set, and UndoAction makes the same choice.
    const std::vector<GameClient::GameAction>* log =
        game->IsPet && def_.petActions ? def_.petActions() : &game->GameActions;
    if (!log || log->empty()) return false;
    const auto& last = log->back();
    // Both tubes of the last move must exist, be free of a running pour and have no locked
    // curtain, since undo edits them at once without animation.
    auto ok = [this](int index) {
        if (index < 0 || index >= static_cast<int>(tubes.size())) return false;
        const Tube* t = tubes[static_cast<size_t>(index)];
        return !t->IsPouring() && !t->tubeInfo->IsCurtainLocked();
    };
    return ok(last.To) && ok(last.From);
}

void GameManager::UndoAction() {
    if (!CanUndo()) return;
    auto* game = Game();
    GameClient::GameAction action;
    if (game->IsPet && def_.petActions) {
        auto* log = def_.petActions();
        action = log->back();
        log->pop_back();
    } else {
        action = game->PopAction();
    }
    Tube& to = *tubes[static_cast<size_t>(action.To)];
    Tube& from = *tubes[static_cast<size_t>(action.From)];
    // Liquid arrives on top of the target in both kinds of pour, so it is always taken from the
    // top. IsBottom matters only for where it returns in the source.
    to.RemoveTopFluidImmediately(action.Num);
    // The target may have been completed by the move being undone.
    to.HideCork();
    from.AddFluidImmediately(action.ColorId, action.Num, action.IsBottom);
    if (action.HideCount >= 0 && from.tubeInfo->hideCount != action.HideCount) {
        // The layers the pour revealed are hidden again: left shown, the
        // same tap would move a longer run than it did before the pour.
        from.tubeInfo->hideCount = std::min(action.HideCount, from.tubeInfo->Capacity());
        from.InitFluid();
    }
    game->UseUndoTimes = GameClient::SavedValue::SaturatingAdd(game->UseUndoTimes, 1);
    if (Client::Inst->Event) {
        Client::Inst->Event->SendEvent(EventEnum::UseUndo);
        Client::Inst->Event->SendEvent(EventEnum::RefreshAchieve);
    }
}

// --- Hint, Faucet, markers -----------------------------------------------------------

void GameManager::ResetHintState() {
    // Also stops a countdown still running, so its callback cannot touch the next board's tubes.
    hintTween.Kill();
    hintTween = {};
    isUseHint = false;
    ctx_.rules.isUseHint = false;
    if (imgHintProgress) imgHintProgress->fillAmount = 0;
}

// Using it again during a hint starts the full time over. Without tweens there is no countdown,
// and the hint lasts until ResetHintState.
void GameManager::Hint() {
    hintTween.Kill();
    isUseHint = true;
    ctx_.rules.isUseHint = true;
    for (Tube* t : tubes) {
        if (t->tubeInfo->IsCurtainLocked()) continue;
        t->PlayFadeHideAnim(true);
        t->RefreshHint();
    }
    if (!def_.tweens) return;
    // The bar runs from full to empty in 10 seconds, so it shows 0.6 after 4. Unscaled time keeps
    // it running when the game's time is slowed or stopped.
    hintTween = def_.tweens->Value(1, 0, 10, [this](float v) {
                                if (imgHintProgress) imgHintProgress->fillAmount = v;
                            })
                    .SetEase(Ease::Linear)
                    .SetUnscaledTime()
                    .SetTarget(Self())
                    .OnComplete([this] {
                        hintTween = {};
                        // Both flags are lowered before the tubes refresh, so they redraw with the
                        // hint already off.
                        isUseHint = false;
                        ctx_.rules.isUseHint = false;
                        for (Tube* t : tubes)
                            if (!t->tubeInfo->IsCurtainLocked()) t->RefreshHint();
                    });
}

void GameManager::ResetFaucetState() {
    isUseFaucet = false;
    RefreshFaucet(false);
}

// Only switches the mode and the markers; the item is spent in GetSelectTube, once a valid target
// is tapped.
void GameManager::UseFaucet(bool use) {
    isUseFaucet = use;
    RefreshFaucet(true);
}

// Manages two pictures per tube: the Faucet itself, shown on unlocked tubes while the mode is on
// or the tube is draining, and the right or wrong mark on possible targets, which also needs a
// selected source.
void GameManager::RefreshFaucet(bool showMarkers) {
    for (Tube* t : tubes) {
        const bool locked = t->tubeInfo->IsCurtainLocked();
        if (t->imgFaucet) t->imgFaucet->GetNode().SetActive(!locked && (isUseFaucet || t->inFaucetPouring));
        if (!t->imgCanFaucet) continue;
        // The selected tube gets no mark, since it cannot pour into itself.
        const bool show = showMarkers && !locked && isUseFaucet && selected && selected != t;
        t->imgCanFaucet->GetNode().SetActive(show);
        if (selected && selected != t && def_.assets) {
            const bool right = GameClient::CheckPourBottom(*selected->tubeInfo, *t->tubeInfo, ctx_.rules);
            if (auto sprite = def_.assets->LoadSprite(right ? "Atlas/UI/icon_right" : "Atlas/UI/icon_wrong"))
                t->imgCanFaucet->sprite = *sprite;
        }
    }
}

// Shows the right or wrong mark for ordinary pours, using the same picture as the Faucet.
// RefreshFaucet hides that picture outside Faucet mode, so this must be called after it, as
// GetSelectTube and RefreshCurtains do.
void GameManager::RefreshCanPour(bool show) {
    for (Tube* t : tubes) {
        if (!t->imgCanFaucet) continue;
        const bool locked = t->tubeInfo->IsCurtainLocked();
        const bool visible = !locked && show && selected && selected != t;
        t->imgCanFaucet->GetNode().SetActive(visible);
        if (visible && def_.assets) {
            const bool right = GameClient::CheckPour(*selected->tubeInfo, *t->tubeInfo, ctx_.rules);
            if (auto sprite = def_.assets->LoadSprite(right ? "Atlas/UI/icon_right" : "Atlas/UI/icon_wrong"))
                t->imgCanFaucet->sprite = *sprite;
        }
    }
}

// --- completion, curtains, win, stuck ------------------------------------------------

void GameManager::OnTubeFinished(Tube& tube, int colorId) {
    // A tube still behind a locked curtain opens nothing. Only the game's data changes here; the
    // views are redrawn by RefreshCurtains, which the constructor offers as the
    // SceneCurtainsOpened link.
    if (tube.tubeInfo->IsCurtainLocked()) return;
    if (auto* game = Game()) game->OpenCurtains(colorId);
}

void GameManager::RefreshCurtains() {
    for (Tube* t : tubes) t->RefreshCurtain();
    RefreshFaucet(true);
    RefreshCanPour(Level() == 2);
    // Opening a curtain can be the last step to a win.
    CheckWin();
}

void GameManager::CheckWin() {
    // Without tweens nothing can be deferred, so the test runs at once.
    if (!def_.tweens) return IfWin();
    // Deferred to the next frame, like a routine that starts by waiting.
    def_.tweens->DelayedCall(0, [this] { IfWin(); }).SetTarget(Self());
}

void GameManager::IfWin() {
    auto* list = LiveList();
    // Several streams may arrive close together and each asks for a check; IsOver lets only the
    // first success through.
    if (IsOver || !list || list->empty() || !GameClient::IsWin(*list, ctx_.rules)) return;
    if (guide) guide->Hide();
    // Set before the delay below, so taps, undo and the stuck check are refused while the win is
    // shown.
    IsOver = true;
    if (block) block->Block(15);
    auto finish = [this] {
        if (block) block->Unblock();
        auto* game = Game();
        if (game && game->IsPet && def_.petOnGameWin) def_.petOnGameWin();
        else if (game) game->OnGameWin();
        // The win clears the module's tubes: the views stay drawn until the
        // next board, but must no longer read the old models.
        auto* live = LiveList();
        if (!live || live->empty()) {
            for (Tube* t : tubes) t->tubeInfo = nullptr;
            tubes.clear();
            selected = nullptr;
        }
    };
    // Input stays blocked for these 2 seconds, and `finish` lifts the block before it reports the
    // win.
    if (def_.tweens) def_.tweens->DelayedCall(2, finish).SetTarget(Self());
    else finish();
}

// While a pour is under way the models and reservations are still changing, so a search for moves
// would judge a half-finished board.
bool GameManager::AnyTubeBusy() const {
    return std::any_of(tubes.begin(), tubes.end(), [](const Tube* t) {
        return t->IsPouring() || t->inAddFluid > 0 || t->willFull || t->inFaucetPouring;
    });
}

// Tries the tubes as ordered pairs, since A into B and B into A are different moves; 10 tubes give
// at most 90 pairs. Finished or empty tubes are skipped as sources and full ones as targets, and
// the first useful move ends the search.
bool GameManager::HasMeaningfulMove() const {
    for (const Tube* a : tubes) {
        const auto& ia = *a->tubeInfo;
        if (ia.IsCurtainLocked() || a->IsPouring() || a->inAddFluid > 0 || a->willFull || a->CheckIsFinished() ||
            a->GetFluidTop().TopColorId == 0)
            continue;
        for (const Tube* b : tubes) {
            if (a == b) continue;
            const auto& ib = *b->tubeInfo;
            if (ib.IsCurtainLocked() || b->IsPouring() || b->inAddFluid > 0 || b->willFull ||
                b->GetFluidTop().EmptyNum <= 0)
                continue;
            if (GameClient::IsMeaningfulMove(ia, ib, ctx_.rules)) return true;
        }
    }
    return false;
}

// Stuck means that the level is running, no tube is busy and no useful move is left. It does not
// count as stuck while the window that announces it is open.
bool GameManager::StuckNow() const {
    if (IsOver || AnyTubeBusy() || HasMeaningfulMove()) return false;
    if (def_.isWindowOpen && def_.isWindowOpen(kNoAvailableMovesWindow)) return false;
    return true;
}

void GameManager::CancelNoAvailableMovesCheck() {
    noAvailableMovesTween.Kill();
    noAvailableMovesTween = {};
}

// Tests twice, now and 0.3 seconds later, so the window does not open over a move begun in the
// meantime. Starting a pour cancels the waiting check.
void GameManager::CheckNoAvailableMoves() {
    CancelNoAvailableMovesCheck();
    if (!StuckNow() || !def_.tweens) return;
    noAvailableMovesTween = def_.tweens->DelayedCall(0.3, [this] {
        // The call has fired, so the stored handle is dropped before anything else.
        noAvailableMovesTween = {};
        if (!StuckNow()) return;
        auto& links = GameClient::Links();
        if (links.OpenWindow) links.OpenWindow(kNoAvailableMovesWindow, nullptr);
    });
    noAvailableMovesTween.SetTarget(Self());
}

void GameManager::OnAddBottle() {
    bool any = false;
    for (Tube* t : tubes) {
        // After a win the views lose their models, and a shop refresh can still arrive then, hence
        // the null test.
        if (!t->tubeInfo || !t->tubeInfo->IsAdd) continue;
        t->SetAddBottleInfo();
        t->InitFluid();
        any = true;
    }
    // Rebuilt tubes need their Faucet pictures set again; a board without an added tube is left
    // alone.
    if (any) RefreshFaucet(true);
}

// Type 6000 recolours the existing views, 7000 and 8000 rebuild the whole board, and other types
// do nothing.
void GameManager::OnChangeTheme(int itemType) {
    if (itemType == 6000) {
        // A won level's models are gone before its views let go of them
        // (the level-complete window changes the wallpaper at once).
        auto* live = LiveList();
        if (!live || live->empty()) return;
        // Refilled first, because the context's colour lookup still holds the earlier theme.
        FillContext();
        for (Tube* t : tubes) t->RefreshThemeColors();
    } else if (itemType == 7000 || itemType == 8000) {
        RestartGame();
    }
}

}  // namespace Tovalen::Game
