/*
 * Turns game, level and bag state into the props of the play screen, and button presses into calls
 * on the game module and the hosted board. FullRefresh is the hub: it recomputes the props from
 * the modules and commits them, while some events and messages update only a narrower part. The
 * board sits on a node made once in OnLoad and is reached through Board(), which can return null,
 * so the button handlers check it. Tweens, listeners and the count-down timer are bound to this
 * window; OnClose stops some of them and the destructor ends the rest.
 */
#include "UI/Windows/Window_Game/Window_Game.h"

#include <random>

#include "Audio/AudioClipPath.h"
#include "Audio/AudioManager.h"
#include "Client/Client.h"
#include "Client/Modules/Bag/BagItemInfo.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Client/Modules/Item/ItemEnum.h"
#include "Effect/EffectManager.h"
#include "Game/BoardArea.h"
#include "Game/GameManager.h"
#include "Tovalen/Engine/Scene/OpacityGroup.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "Tovalen/Plugin/Util/Format.h"
#include "UI/WindowEnum.h"
#include "UI/Windows/Window_CommonTip/Window_CommonTip.h"
#include "UI/Windows/Window_Shop/Window_Shop.h"
#include "Util/KitLocal.h"

namespace Tovalen::GameUI {
using GameClient::Client;
using GameClient::EventEnum;
using GameClient::ItemEnum;
using GameClient::Listener;

namespace {

// Null while there is no client, so callers test the result and fall back to plain values such as
// level 1 or zero moves.
GameClient::ModGame* GameMod() { return Client::Inst ? Client::Inst->Game : nullptr; }
GameClient::ModLevel* LevelMod() { return Client::Inst ? Client::Inst->Level : nullptr; }

// Without a game module both this and Pet() answer false, which makes the screen treat the level
// as an ordinary one.
bool Special() {
    auto* game = GameMod();
    return game && game->IsSpecial;
}

bool Pet() {
    auto* game = GameMod();
    return game && game->IsPet;
}

}  // namespace

// Everything that could still call back into this window has to stop before its members go.
// Closing does not cover it all: the slider, the title swell and both tip timers are not killed in
// OnClose and may still be running here.
Window_Game::~Window_Game() {
    for (Engine::Tween* t : {&twnSlider, &twnHardLevel, &twnWinStreakTip, &twnPetTip, &seqIconEG, &twnQueue,
                             &twnStarProgress, &twnPetEat})
        t->Kill();
    Subscribe(false);
    ClearPetLinks();
    // The callback is left empty, so the interval, the owner and the name are what tie this
    // removal to the registration in OnOpen. Change them in both places together.
    if (countDownSet_ && Client::Inst && Client::Inst->System)
        Client::Inst->System->RemoveUpdateTimer(1, GameClient::TimerAction::Of(this, "CountDownTimer", {}));
    // The board animates on the framework's tweens, which go with the
    // framework: it goes now, not with the scene later.
    if (IsLoaded())
        if (Engine::Node* board = GetScene().Resolve(board_)) {
            GetScene().Destroy(*board);
            GetScene().FlushDestroyed();
        }
}

// Resolved from the handle at each call instead of keeping a pointer, so a board that was never
// created or is already destroyed gives null and not a dangling address.
Game::GameManager* Window_Game::Board() const {
    Engine::Node* n = GetScene().Resolve(board_);
    return n ? n->GetComponent<Game::GameManager>() : nullptr;
}

// The bindings come first because HostBoard looks up its parent through transContent. The paths
// are plain strings and have to follow any renaming of nodes in the layout.
void Window_Game::OnLoad() {
    GameWindow::OnLoad();
    transContent = BindNode("Content");
    transMain = BindNode("Content/Trans_Main");
    transStar = BindNode("Content/Top/Progress/Stars");
    animHardLevel = BindNode("Content/Top");
    trmIconEG = BindNode("Content/Top/BtnCDKey/Icon_EG");
    transStarReward = BindNode("Content/Top/BtnStarReward/Box");
    transStarTournament = BindNode("Content/Top/BtnStarTournament");
    BindButton("Content/Bottom/BtnSetting", &Window_Game::BtnSetting);
    BindButton("Content/Bottom/BtnQuit", &Window_Game::BtnQuit);
    BindButton("Content/Bottom/BtnShop", &Window_Game::BtnShop);
    BindButton("Content/BtnAddBottle", &Window_Game::BtnAddBottle);
    BindButton("Content/Bottom/BottomBtn/BtnRefresh", &Window_Game::BtnRefresh);
    BindButton("Content/Bottom/BottomBtn/BtnHint", &Window_Game::BtnHint);
    BindButton("Content/Bottom/BottomBtn/BtnFaucet", &Window_Game::BtnFaucet);
    BindButton("Content/Faucet/BtnCancel", &Window_Game::BtnCancelFaucet);
    BindButton("Content/Bottom/BottomBtn/BtnUndo", &Window_Game::BtnUndo);
    BindButton("Content/Top/BtnStarTournament", &Window_Game::BtnStarTournament);
    BindButton("Content/Top/BtnStarReward", &Window_Game::BtnStarReward);
    BindButton("Content/Top/BtnCDKey", &Window_Game::BtnCDKey);
    BindButton("Content/Top/BtnPet", &Window_Game::BtnPet);
    BindButton("Content/Bottom/WinStreak", &Window_Game::BtnWinStreak);
    HostBoard();
    RefreshChestFill();
    InstallPetLinks();
}

// The board lives under the window's content, below the bars, for the
// window's life; every opening builds it anew from the game module.
void Window_Game::HostBoard() {
    // Without content or client no node is created and board_ stays empty. Board() then returns
    // null and the buttons that need a board do nothing.
    Engine::Node* content = GetScene().Resolve(transContent);
    if (!content || !Client::Inst) return;
    Engine::Node& node = GetScene().CreateNode("Board", content);
    node.SetAsFirstSibling();
    // Between the HUD groups, over the banner's strip; the tubes fit into it.
    Game::FitBoardArea(content->Parent() ? *content->Parent() : *content, node, BannerHeight());
    // The board receives functions rather than values for time, open windows and skins, so it can
    // ask for the current state whenever it needs it. The lambdas hold raw pointers to the app and
    // the UI manager, which therefore must outlive the board.
    Game::GameManagerDef def;
    def.assets = &Manager().GetAssets();
    def.tweens = &Manager().Tweens();
    Engine::App* app = &Manager().GetApp();
    def.gameTime = [app] { return app->GetTime().TimeSinceStart(); };
    Engine::UIManager* ui = &Manager();
    def.isWindowOpen = [ui](int id) { return ui->IsOpen(id); };
    FillPetBoard(def);
    // The player's skins, read again at every rebuild so a change shows at once.
    def.currentBottle = [] { return Client::Inst && Client::Inst->Theme ? Client::Inst->Theme->CurrentBottle : 1; };
    // Without a theme module the board falls back to bottle 1 and ball theme 7001.
    def.currentBallTheme = [] {
        return Client::Inst && Client::Inst->Theme ? Client::Inst->Theme->CurrentThemeId(GameClient::ToInt(GameClient::ItemType::BallTheme)) : 7001;
    };
    // Without an effect manager playEffect keeps its default from the definition.
    if (auto* effects = Effect::EffectManager::Instance()) {
        def.playEffect = [effects](const std::string& path, Engine::Vec2 world, Engine::Node* parent) {
            return effects->PlayEffect(path, world, parent);
        };
    }
    // The definition is moved into the component, so each of its fields has to be filled in before
    // this line.
    node.AddComponent<Game::GameManager>(std::move(def));
    board_ = node.Handle();
}

float Window_Game::BannerHeight() {
    return Client::Inst && Client::Inst->Ad ? Client::Inst->Ad->BannerAdHeight() : Game::kDefaultBannerHeight;
}

// One table serves adding and removing, so a new event needs a single entry and cannot be added
// without also being removed. Removal builds fresh Listener values from the same object and
// methods, so it depends on listeners being matched by their target and not by identity.
void Window_Game::Subscribe(bool on) {
    if (!Client::Inst || !Client::Inst->Event) return;
    auto* events = Client::Inst->Event;
    const Listener slider = Listener::Member(this, &Window_Game::OnSliderChange);
    const Listener bottle = Listener::Member(this, &Window_Game::OnAddBottle);
    const Listener petSlider = Listener::Member(this, &Window_Game::OnRefreshSliderChange);
    const Listener chest = Listener::Member(this, &Window_Game::OnGetStarReward);
    const Listener net = Listener::Member(this, &Window_Game::OnNetReached);
    const std::pair<EventEnum, const Listener*> all[] = {{EventEnum::RefreshSlider, &slider},
                                                         {EventEnum::OnAddBottle, &bottle},
                                                         {EventEnum::RefreshPetSlider, &petSlider},
                                                         {EventEnum::GetStarReward, &chest},
                                                         {EventEnum::NetReached, &net}};
    for (const auto& [type, listener] : all) {
        if (on)
            events->AddEvent(type, *listener);
        else
            events->RemoveEvent(type, *listener);
    }
}

// Hides the content by alpha alone, so the window stays open and its nodes stay active. The group
// is added at first use. Whoever sets 0 relies on OnOpen or a RefreshUI message to bring back 1.
void Window_Game::SetOpacity(float alpha) {
    Engine::Node* content = GetScene().Resolve(transContent);
    if (!content) return;
    auto* group = content->GetComponent<Engine::OpacityGroup>();
    if (!group) group = &content->AddComponent<Engine::OpacityGroup>();
    group->alpha = alpha;
}

// StartLevel has to precede Init, because the board is built from what the game module then holds,
// and the title animation reads the level number. The listeners are added after both, so events
// sent while the level starts do not reach this window.
void Window_Game::OnFirstOpen() {
    // The level starts and the board is built only at the first opening after a close.
    StartLevel();
    if (Game::GameManager* board = Board()) board->Init();
    PlayHardLevelAnim();
    Subscribe(true);
    ShowMainTween();
    // The campaign icon wiggles: 15 degrees, -15, 15, back, rest a second, again.
    seqIconEG.Kill();
    // The angle is reset because a sequence killed halfway leaves the icon tilted. The steps
    // capture the node's handle and not its address, so they do nothing once the icon is gone.
    if (Engine::Node* icon = GetScene().Resolve(trmIconEG)) {
        icon->SetRotation(0);
        Engine::Scene* scene = &GetScene();
        const Engine::NodeHandle h = trmIconEG;
        auto rotate = [scene, h](float from, float to, double s, Engine::Ease ease, Engine::TweenManager& tw) {
            return tw.Value(from, to, s, [scene, h](float a) {
                         if (Engine::Node* n = scene->Resolve(h)) n->SetRotation(a);
                     }).SetEase(ease);
        };
        Engine::TweenManager& tw = Manager().Tweens();
        // One cycle is 0.1 + 0.2 + 0.2 + 0.1 = 0.6 seconds of motion plus the rest, 1.6 in all.
        // The long swings cover 30 degrees in twice the time of the 15 degree ones, which keeps
        // the average speed equal.
        Engine::Sequence seq = tw.MakeSequence();
        seq.Append(rotate(0, 15, 0.1, Engine::Ease::InSine, tw))
            .Append(rotate(15, -15, 0.2, Engine::Ease::Linear, tw))
            .Append(rotate(-15, 15, 0.2, Engine::Ease::Linear, tw))
            .Append(rotate(15, 0, 0.1, Engine::Ease::OutSine, tw))
            .AppendInterval(1.0);
        // Loops without end, so the sequence is kept in seqIconEG for OnClose and the destructor
        // to kill.
        seq.SetLoops(-1);
        seqIconEG = seq;
    }
}

// Runs at each opening, while the level start belongs to OnFirstOpen. Opacity is restored first
// because a HideUI message may have left the content invisible.
void Window_Game::OnOpen(const Engine::UIMessage* /*message*/) {
    SetOpacity(1);
    if (Client::Inst && Client::Inst->Event)
        Client::Inst->Event->SendEvent(EventEnum::ChangeTheme,
                                       {GameClient::ToInt(GameClient::ItemType::WallPaper), true});
    RefreshUI();
    // OnClose leaves countDownSet_ and the timer alone, so a window that is closed and opened
    // again neither registers a second timer nor repeats the hungry voice.
    if (!countDownSet_ && Client::Inst && Client::Inst->System) {
        if (auto* audio = Audio::AudioManager::Instance(); audio && PetAwake())
            audio->VoicePlayer.Play(Audio::AudioClipPath::Dog_Hungry);
        countDownSet_ = true;
        // Called once directly, so the first countdown values do not depend on when the timer
        // first fires.
        CountDownTimer();
        Client::Inst->System->AddUpdateTimer(
            1, GameClient::TimerAction::Of(this, "CountDownTimer", [this] { CountDownTimer(); }));
    }
}

// Killing twnStarProgress cuts the star flight short, so its running flag is cleared by hand
// instead of being left to the end of the flight. The count-down timer goes on until the window is
// destroyed.
void Window_Game::OnClose() {
    Subscribe(false);
    seqIconEG.Kill();
    twnQueue.Kill();
    twnStarProgress.Kill();
    starProgressRunning_ = false;
}

// Messages of another type are ignored.
void Window_Game::OnMessage(const Engine::UIMessage* message) {
    if (const auto* msg = Engine::MessageAs<Msg_Window_Game>(message)) RefreshUI(msg);
}

// A null message or a RefreshUI message ends in FullRefresh; the other three kinds do their narrow
// job and return before it.
void Window_Game::RefreshUI(const Msg_Window_Game* msg) {
    if (msg) {
        switch (msg->msgEnum) {
            case Window_Game_MsgEnum::AddAction: {
                auto* game = GameMod();
                // Applies the same condition as FullRefresh but takes actWinStreak from the last
                // full pass. With a streak of 3 the mark appears as soon as the first action is
                // recorded and is off while the action list is empty.
                props.actBtnRefreshWinStreak = props.actWinStreak && game && game->WinStreak > 0 &&
                                               !game->GameActions.empty();
                Commit();
                PetAte();
                return;
            }
            case Window_Game_MsgEnum::ShowPetTip:
                ShowPetTip(msg->desc, msg->duration);
                return;
            case Window_Game_MsgEnum::HideUI:
                SetOpacity(0);
                return;
            case Window_Game_MsgEnum::RefreshUI:
                // A restart or the next level: the screen takes the board back
                // from the window that hid it (the level-complete windows send
                // HideUI and never open this window again).
                SetOpacity(1);
                // A restart stays on the same level, so the title is not announced again and the
                // star progress is not played.
                if (!msg->isRestart) {
                    PlayHardLevelAnim();
                    RefreshStarProgress();
                }
                break;
        }
    }
    FullRefresh();
}

bool Window_Game::IsOver() const {
    Game::GameManager* board = Board();
    return board && board->IsOver;
}

// A missing client, bag or bag entry counts as zero, which makes the item's button show the advert
// badge.
int32_t Window_Game::Owned(int32_t item) const {
    if (!Client::Inst || !Client::Inst->Bag) return 0;
    GameClient::BagItemInfo* info = Client::Inst->Bag->GetItem(static_cast<ItemEnum>(item));
    return info ? info->Amount() : 0;
}

// Fills the badge props of four items through pointers to members, so another item needs just one
// more row in the table. It does not commit; FullRefresh does that later.
void Window_Game::RefreshItems() {
    struct Badge {
        ItemEnum item;
        std::string Props_Window_Game::*count;
        bool Props_Window_Game::*shown;
        bool Props_Window_Game::*ad;
    };
    static constexpr Badge badges[] = {
        {ItemEnum::Hint, &Props_Window_Game::txtHintCount, &Props_Window_Game::actHintCount,
         &Props_Window_Game::actHintAd},
        {ItemEnum::Faucet, &Props_Window_Game::txtFaucetCount, &Props_Window_Game::actFaucetCount,
         &Props_Window_Game::actFaucetAd},
        {ItemEnum::Undo, &Props_Window_Game::txtUndoCount, &Props_Window_Game::actUndoCount,
         &Props_Window_Game::actUndoAd},
        {ItemEnum::AddBottle, &Props_Window_Game::txtAddBottleCount, &Props_Window_Game::actAddBottleCount,
         &Props_Window_Game::actAddBottleAd},
    };
    // The count and the advert badge exclude each other: owning 3 gives the text "3" with the
    // count shown, owning 0 hides the count and shows the advert badge.
    for (const Badge& b : badges) {
        const int32_t owned = Owned(static_cast<int32_t>(b.item));
        props.*b.count = std::to_string(owned);
        props.*b.shown = owned > 0;
        props.*b.ad = owned <= 0;
    }
}

// Order matters here, since later props are derived from earlier ones: actProgress from
// actStarReward, actBtnSetting from actBtnQuit, and the refresh button's mark from actWinStreak.
// Commit comes near the end so that the nodes receive one consistent set.
void Window_Game::FullRefresh() {
    auto* game = GameMod();
    auto* level = LevelMod();
    const bool special = Special();
    const bool pet = Pet();
    const int32_t now = level ? level->NowLevel : 1;
    props.actLevelBK = !special && IsHardLevel(now);
    if (special && GameClient::Links().SpecialLevelNumber)
        props.txtLevel = Plugin::Util::Format(GameClient::KitLocal("SPECIAL LEVEL {0}"),
                                              std::to_string(GameClient::Links().SpecialLevelNumber()));
    else
        props.txtLevel = Plugin::Util::Format(GameClient::KitLocal("LEVEL {0}"), std::to_string(now));
    RefreshItems();
    const int32_t budget = game ? game->OperationNumber : 0;
    const int32_t left = game ? game->CurrentOperationNumber : 0;
    // A slider glide still running would overwrite the value set below at its next tick. The
    // budget test avoids a division by zero; 12 moves left of 30 give 0.4.
    twnSlider.Kill();
    props.sliProgress = budget > 0 ? static_cast<float>(left) / static_cast<float>(budget) : 0;
    props.txtOperationNumber = std::to_string(left);
    // The move slider with its stars comes with the star chest that the stars fill.
    props.actStarReward = Client::Inst && Client::Inst->StarReward && Client::Inst->StarReward->IsUnlock();
    props.actProgress = props.actStarReward && !special && !pet;
    props.actSliProgressPet = pet;
    props.actLevel = !pet;
    if (props.actProgress && budget > 0) {
        Engine::Node* stars = GetScene().Resolve(transStar);
        Engine::Node* slider = stars ? stars->Parent() : nullptr;
        if (stars && slider) {
            const float w = slider->Size().x;
            const float n = static_cast<float>(budget);
            // Each mark sits where the slider stands when that many moves are left; the formula
            // reduces to threshold / n * w. With a budget of 40 and a width of 400, the second
            // star lies at (1 - 35/40) * 400 = 50 and the third at (1 - 30/40) * 400 = 100.
            const float xs[3] = {0, (1 - (n - secondStar) / n) * w, (1 - (n - threeStar) / n) * w};
            for (int i = 0; i < 3 && i < static_cast<int>(stars->ChildCount()); ++i)
                stars->Child(i)->SetAnchoredPosition({xs[i], 0});
        }
        RefreshStar();
    }
    RefreshEventWidgets();
    // Quit and settings take turns, so exactly one of them is shown. A level that is both special
    // and pet keeps the settings button.
    props.actBtnQuit = special && !pet;
    props.actBtnSetting = !props.actBtnQuit;
    props.actSettingRedPoint = GameClient::ModAchieve::AnyClaimable();
    Game::GameManager* board = Board();
    // Faucet mode is read back from the board, so a refresh in the middle of it keeps both bars
    // hidden. BtnFaucet and BtnCancelFaucet set the same three props by hand and must stay in step
    // with this.
    props.actFaucet = board && board->isUseFaucet;
    props.actTop = props.actBottom = !props.actFaucet;
    // The hint button takes the faucet button's place on ordinary levels that the level module
    // reports as hidden.
    const bool hidden = !pet && !special && level && level->IsHideLevel();
    props.actBtnHint = hidden;
    props.actBtnFaucet = !hidden;
    RefreshPetIcon();
    props.actWinStreak = game && game->IsWinStreakUnlock() && !pet && !special;
    props.txtWinStreak = std::to_string(game ? game->WinStreak : 0);
    // The flag lives on the game module, not on the window, so later refreshes neither show the
    // tip again nor restart its time.
    if (props.actWinStreak && game && !game->HasShowWinStreakTip) {
        game->HasShowWinStreakTip = true;
        ShowWinStreakTip();
    }
    props.actBtnRefreshWinStreak = props.actWinStreak && game && game->WinStreak > 0 && !game->GameActions.empty();
    props.actAdBannerBG = Client::Inst && Client::Inst->Config && Client::Inst->Config->ADPolicyEnable;
    Commit();
    // Comes after the commit, so the screen beneath is already up to date when the curtain window
    // opens over it.
    TryShowCurtainUnlockWindow();
}

// Lights the marks by the moves left: 4 lights only the first, 7 the first two, 10 or more all
// three. The star nodes are switched directly, while actOperation is a prop and waits for the
// caller's Commit.
void Window_Game::RefreshStar() {
    auto* game = GameMod();
    const int32_t left = game ? game->CurrentOperationNumber : 0;
    props.actOperation = left > firstStar;
    Engine::Node* stars = GetScene().Resolve(transStar);
    if (!stars) return;
    const bool lit[3] = {true, left >= secondStar, left >= threeStar};
    for (int i = 0; i < 3 && i < static_cast<int>(stars->ChildCount()); ++i)
        if (Engine::Node* on = stars->Child(i)->Find("Star")) on->SetActive(lit[i]);
}

// Reads the node itself instead of recomputing from the move count, so it tells what is really
// switched on. A marker outside the children gives false.
bool Window_Game::StarLit(int marker) const {
    Engine::Node* stars = GetScene().Resolve(transStar);
    if (!stars || marker < 0 || marker >= static_cast<int>(stars->ChildCount())) return false;
    Engine::Node* on = stars->Child(marker)->Find("Star");
    return on && on->ActiveSelf();
}

// Called at the first opening and when a message brings the next level. The scale is reset before
// the early return, because a swell killed midway would otherwise leave an ordinary level's title
// enlarged.
void Window_Game::PlayHardLevelAnim() {
    const int32_t now = LevelMod() ? LevelMod()->NowLevel : 1;
    const bool play = !Special() && !Pet() && IsHardLevel(now);
    hardLevelPlaying_ = play;
    twnHardLevel.Kill();
    Engine::Node* level = GetScene().Resolve(animHardLevel);
    if (level) level = level->Find("Level");
    if (!level) return;
    level->SetLocalScale({1, 1});
    if (!play) return;
    // A hard level announces itself: the title swells twice and settles.
    const Engine::NodeHandle h = level->Handle();
    Engine::Scene* scene = &GetScene();
    twnHardLevel = Manager()
                       .Tweens()
                       .Value(0, 1, 0.45,
                              [scene, h](float t) {
                                  if (Engine::Node* n = scene->Resolve(h)) {
                                      // Half a sine wave: the scale goes from 1 to 1.18 at t = 0.5
                                      // and back to 1 at t = 1. Both ends match, so the second
                                      // loop starts without a jump; the two take 0.9 seconds.
                                      const float s = 1 + 0.18f * std::sin(t * 3.14159265f);
                                      n->SetLocalScale({s, s});
                                  }
                              })
                       .SetEase(Engine::Ease::Linear)
                       .SetLoops(2)
                       .SetUnscaledTime();
}

// The number changes at once while the bar glides for half a second. The glide starts from
// props.sliProgress, the value shown at that moment, so a move made during an earlier glide
// continues from there without a jump.
void Window_Game::OnSliderChange(EventEnum, const GameClient::EventArgs&) {
    auto* game = GameMod();
    if (!game) return;
    props.txtOperationNumber = std::to_string(game->CurrentOperationNumber);
    const float to = game->OperationNumber > 0
                         ? static_cast<float>(game->CurrentOperationNumber) / static_cast<float>(game->OperationNumber)
                         : 0;
    twnSlider.Kill();
    twnSlider = Manager()
                    .Tweens()
                    .Value(props.sliProgress, to, 0.5,
                           [this](float v) {
                               props.sliProgress = v;
                               Commit();
                           })
                    .SetEase(Engine::Ease::Linear)
                    .SetUnscaledTime();
    RefreshStar();
    Commit();
}

void Window_Game::OnAddBottle(EventEnum, const GameClient::EventArgs&) { FullRefresh(); }

// Runs at the end of each full refresh, so the flag is what limits the window to one showing. It
// is set and saved right after ShowWindow, which keeps the next refresh from opening it again.
void Window_Game::TryShowCurtainUnlockWindow() {
    auto* game = GameMod();
    if (!game || game->HasShowCurtainUnlock || !game->HasCurtainTubeInCurrentLevel()) return;
    Manager().ShowWindow(ToInt(WindowEnum::CurtainUnlock));
    game->HasShowCurtainUnlock = true;
    game->SaveInfo(true);
}

void Window_Game::ShowWinStreakTip() {
    props.actWinStreakTip = true;
    Commit();
    // The old timer must go, or it would end the new showing early: pressed again after 3 seconds,
    // the tip stays until second 8 and is not hidden at second 5.
    twnWinStreakTip.Kill();
    twnWinStreakTip = Manager().Tweens().DelayedCall(
        kWinStreakTip,
        [this] {
            props.actWinStreakTip = false;
            Commit();
        },
        true);
}

// Works like the win-streak tip, but text and time come from the caller. A new tip replaces the
// text and starts its own full time.
void Window_Game::ShowPetTip(const std::string& text, float seconds) {
    props.actPetTip = true;
    props.txtPetTip = text;
    Commit();
    twnPetTip.Kill();
    twnPetTip = Manager().Tweens().DelayedCall(
        seconds,
        [this] {
            props.actPetTip = false;
            Commit();
        },
        true);
}

// --- buttons -------------------------------------------------------------------

void Window_Game::BtnSetting() { Manager().ShowWindow(ToInt(WindowEnum::Setting)); }

// Only asks; leaving happens in the answer. The callback captures nothing from this window and
// looks the link up when it runs, so it does not depend on the window still being there.
void Window_Game::BtnQuit() {
    Msg_Window_CommonTip msg;
    msg.Info = GameClient::KitLocal("Are you sure you want to exit the special level?");
    msg.OnYes = [] {
        const auto& links = GameClient::Links();
        if (links.QuitSpecialLevel)
            links.QuitSpecialLevel();
        else
            Client::Log("[Window_Game] no special-level module: quitting the special level does nothing");
    };
    Manager().ShowWindow(ToInt(WindowEnum::CommonTip), &msg);
}

void Window_Game::BtnShop() { Window_Shop::Show("Game"); }

// Takes the first extra tube that still has room and stops, so one press extends one tube at most.
// The loop goes by reference because AddBottle has to receive the board's own tube and not a copy.
void Window_Game::BtnAddBottle() {
    auto* game = GameMod();
    Game::GameManager* board = Board();
    if (!game || !board) return;
    std::vector<GameClient::TubeInfo>* tubes = board->LiveList();
    if (!tubes) return;
    for (GameClient::TubeInfo& tube : *tubes)
        if (tube.IsAdd && tube.AddCount < tube.Capacity()) {
            game->AddBottle(tube);
            return;
        }
}

// Does nothing on a board with nothing to undo. A running win streak asks for confirmation first;
// otherwise the pet mode gets the first chance, and RefreshProp is used only if PetRefreshProp
// returns false.
void Window_Game::BtnRefresh() {
    auto* game = GameMod();
    Game::GameManager* board = Board();
    if (!game || !board || !board->CanUndo()) return;
    if (game->IsWinStreakUnlock() && game->WinStreak > 0) {
        Manager().ShowWindow(ToInt(WindowEnum::WinStreakConfirm));
        return;
    }
    if (!PetRefreshProp()) game->RefreshProp([this] { FullRefresh(); });
}

void Window_Game::BtnHint() {
    auto* game = GameMod();
    Game::GameManager* board = Board();
    if (!game || !board || board->IsOver || board->isUseHint) return;
    // The callback looks the board up again instead of capturing the pointer, since the board may
    // be gone by the time HintProp calls it.
    game->HintProp([this] {
        if (Game::GameManager* b = Board()) b->Hint();
        FullRefresh();
    });
}

// Owning a faucet only enters faucet mode; no item is taken from the bag here. With none owned,
// the buy link opens if it is installed, else the plain purchase window.
void Window_Game::BtnFaucet() {
    Game::GameManager* board = Board();
    if (!board || board->IsOver) return;
    if (Owned(GameClient::ToInt(ItemEnum::Faucet)) > 0) {
        board->UseFaucet(true);
        props.actFaucet = true;
        props.actTop = props.actBottom = false;
        Commit();
        return;
    }
    if (auto& open = GameClient::Links().OpenBuyProp)
        open(GameClient::ToInt(ItemEnum::Faucet));
    else
        Manager().ShowWindow(ToInt(WindowEnum::BuyProp));
}

// The bars are restored even when there is no board, so the player is not left without the HUD.
void Window_Game::BtnCancelFaucet() {
    if (Game::GameManager* board = Board()) {
        board->UseFaucet(false);
        if (LevelMod() && LevelMod()->NowLevel == 2) board->RefreshCanPour(true);
    }
    props.actFaucet = false;
    props.actTop = props.actBottom = true;
    Commit();
}

// With undo items in the bag and nothing to undo, the press is dropped. With none owned it goes on
// to UndoProp even on an untouched board.
void Window_Game::BtnUndo() {
    auto* game = GameMod();
    Game::GameManager* board = Board();
    if (!game || !board) return;
    if (!board->CanUndo() && Owned(GameClient::ToInt(ItemEnum::Undo)) > 0) return;
    game->UndoProp([this](bool paid) {
        // CanUndo is asked again because the board may have changed before the answer came. The
        // refresh follows whether or not the item was paid for.
        if (Game::GameManager* b = Board(); b && paid && b->CanUndo()) b->UndoAction();
        FullRefresh();
    });
}

// Without a player module the network check is skipped and the box opens.
void Window_Game::BtnStarReward() {
    // The chest belongs to the online game: offline the player is asked to connect.
    if (Client::Inst && Client::Inst->Player && !Client::Inst->Player->CheckNetwork()) return;
    Manager().ShowWindow(ToInt(WindowEnum::StarRewardBox));
}

void Window_Game::BtnWinStreak() { ShowWinStreakTip(); }

}  // namespace Tovalen::GameUI
