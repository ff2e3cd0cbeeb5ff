// The gameplay screen's pet side: the pet button with its dog and tips, the
// milk bar with a second dog that eats as the player pours, the pet board's
// lists for the scene, and the pet module's links to the windows.

#include <random>

#include "Audio/AudioManager.h"
#include "Client/Client.h"
#include "Client/Modules/Pet/ModPetLevel.h"
#include "Game/GameManager.h"
#include "Game/PetController.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "Tovalen/Plugin/Util/Format.h"
#include "UI/Components/Component_Guide.h"
#include "UI/Items/Item_Coin.h"
#include "UI/WindowEnum.h"
#include "UI/Windows/Flow/RestartWindow.h"
#include "UI/Windows/Window_CoinClaim/Window_CoinClaim.h"
#include "UI/Windows/Window_Game/Window_Game.h"
#include "UI/Windows/Window_PetIntro/Window_PetIntro.h"
#include "UI/Windows/Window_PetSleep/Window_PetSleep.h"
#include "UI/Windows/Window_PetWin/Window_PetWin.h"
#include "Util/KitLocal.h"

namespace Tovalen::GameUI {
using GameClient::Client;

namespace {

// Null while there is no client or it has no pet module. The lambdas below call this each time
// they run instead of holding the pointer, so they see the module as it is then.
GameClient::ModPetLevel* PetMod() { return Client::Inst ? Client::Inst->PetLevel : nullptr; }
GameClient::ModGame* GameMod() { return Client::Inst ? Client::Inst->Game : nullptr; }
// True only while the game module has the pet's level selected. A missing game module counts as
// not live.
bool PetLive() { return GameMod() && GameMod()->IsPet; }

void PlayVoice(const std::string& clip) {
    if (auto* audio = Audio::AudioManager::Instance()) audio->VoicePlayer.PlayOnce(clip);
}

// How long the eating clip holds after the latest pour before the dog by the bar goes back to its
// resting clip.
constexpr double kEatSeconds = 1.2;

}  // namespace

// The board gets functions rather than pointers, so it can be set up before a pet module exists.
// Without one the two lists come back null, and adding an action or reporting a win does nothing.
void Window_Game::FillPetBoard(Game::GameManagerDef& def) {
    def.petTubes = []() -> std::vector<GameClient::TubeInfo>* { return PetMod() ? &PetMod()->TubeInfos : nullptr; };
    def.petActions = []() -> std::vector<GameClient::GameAction>* {
        return PetMod() ? &PetMod()->GameActions : nullptr;
    };
    def.petAddAction = [](const GameClient::GameAction& action) {
        if (auto* pet = PetMod()) pet->AddAction(action);
    };
    def.petOnGameWin = [] {
        if (auto* pet = PetMod()) pet->OnGameWin();
    };
}

// Some of the links capture this window and its UI manager, so ClearPetLinks has to drop them
// before either goes away. The two dogs and the restart seams are set up first, because they do
// not need the module to exist yet.
void Window_Game::InstallPetLinks() {
    Engine::Scene& scene = GetScene();
    Engine::TweenManager& tweens = Manager().Tweens();
    if (Engine::Node* figure = GetScene().Resolve(BindNode("Content/Top/BtnPet/PetLevel/Pet"))) {
        figure->AddComponent<Game::PetController>(tweens, "casual", 0.f);
        // The handle is kept instead of the node, so PetFigure can look the node up again at each
        // use.
        petFigure_ = figure->Handle();
    }
    // The dog beside the milk bar: on the pet board it shows what the milk is for.
    if (Engine::Node* bar = GetScene().Resolve(BindNode("Content/Top/ProgressPet"))) {
        Engine::Node& dog = scene.CreateNode("PetDog", bar);
        // Both anchors sit at the left end of the bar, halfway up. The dog therefore keeps its
        // fixed size whatever the bar's width, and the negative offset moves it out to the left.
        dog.SetAnchors({0, 0.5f}, {0, 0.5f});
        dog.SetAnchoredPosition({-95, 38});
        dog.SetSize({170, 170});
        dog.AddComponent<Game::PetController>(tweens, "hungry", 0.f);
        boardDog_ = dog.Handle();
    }
    RestartSeams::PetTubes = []() -> std::vector<GameClient::TubeInfo>* {
        return PetMod() ? &PetMod()->TubeInfos : nullptr;
    };
    RestartSeams::PetRefresh = [] {
        if (auto* pet = PetMod()) pet->RefreshProp({});
    };
    auto* pet = PetMod();
    // Everything below writes into the module's own links, so without a module there is nothing to
    // connect.
    if (!pet) return;
    Engine::UIManager* ui = &Manager();
    auto& links = pet->Links;
    links.OpenCoinClaim = [ui](int32_t coin, std::function<void(int32_t)> onDone) {
        // The counter holds the pet's coins back until they fly in.
        Item_Coin::MinusCoin = coin;
        Msg_Window_CoinClaim msg;
        msg.CoinCount = coin;
        msg.ShowGet = false;
        msg.OnDone = std::move(onDone);
        ui->ShowWindow(ToInt(WindowEnum::CoinClaim), &msg);
    };
    links.OpenPetWin = [ui](int32_t coin) {
        Msg_Window_PetWin msg;
        msg.CoinCount = coin;
        ui->ShowWindow(ToInt(WindowEnum::PetWin), &msg);
    };
    links.ShowPetTip = [this](const std::string& text, float seconds) { ShowPetTip(text, seconds); };
    links.RefreshGameScreen = [this](bool isRestart) {
        Msg_Window_Game msg;
        msg.isRestart = isRestart;
        RefreshUI(&msg);
    };
    links.PlayVoice = &PlayVoice;
    // The board is looked up when the link is called, and without one the restart does nothing.
    links.SceneRestartGame = [this] {
        if (Game::GameManager* board = Board()) board->RestartGame();
    };
}

// The seams are cleared even when the module is gone. Assigning an empty set drops all the
// module's callbacks at once, including those that hold this window.
void Window_Game::ClearPetLinks() {
    RestartSeams::PetTubes = nullptr;
    RestartSeams::PetRefresh = nullptr;
    if (auto* pet = PetMod()) pet->Links = {};
}

// Null when the node no longer resolves or carries no controller, so callers check before playing
// a clip. BoardDog works the same way.
Game::PetController* Window_Game::PetFigure() const {
    Engine::Node* n = GetScene().Resolve(petFigure_);
    return n ? n->GetComponent<Game::PetController>() : nullptr;
}

Game::PetController* Window_Game::BoardDog() const {
    Engine::Node* n = GetScene().Resolve(boardDog_);
    return n ? n->GetComponent<Game::PetController>() : nullptr;
}

void Window_Game::StartLevel() {
    auto* game = GameMod();
    if (!game) return;
    if (game->IsPet) {
        auto* pet = PetMod();
        // StartGame stands last, so a pet level is dealt only when the pet is unlocked and not
        // finished. If any part fails, the flag is cleared and the ladder level below takes over.
        if (!pet || !pet->IsUnlock() || pet->IsFinish() || !pet->StartGame(false, 0)) {
            Client::LogWarning("[Window_Game] the pet level cannot be played now: the ladder level is dealt");
            game->IsPet = false;
        }
    }
    // A separate check rather than an else, because the block above may just have cleared the
    // flag.
    if (!game->IsPet) game->StartGame(false, 0);
}

void Window_Game::RefreshPetProgress() {
    auto* pet = PetMod();
    if (!pet) return;
    // The clock check goes first, so anything it changes already counts in the values read below.
    pet->CheckClock();
    const bool finished = pet->IsFinish();
    // A finished pet shows a full bar without text. Otherwise, if Portions were 4, a progress of 1
    // would give 0.25 and "1/4".
    const int32_t p = finished ? GameClient::ModPetLevel::Portions : pet->LevelProgress;
    props.sliProgressPet = static_cast<float>(p) / GameClient::ModPetLevel::Portions;
    props.txtProgressPetText = finished ? "" : std::to_string(p) + "/" + std::to_string(GameClient::ModPetLevel::Portions);
    // While the eating tween runs the clip is left alone, or a refresh during a pour would cut the
    // meal short.
    if (Game::PetController* dog = BoardDog(); dog && !twnPetEat.IsActive()) dog->Play(p == 0 ? "hungry" : "casual");
}

void Window_Game::RefreshPetIcon() {
    auto* pet = PetMod();
    props.actPet = pet && pet->IsShow();
    // Runs before the early return, so the milk bar is brought up to date even when the pet button
    // is hidden.
    RefreshPetProgress();
    if (!props.actPet) return;
    const bool live = PetLive();
    // The button shows where a tap leads: the pet while the ladder level is played, the normal
    // level while the pet board is.
    props.actPetLevel = !live;
    props.actNormalLevel = live;
    std::string clip;
    if (!pet->IsUnlock()) {
        // A negative value means no clip has been picked yet. The random pick of 0 or 1 is kept,
        // so later refreshes do not make a locked pet switch between sleeping and sitting up.
        if (petLockedClip_ < 0) petLockedClip_ = static_cast<int>(std::random_device{}() % 2);
        clip = petLockedClip_ == 0 ? "sleep" : "casual";
    } else if (pet->IsFirstEnter || (!pet->IsFinish() && pet->LevelProgress == 0)) {
        // Sad covers a first entry still to come and an unfinished round without any progress.
        clip = "sad";
    } else {
        clip = pet->IsWakeUp() ? "casual" : "sleep";
    }
    if (Game::PetController* figure = PetFigure()) figure->Play(clip);
}

// Every pour on the pet board is a lap of milk for the dog by the bar.
void Window_Game::PetAte() {
    if (!PetLive()) return;
    Game::PetController* dog = BoardDog();
    if (!dog) return;
    dog->Play("eat");
    // Each pour restarts the wait: with pours at 0 and 0.5 seconds, the dog stops eating at 1.7
    // rather than 1.2.
    twnPetEat.Kill();
    twnPetEat = Manager().Tweens().DelayedCall(
        kEatSeconds,
        [this] {
            // Emptied before the refresh, because RefreshPetProgress does not touch the dog while
            // this tween counts as active.
            twnPetEat = {};
            RefreshPetProgress();
        },
        true);
}

// False means the pet did not take the refresh. True says only that it was passed on; the screen
// is redrawn when the module calls back.
bool Window_Game::PetRefreshProp() {
    auto* pet = PetMod();
    if (!PetLive() || !pet) return false;
    pet->RefreshProp([this] { FullRefresh(); });
    return true;
}

// The cases go in order: locked shows a tip, a first entry opens the introduction, a finished pet
// opens the sleep window. Only past these does the tap switch boards.
void Window_Game::BtnPet() {
    auto* pet = PetMod();
    auto* game = GameMod();
    if (!pet || !game) return;
    if (!pet->IsUnlock()) {
        const int32_t at = Client::Inst && Client::Inst->Config ? Client::Inst->Config->unlock_pet_level : 0;
        ShowPetTip(Plugin::Util::Format(GameClient::KitLocal("Unlock at level {0}"), std::to_string(at)), 2);
        return;
    }
    if (pet->IsFirstEnter) {
        if (Game::GameManager* board = Board(); board && board->guide) board->guide->Hide();
        Msg_Window_PetIntro msg;
        msg.Index = 2;
        Manager().ShowWindow(ToInt(WindowEnum::PetIntro), &msg);
        return;
    }
    if (pet->IsFinish()) {
        Msg_Window_PetSleep msg;
        msg.Index = 2;
        Manager().ShowWindow(ToInt(WindowEnum::PetSleep), &msg);
        return;
    }
    game->IsPet = !game->IsPet;
    if (game->IsPet) {
        PlayVoice("Audio/Dog_Hungry");
        // If no pet level can be dealt the flag goes back, and the rest of the method carries on
        // with the ladder level.
        if (!pet->StartGame(false, 0)) {
            Client::LogError("[Window_Game] no pet level could be dealt: the ladder level stays");
            game->IsPet = false;
        }
    }
    // A ladder level already dealt is kept, so coming back from the pet board does not deal a new
    // one.
    if (!game->IsPet && game->TubeInfos.empty()) game->StartGame(false, 0);
    Client::Log(std::string("[Window_Game] pet button: ") + (game->IsPet ? "the pet level" : "the ladder level"));
    FullRefresh();
    if (Game::GameManager* board = Board()) board->RestartGame();
    // The tip's tween is stopped before the tip is hidden, so it cannot act on the tip later.
    twnPetTip.Kill();
    props.actPetTip = false;
    Commit();
}

// What the rest of the screen (the pop-up queue, the chest, the opening)
// asks of the pet.
bool Window_Game::PetAwake() const {
    auto* pet = PetMod();
    return pet && pet->IsUnlock() && pet->IsWakeUp();
}

bool Window_Game::PetFirstEntry() const {
    auto* pet = PetMod();
    return pet && pet->IsUnlock() && pet->IsFirstEnter;
}

// The index goes straight to the window: the queue and the star flight pass 1, while BtnPet opens
// the same window itself with 2.
void Window_Game::OpenPetIntro(int32_t index) {
    Msg_Window_PetIntro msg;
    msg.Index = index;
    Manager().ShowWindow(ToInt(WindowEnum::PetIntro), &msg);
}

// No value means no module or a finished pet; 0 is a real answer, an unfinished round with nothing
// done yet.
std::optional<int32_t> Window_Game::PetLevelProgress() const {
    auto* pet = PetMod();
    if (!pet || pet->IsFinish()) return std::nullopt;
    return pet->LevelProgress;
}

std::string Window_Game::PetGreeting() const {
    auto* pet = PetMod();
    return pet ? pet->HungryTip() : std::string{};
}

}  // namespace Tovalen::GameUI
