/*
 * Starts a client on an archive that keeps nothing and sets up one playable board under a single
 * root node, inside the gameplay layout when that loads. Start installs the tables and callbacks
 * in the global Links before it makes the client, runs frames until the client is up, picks the
 * level, then adds the board controller. StartLevel has the client's game module deal the tubes,
 * and the controller builds its views from that. Wins and refreshes come back through the two
 * Links callbacks, which count, advance and relabel. These callbacks hold this object, so the
 * destructor clears them first.
 */
#include "BoardRun.h"

#include <cstdlib>

#include "Audio/AudioManager.h"
#include "Client/IArchiveStore.h"
#include "Client/Client.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Client/Table/TableAccess.h"
#include "Effect/EffectManager.h"
#include "Client/Modules/Ad/ModAd.h"
#include "Game/BoardArea.h"
#include "Game/GameManager.h"
#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Engine/Core/App.h"
#include "Tovalen/Engine/Scene/Image.h"
#include "Tovalen/Engine/Scene/Node.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/Scene/Text.h"
#include "Tovalen/Engine/Tween/TweenManager.h"
#include "Tovalen/Plugin/Util/Log.h"

#ifndef TOVALEN_DEFAULT_GAME_DB
#define TOVALEN_DEFAULT_GAME_DB ""
#endif

namespace Tovalen::App {

namespace {
// The board demo plays a level of its own choosing: nothing is read or saved,
// so it never touches a player's progress.
class BoardArchive final : public GameClient::IArchiveStore {
public:
    std::string GetArchive(bool) override { return "{}"; }
    void SaveArchive(const std::string&, bool) override {}
};
}  // namespace

namespace Log = Plugin::Util;
using GameClient::GameWindowId;

// Keeps references only, so the app, scene, assets and audio must outlive this object. Nothing is
// built until Start.
BoardRun::BoardRun(Engine::App& app, Engine::Scene& scene, Engine::Assets& assets, Engine::Audio::IAudio& audio)
    : app_(app), scene_(scene), assets_(assets), audio_(audio) {}

BoardRun::~BoardRun() {
    GameClient::ModLocalization::SetTables(nullptr);
    GameClient::Links() = GameClient::GameLinks{};
    // Destroying the root takes the wallpaper, layout, board and effects with it. The flush on the
    // next line removes the nodes now instead of waiting for a frame, so the board's components go
    // while the client still exists.
    if (root_) scene_.Destroy(*root_);
    scene_.FlushDestroyed();
    client_.reset();
    // The scheduler has to let go of the tween update here, because the tween manager itself is a
    // member and dies once this body ends.
    if (tweenUpdate_) app_.GetScheduler().RemoveUpdate(tweenUpdate_);
}

std::filesystem::path BoardRun::DefaultTables() {
    // A variable that is set but empty counts as unset, and the path from the build is used
    // instead.
    if (const char* env = std::getenv("TOVALEN_GAME_DB"); env && *env) return env;
    return TOVALEN_DEFAULT_GAME_DB;
}

// Once the tables check has passed, a false return leaves what was built so far in place for the
// destructor to take down.
bool BoardRun::Start(const BoardRunDef& def) {
    const std::filesystem::path tables = def.tables.empty() ? DefaultTables() : def.tables;
    std::error_code ec;
    // The error_code overload reports a missing path or a folder as false rather than throwing, so
    // bad tables end the start before anything is created.
    if (tables.empty() || !std::filesystem::is_regular_file(tables, ec)) {
        Log::LogError("[Board] no game tables at '" + tables.string() + "' (build the game_db target)");
        return false;
    }
    tweens_ = std::make_unique<Engine::TweenManager>();
    tweenUpdate_ = tweens_->AttachTo(app_.GetScheduler());

    auto& links = GameClient::Links();
    links.Tables = std::make_shared<GameClient::TableAccess>(tables);
    links.OpenWindow = [this](int32_t id, const Plugin::Json::JObjectPtr&) {
        Log::LogInfo("[Board] window " + std::to_string(id) + " opens");
        // Until the level-complete windows exist, a win goes straight on.
        if (id == GameWindowId::GameWin || id == GameWindowId::Reward || id == GameWindowId::GameWinTournament) {
            // Counted at once, while the level changes a second later, so WinsSeen can run ahead
            // of the label for that second.
            ++wins_;
            tweens_->DelayedCall(1.0, [this] {
                // Checked when the delay is over, not when the win arrives, since the call runs
                // from a later tween update.
                if (client_ && client_->Game) client_->Game->NextLevel(false);
                ShowLevel();
            });
        }
    };
    links.SendWindowMessage = [this](int32_t, const std::string& message, bool) {
        if (message == "RefreshUI") ShowLevel();
    };

    root_ = &scene_.CreateNode("Board");
    root_->SetAnchors({0, 0}, {1, 1});
    root_->SetSizeDelta({0, 0});
    Engine::Node& wallpaper = scene_.CreateNode("WallPaper", root_);
    wallpaper.SetAnchors({0, 0}, {1, 1});
    wallpaper.SetSizeDelta({0, 0});
    auto& wallImage = wallpaper.AddComponent<Engine::Image>();
    // The picture covers the whole screen, so it is kept from catching taps.
    wallImage.raycastTarget = false;
    if (auto sprite = assets_.LoadSprite("Theme/WallPaper/WallPaper_Bg_1")) wallImage.sprite = *sprite;

    // The board stands where the gameplay screen puts it, between its HUD
    // groups, so what the board shows is what a player's screen holds.
    screen_ = assets_.Instantiate("Windows/Window_Game", scene_, root_);
    if (Engine::Node* text = screen_ ? screen_->Find("Content/Top/Level/Text") : nullptr)
        levelLabel_ = text->GetComponent<Engine::Text>();
    // Also reached when the layout loads but has no such text. ShowLevel writes to whichever label
    // was settled on here.
    if (!levelLabel_) {
        Engine::Node& title = scene_.CreateNode("Level", root_);
        title.SetAnchors({0.5f, 1}, {0.5f, 1});
        title.SetAnchoredPosition({0, -190});
        title.SetSize({800, 110});
        levelLabel_ = &title.AddComponent<Engine::Text>();
        levelLabel_->SetFamily(Engine::Render::FontFamily::Title);
        levelLabel_->SetFontSize(84);
        levelLabel_->SetBold(true);
    }

    Engine::Node& effects = scene_.CreateNode("Effects", root_);
    effects.SetSizeDelta({0, 0});
    Effect::EffectManager::Create(Effect::EffectServices{scene_, assets_, *tweens_, app_.GetRandom()});
    if (!Audio::AudioManager::Instance())
        Audio::AudioManager::Create(scene_, Audio::AudioServices{audio_, assets_, app_.Prefs(), app_.GetRandom(),
                                                                 [] { return GameClient::Client::IsInited(); }});

    // The texts and icons read the same tables as the game's own launch.
    GameClient::ModLocalization::SetTables(links.Tables);
    client_ = std::make_unique<GameClient::Client>(app_, std::make_shared<BoardArchive>());
    client_->Host = GameClient::ClientHost{&scene_, root_, &assets_};
    client_->PreLoad();
    // These modules are there only after PreLoad, and they get their tables before InitStart runs.
    if (client_->Item) client_->Item->Tables = links.Tables.get();
    if (client_->Icon) {
        client_->Icon->Tables = links.Tables.get();
        client_->Icon->Assets = &assets_;
    }
    bool done = false;
    client_->InitStart([&done] { done = true; }, {});
    // The start may need frames to move on, so they are driven from here, 600 at most. A callback
    // that fires inside InitStart costs none.
    for (int i = 0; i < 600 && !done; ++i) app_.Frame();
    if (!done) {
        Log::LogError("[Board] the client did not finish starting");
        return false;
    }
    // The banner a player's gameplay screen carries, over its kept strip.
    if (client_->Ad) client_->Ad->ShowBanner("Game");
    // Levels below 1 are raised to 1: a request for 0 plays level 1. The current level is set to
    // the same number, so the board plays the newest unlocked level.
    client_->Level->UnlockedLevel = std::max(1, def.level);
    client_->Level->NowLevel = client_->Level->UnlockedLevel;
    client_->Game->TubeInfos.clear();
    if (def.curtain) client_->Game->CurtainContinuousRemain = 1;
    if (def.special > 0 && client_->SpecialLevel) {
        // Special level N, played from row N of the family that number N
        // reads (the client has just loaded, so no row is drawn yet).
        GameClient::ModSpecialLevel& special = *client_->SpecialLevel;
        special.NowLevel = def.special;
        (def.special % 3 != 0 ? special.Level3Index : special.Level4Index) = def.special;
        client_->Game->IsSpecial = true;
    }

    Engine::Node* content = screen_ ? screen_->Find("Content") : nullptr;
    Engine::Node& board = scene_.CreateNode("Game", content ? content : root_);
    if (content) {
        // First among its siblings, the board is drawn under the HUD groups, which therefore stay
        // visible and tappable over it.
        board.SetAsFirstSibling();
        Game::FitBoardArea(*screen_, board, BannerHeight());
    } else {
        board.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        board.SetAnchoredPosition({0, -40});
        board.SetSize({0, 0});
    }
    Game::GameManagerDef gm;
    gm.assets = &assets_;
    gm.tweens = tweens_.get();
    gm.gameTime = [this] { return app_.GetTime().TimeSinceStart(); };
    // Copied by value because the controller keeps the lambda after Start returns, when def may be
    // gone.
    const bool symbols = def.colorSymbols;
    gm.colorSymbols = [symbols] { return symbols; };
    manager_ = &board.AddComponent<Game::GameManager>(std::move(gm));
    // Without the layout the board is a sibling created after Effects and would cover them, so
    // they are moved back on top.
    effects.SetAsLastSibling();
    StartLevel();
    // StartLevel returns nothing, so a level that failed to start is recognised by a board without
    // tubes.
    return manager_ && !manager_->tubes.empty();
}

// Start fits the board above this height and the layout check reserves the same strip. Without a
// client or its advert module the default height stands in.
float BoardRun::BannerHeight() const {
    return client_ && client_->Ad ? client_->Ad->BannerAdHeight() : Game::kDefaultBannerHeight;
}

// The model is dealt first and the views are built from it, so a refused level leaves the
// controller without its Init. Needs the client and the controller in place.
void BoardRun::StartLevel() {
    if (!client_->Game->StartGame(false, 0)) {
        Log::LogError("[Board] level " + std::to_string(client_->Level->NowLevel) + " does not start");
        return;
    }
    manager_->Init();
    ShowLevel();
}

// The callbacks are installed before the client exists, so an early call has to pass quietly,
// hence the checks.
void BoardRun::ShowLevel() {
    if (levelLabel_ && client_ && client_->Level)
        levelLabel_->SetText("Level " + std::to_string(client_->Level->NowLevel));
}

}  // namespace Tovalen::App
