/*
 * Plays the win screen of a pet level and then decides where the player goes next. OnLoad builds
 * the bottle once; OnFirstOpen arms the animation and OnOpen, which follows it, refreshes the
 * texts and runs the pour and the entry sequence. The pour tween redraws the liquid from fill_,
 * and the timed steps set ready_, which unlocks BtnContinue. That button offers the closing step
 * to the coin animation event, and CloseStep closes the window before it deals the next level or
 * opens the sleep window.
 */
#include "UI/Windows/Window_PetWin/Window_PetWin.h"

#include <memory>

#include "Audio/AudioManager.h"
#include "Client/Client.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Game/Fluid.h"
#include "Game/FluidDraw.h"
#include "Game/GameManager.h"
#include "Game/PetController.h"
#include "Tovalen/Engine/Scene/Material.h"
#include "Tovalen/Engine/Tween/TweenManager.h"
#include "Tovalen/Engine/UI/UIExtensions.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "Tovalen/Plugin/Util/Format.h"
#include "UI/Components/Component_AlphaBG.h"
#include "UI/WindowEnum.h"
#include "UI/Windows/Window_PetSleep/Window_PetSleep.h"

namespace Tovalen::GameUI {

using P = Props_Window_PetWin;
using GameClient::EventEnum;

namespace {

constexpr Engine::Color kMilk{0.99f, 0.92f, 0.74f, 1.f};

// Null while there is no client, so callers test the result before use.
GameClient::ModPetLevel* PetMod() {
    GameClient::Client* c = Flow::ClientInst();
    return c ? c->PetLevel : nullptr;
}

}  // namespace

void P::Describe(Engine::PropsSchema<P>& s) {
    s.Field("txtCoinCount", "Content/Coin/Count", &P::txtCoinCount);
    s.Field("actWater1", "Content/Bottle/1", &P::actWater1);
    s.Field("actWater2", "Content/Bottle/2", &P::actWater2);
    s.Field("actWater3", "Content/Bottle/3", &P::actWater3);
    s.Field("actWater4", "Content/Bottle/4", &P::actWater4);
    s.Field("actWater5", "Content/Bottle/5", &P::actWater5);
    s.Field("actLine", "Content/Line", &P::actLine);
}

Window_PetWin::Window_PetWin(std::string assetPath) : GameWindow(std::move(assetPath)), steps_(*this) {}

void Window_PetWin::OnLoad() {
    GameWindow::OnLoad();
    BindButton("Content/BtnContinue", &Window_PetWin::BtnContinue);
    BuildBottle();
    if (Engine::Node* dog = Flow::Part(*this, "Content/Dog"))
        dog->AddComponent<Game::PetController>(Manager().Tweens(), "eat");
}

// The bottle's milk is the board's liquid renderer on a node of its own.
void Window_PetWin::BuildBottle() {
    // Without this node fluid_ stays unset, BottleFluid returns null and PourPortion gives up
    // early; the rest of the window works on without the milk.
    Engine::Node* node = Flow::Part(*this, "Content/Bottle/Fluid");
    if (!node) return;
    // The board's liquid drawing, whether or not a board was built before this window.
    auto& material = node->AddComponent<Engine::Material>();
    material.drawRoutine = Game::DrawFluidMaterial;
    material.SetFloat("_BottomRadius", 50);
    material.SetFloat("_MaskFill", 1);
    Game::FluidEnv env;
    env.assets = &Manager().GetAssets();
    env.waveNumber = [] { return 0; };  // "Theme/Wave/Wave_0"
    Engine::App* app = &Manager().GetApp();
    // The lambda keeps a plain pointer to the app, so the app must outlive the liquid component.
    env.gameTime = [app] { return app->GetTime().TimeSinceStart(); };
    node->AddComponent<Game::Fluid>(std::move(env), node->Size());
    // A handle is kept, not a pointer: BottleFluid resolves it at each use and gives null once the
    // node is gone.
    fluid_ = node->Handle();
}

Game::Fluid* Window_PetWin::BottleFluid() const {
    Engine::Node* n = GetScene().Resolve(fluid_);
    return n ? n->GetComponent<Game::Fluid>() : nullptr;
}

int32_t Window_PetWin::Portions() const {
    auto* pet = PetMod();
    if (!pet) return 0;
    // A finished pet level counts as a full bottle, whatever LevelProgress says at that moment.
    return pet->IsFinish() ? GameClient::ModPetLevel::Portions : pet->LevelProgress;
}

void Window_PetWin::OnFirstOpen() {
    steps_.Bump();
    // Arms the one-time part of OnOpen. When OnOpen runs again on a window already shown, first_
    // is false and just the coin text, the marks and the level line are refreshed, so the milk
    // isn't poured twice.
    first_ = true;
    closing_ = false;
}

void Window_PetWin::OnOpen(const Engine::UIMessage* message) {
    const auto& links = GameClient::Links();
    if (links.SendWindowMessage) links.SendWindowMessage(ToInt(WindowEnum::Game), "HideUI", false);
    if (GameClient::Client* client = Flow::ClientInst(); client && client->Event)
        client->Event->SendEvent(EventEnum::ChangeTheme, {ToInt(GameClient::ItemType::WallPaper), false});
    if (const auto* msg = Engine::MessageAs<Msg_Window_PetWin>(message))
        props.txtCoinCount = Plugin::Util::Format("+{0}", msg->CoinCount);
    const int32_t shown = Portions();
    bool* water[] = {&props.actWater1, &props.actWater2, &props.actWater3, &props.actWater4, &props.actWater5};
    // Mark k lights once k + 1 portions are in: with 3 portions shown, marks 1 to 3 are on and 4
    // and 5 are off.
    for (int k = 0; k < 5; ++k) *water[k] = k < 4 ? shown >= k + 1 : shown >= 5;
    props.actLine = true;
    Commit();
    if (!first_) return;
    first_ = false;
    if (Engine::Node* effect = Flow::Part(*this, "Content/Bottle/Effect")) effect->SetActive(false);
    PourPortion();
    EntryAnimation();
}

void Window_PetWin::PourPortion() {
    Game::Fluid* fluid = BottleFluid();
    // Zero-based index of the growing layer. With no portions it is -1, and the check below leaves
    // before a layer list of size 0 is built.
    const int32_t h = Portions() - 1;  // the portion just poured
    pour_.Kill();
    fill_ = 0;
    if (!fluid || h < 0) return;
    // Rebuilds the whole stack of layers from fill_. The tween keeps a copy of this lambda after
    // the method has returned, so it captures by value and looks the liquid up again on each call.
    auto apply = [this, h] {
        Game::Fluid* f = BottleFluid();
        if (!f) return;
        std::vector<Game::FluidInfo> layers(static_cast<std::size_t>(h + 1));
        for (int32_t i = 0; i <= h; ++i) {
            layers[static_cast<std::size_t>(i)].colorId = 1;
            layers[static_cast<std::size_t>(i)].color = kMilk;
            // Layers under the new one are full. For the third portion h is 2: layers 0 and 1
            // stand at 0.172 each and layer 2 grows from 0 to 0.172, which brings the milk to
            // 0.516 of the 0.86 passed as the full height.
            layers[static_cast<std::size_t>(i)].height = i < h ? kLayerHeight : fill_;
        }
        // Five portions fill the bottle: heightFactor / splitCount = 0.172.
        f->InitInfos(std::move(layers), 5, kLayerHeight * 5, 0.01f);
    };
    // Draws the earlier portions at once with the new layer still empty, so the bottle is right
    // before the tween's first step.
    apply();
    if (Engine::Material* m = fluid->GetMaterial()) m->SetFloat("_WaveType", 1);
    if (auto* audio = Audio::AudioManager::Instance()) audio->SfxPlayer.Play("Audio/Water_Long2");
    pour_ = Manager()
                .Tweens()
                .Value(0, kLayerHeight, kPourSeconds,
                       [this, apply](float v) {
                           fill_ = v;
                           apply();
                           if (Game::Fluid* f = BottleFluid(); f && f->GetMaterial())
                               f->GetMaterial()->SetFloat("_WaveType", 1);
                       })
                .SetEase(Engine::Ease::OutSine)
                .SetUnscaledTime()
                .OnComplete([this, h] {
                    // Pins the height that FillHeight reports to the exact end value; the wave
                    // setting then goes from 1, used while pouring, back to 0.
                    fill_ = kLayerHeight;
                    if (Game::Fluid* f = BottleFluid(); f && f->GetMaterial())
                        f->GetMaterial()->SetFloat("_WaveType", 0);
                    // h counts from 0, so the last portion has the index Portions - 1; earlier
                    // ones end the pour here without the celebration.
                    if (h < GameClient::ModPetLevel::Portions - 1) return;
                    // The full bottle sparkles, the level line goes, the dog cheers.
                    if (Engine::Node* effect = Flow::Part(*this, "Content/Bottle/Effect")) effect->SetActive(true);
                    props.actLine = false;
                    Commit();
                    if (auto* audio = Audio::AudioManager::Instance()) audio->VoicePlayer.PlayOnce("Audio/Dog_Bottle_Full");
                });
}

void Window_PetWin::EntryAnimation() {
    // Continue is ignored until the sequence is through: the coins fade in for 0.3 s, the button
    // grows for 0.7 s, and at 1.0 s the task area starts its fade and ready_ turns true. Closing
    // bumps the steps, which drops whatever is still waiting.
    ready_ = false;
    if (Engine::Node* at = Flow::Part(*this, "Content/EffectPos"))
        if (Engine::Node* effect = Flow::SpawnWinEffect(*at)) effect_ = effect->Handle();
    Engine::Node* coin = Flow::Part(*this, "Content/Coin");
    Engine::Node* button = Flow::Part(*this, "Content/BtnContinue");
    Engine::Node* task = Flow::Part(*this, "Content/StageTaskPos");
    Flow::SetAlpha(*this, coin, 0);
    Flow::SetAlpha(*this, task, 0);
    if (button) button->SetLocalScale({0, 0});
    Flow::FadeTo(*this, coin, 1, 0.3);
    steps_.After(0.3, [this, button, task] {
        if (button) Engine::UIExtensions::DoButtonShow(Manager(), *button, {}, 1, 0.7);
        steps_.After(0.7, [this, task] {
            Flow::FadeTo(*this, task, 1, 0.3);
            ready_ = true;
        });
    });
}

void Window_PetWin::BtnContinue() {
    if (!ready_ || closing_) return;
    closing_ = true;
    // The flag is shared because the event receives a copy of the step: whichever copy runs first
    // sets it, and the others then do nothing.
    auto ran = std::make_shared<bool>(false);
    std::function<void()> step = [this, ran, epoch = steps_.Epoch()] {
        // The epoch check stops a copy kept by a listener from closing a later opening of this
        // window.
        if (*ran || epoch != steps_.Epoch()) return;
        *ran = true;
        CloseStep();
    };
    if (GameClient::Client* client = Flow::ClientInst(); client && client->Event)
        client->Event->SendEvent(EventEnum::PlayCoinAnimRefresh, {step});
    if (!*ran) step();  // no coin counter on screen: the window still goes
}

void Window_PetWin::CloseStep() {
    Component_AlphaBG::Hide();
    if (Engine::Node* button = Flow::Part(*this, "Content/BtnContinue"))
        Engine::UIExtensions::DoButtonHide(Manager(), *button, {}, 1, 0.2);
    if (Engine::Node* effect = GetScene().Resolve(effect_)) Flow::DespawnEffect(effect);
    effect_ = {};
    // The window goes before the game state changes, so the next level or the sleep window doesn't
    // come up underneath it.
    Close();
    GameClient::Client* client = Flow::ClientInst();
    auto* pet = PetMod();
    if (!pet || !client->Game) return;
    // An awake dog means pet mode goes on with the next level, and the way back to the ladder
    // below is skipped.
    if (pet->IsWakeUp()) {
        pet->NextLevel(true);
        return;
    }
    // The dog sleeps: back to the ladder, and the sleep window tells how long.
    client->Game->IsPet = false;
    // A new game is started just when there are no tubes to return to; otherwise the existing ones
    // are kept and the board is restarted from them.
    if (client->Game->TubeInfos.empty()) client->Game->StartGame(false, 0);
    if (Game::GameManager* board = Game::GameManager::Instance()) board->RestartGame();
    if (pet->Links.RefreshGameScreen) pet->Links.RefreshGameScreen(true);
    Msg_Window_PetSleep msg;
    // The message defaults to page 2, so page 1, the dog that has just fallen asleep, has to be
    // asked for.
    msg.Index = 1;
    Manager().ShowWindow(ToInt(WindowEnum::PetSleep), &msg);
}

void Window_PetWin::OnClose() {
    steps_.Bump();
    // The tween's callbacks use this window's fields and props, so the pour must not run on after
    // closing.
    pour_.Kill();
}

}  // namespace Tovalen::GameUI
