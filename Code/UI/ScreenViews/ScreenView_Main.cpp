/*
 * Takes the main screen from entry to exit: it puts up the wallpaper, launches the game once and
 * then opens gameplay. OnEnter creates loading_ before calling BeginInit, whose first pass with a
 * client opens the start window. That window reports back through OnDone, which leads to
 * OnStartDone and EnterMain(true); later entries go directly to EnterMain(false). The callbacks
 * capture this, so the screen view has to outlive their use. OnLeave drops loading_, which is why
 * its other users test it for null.
 */
#include "UI/ScreenViews/ScreenView_Main.h"

#include "Client/Client.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Tovalen/Engine/Scene/Image.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Plugin/Json/JObject.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "UI/WindowEnum.h"
#include "UI/Windows/Window_Game/Window_Game.h"
#include "UI/Windows/Window_Loading/Window_Loading.h"
#include "UI/Windows/Window_Start/Window_Start.h"

namespace Tovalen::GameUI {
using GameClient::Client;

ScreenView_Main::ScreenView_Main()
    : UIScreenView(static_cast<int32_t>(ScreenViewEnum::Main),
                   {ToInt(WindowEnum::Start), ToInt(WindowEnum::Game), ToInt(WindowEnum::GameWin),
                    ToInt(WindowEnum::Reward), ToInt(WindowEnum::Shop), ToInt(WindowEnum::Setting)}) {}

// Defaulted here, not in the header, because unique_ptr needs the complete Window_Loading type to
// delete it.
ScreenView_Main::~ScreenView_Main() = default;

void ScreenView_Main::OnEnter(Engine::Node& backdrop) {
    loading_ = std::make_unique<Window_Loading>(Manager(), backdrop);
    // The theme is looked up at each call, so a later change is picked up. Without a client or
    // theme module the answer is the id right after the base, such as 401 for a base of 400.
    loading_->currentWallpaper = [] {
        const int32_t base = GameClient::ToInt(GameClient::ItemType::WallPaper);
        return Client::Inst && Client::Inst->Theme ? Client::Inst->Theme->CurrentThemeId(base) : base + 1;
    };
    BeginInit();
}

void ScreenView_Main::OnLeave() { loading_.reset(); }

Engine::Node* ScreenView_Main::WallpaperNode() const {
    Engine::Image* image = loading_ ? loading_->imgBackdrop() : nullptr;
    return image ? &image->GetNode() : nullptr;
}

void ScreenView_Main::BeginInit() {
    Client* client = Client::Inst;
    // Returning before IsLoad is set leaves the launch open for a later entry that has a client.
    if (!client || !launchClient) return;  // a framework without a game to launch: the wallpaper only
    if (IsLoad) {
        EnterMain(false);
        return;
    }
    // Set before the start window opens, so entering again during the launch cannot begin a second
    // one.
    IsLoad = true;
    // Modules open windows by number through the game links; without another
    // opener they reach the framework of the moment (never a pointer kept
    // from one that has since gone, as when the game's screens are rebuilt).
    auto& links = GameClient::Links();
    // An opener installed earlier is kept. This default ignores the JSON argument.
    if (!links.OpenWindow)
        links.OpenWindow = [](int32_t id, const Plugin::Json::JObjectPtr&) {
            if (Engine::UIManager* ui = Engine::UIManager::Current()) ui->ShowWindow(id);
        };
    if (!links.SendWindowMessage)
        links.SendWindowMessage = [](int32_t id, const std::string& message, bool arg) {
            Engine::UIManager* ui = Engine::UIManager::Current();
            if (!ui || id != ToInt(WindowEnum::Game)) return;
            // Only three messages get through: AddAction and HideUI set their own msgEnum,
            // RefreshUI goes out with the default one, and other text is dropped unsent.
            Msg_Window_Game msg;
            if (message == "AddAction")
                msg.msgEnum = Window_Game_MsgEnum::AddAction;
            else if (message == "HideUI")
                msg.msgEnum = Window_Game_MsgEnum::HideUI;
            else if (message != "RefreshUI")
                return;
            msg.isRestart = arg;
            ui->SendMessage(id, &msg);
        };
    // The host may have pre-loaded already to hand the modules their tables.
    if (client->mods.empty()) client->PreLoad();
    // OnLoaded reads onClientReady when it fires, so a host may still assign that hook after this
    // point.
    Msg_Window_Start msg;
    msg.OnDone = [this] { OnStartDone(); };
    msg.OnLoaded = [this] {
        if (onClientReady) onClientReady();
    };
    Manager().ShowWindow(ToInt(WindowEnum::Start), &msg, true, Engine::UILayer::Top);
}

void ScreenView_Main::OnStartDone() {
    if (Client* client = Client::Inst; client && client->Analytics) client->Analytics->ReportEvent("Game_Open", Plugin::Json::JObject::New());
    // The screen may have been left while the start window was running, in which case there is no
    // wallpaper to set up.
    if (loading_) loading_->InitBackdrop();
    if (Client* client = Client::Inst; client && client->Vask) client->Vask->InitLeaderboard();
    EnterMain(true);
}

// The first route available wins: the enterMain hook, then the player module, then the gameplay
// window itself. The hook therefore also replaces the RestoreIAP call made on the first entry.
void ScreenView_Main::EnterMain(bool isFirstEnter) {
    if (enterMain) {
        enterMain(isFirstEnter);
        return;
    }
#if __has_include("Client/Modules/Player/ModPlayer.h")
    if (Client* client = Client::Inst; client && client->Player) {
        client->Player->CheckEnterMain(isFirstEnter);
        if (isFirstEnter) client->Player->RestoreIAP(false);
        return;
    }
#endif
    Manager().ShowWindow(ToInt(WindowEnum::Game));
}

void ScreenView_Main::BeginExit() {
    // Owned windows that were not opened are skipped.
    for (int32_t id : OwnedWindows())
        if (Manager().IsOpen(id)) Manager().CloseWindow(id);
}

}  // namespace Tovalen::GameUI
