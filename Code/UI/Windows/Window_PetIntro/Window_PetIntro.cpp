/*
 * Introduces the pet mode on one of two pages, chosen by the message's index. Page 1 is a short
 * hint that closes by itself or on a tap, and OnClose then points the guide at the pet button. The
 * other page stays until its feed button starts a pet level and restarts the board.
 */
#include "UI/Windows/Window_PetIntro/Window_PetIntro.h"

#include "Audio/AudioManager.h"
#include "Client/Client.h"
#include "Game/GameManager.h"
#include "Game/PetController.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "UI/Components/Component_AlphaBG.h"
#include "UI/Components/Component_Guide.h"
#include "UI/WindowEnum.h"
#include "Util/KitLocal.h"

namespace Tovalen::GameUI {

using P = Props_Window_PetIntro;

void P::Describe(Engine::PropsSchema<P>& s) {
    s.Field("actContent1", "Content/1", &P::actContent1);
    s.Field("actContent2", "Content/2", &P::actContent2);
}

Window_PetIntro::Window_PetIntro(std::string assetPath) : GameWindow(std::move(assetPath)), steps_(*this) {}

void Window_PetIntro::OnLoad() {
    GameWindow::OnLoad();
    BindButton("Content", &Window_PetIntro::BtnClick);
    BindButton("Content/2/BtnFeed", &Window_PetIntro::BtnFeed);
    AddDogs();
}

// Called once from OnLoad, so that each dog gets a single controller however often the window
// opens.
void Window_PetIntro::AddDogs() {
    Engine::TweenManager& tweens = Manager().Tweens();
    if (Engine::Node* dog = Flow::Part(*this, "Content/1/Pet")) dog->AddComponent<Game::PetController>(tweens, "hungry");
    if (Engine::Node* dog = Flow::Part(*this, "Content/2/Pet")) dog->AddComponent<Game::PetController>(tweens, "sad");
}

void Window_PetIntro::OnOpen(const Engine::UIMessage* message) {
    // Without a message the page of the previous opening is kept.
    if (const auto* msg = Engine::MessageAs<Msg_Window_PetIntro>(message)) index_ = msg->Index;
    props.actContent1 = index_ == 1;
    props.actContent2 = index_ != 1;
    Commit();
    steps_.Bump();
    if (index_ == 1) {
        steps_.After(kHintSeconds, [this] { Close(); });
        if (auto* audio = Audio::AudioManager::Instance()) audio->VoicePlayer.PlayOnce("Audio/Dog_Hungry");
    }
}

void Window_PetIntro::OnClose() {
    steps_.Bump();
    // The props still tell which page was open, and only the hint goes on to the guide.
    if (!props.actContent1) return;
    // The short hint leaves the hand on the pet button, where the mode starts.
    Game::GameManager* board = Game::GameManager::Instance();
    Engine::UIWindow* game = Manager().GetWindow(ToInt(WindowEnum::Game));
    Engine::Node* button = game && game->Root() ? game->Root()->Find("Content/Top/BtnPet") : nullptr;
    if (board && board->guide && button) board->guide->Show(button->WorldPosition(), "", true);
}

void Window_PetIntro::BtnClick() {
    // Taps on the content are ignored on the feeding page, which leaves only its button.
    if (!isOpen || props.actContent2) return;
    Close();
}

void Window_PetIntro::BtnFeed() {
    if (!isOpen) return;
    GameClient::Client* client = Flow::ClientInst();
    auto* pet = client ? client->PetLevel : nullptr;
    if (pet && client->Game) {
        pet->IsFirstEnter = false;
        // The mode is switched on before the level is dealt and taken back if StartGame fails. The
        // save and the board's restart follow in both cases, while IsFirstEnter stays false.
        client->Game->IsPet = true;
        if (!pet->StartGame(false, 0)) {
            GameClient::Client::LogError("[Window_PetIntro] no pet level could be dealt: the ladder level stays");
            client->Game->IsPet = false;
        }
        pet->SaveInfo(true);
        if (Game::GameManager* board = Game::GameManager::Instance()) board->RestartGame();
    }
    Component_AlphaBG::Hide();
    Close();
    if (pet && pet->Links.ShowPetTip) pet->Links.ShowPetTip(GameClient::KitLocal("Click to Switch Mode"), 10);
}

}  // namespace Tovalen::GameUI
