#include "Autoplay.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "Client/Client.h"
#include "Client/Modules/Game/TubeInfo.h"
#include "Runner.h"
#include "Tovalen/Engine/Scene/UiDump.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "Tovalen/Engine/UI/UIWindow.h"
#include "UI/UILauncher.h"
#include "UI/WindowEnum.h"
#include "UI/Windows/Window_Game/Window_Game.h"
#include "UI/Windows/Window_GameWin/Window_GameWin.h"
#include "UI/Windows/Window_GameWinTournament/Window_GameWinTournament.h"
#include "UI/Windows/Window_Reward/Window_Reward.h"
#include "UI/Windows/Window_StageTaskIntro/Component_StageTask.h"

#include "BoardTaps.h"
#include "Game/GameManager.h"

namespace Tovalen::App {

namespace {

using GameUI::WindowEnum;
using GameUI::ToInt;

GameClient::Client* ClientOf() { return GameClient::Client::Inst; }

std::string WindowName(int id) {
    const std::string_view path = GameUI::WindowPath(static_cast<WindowEnum>(id));
    return std::string(path.substr(path.rfind('/') + 1));
}

}  // namespace

Autoplay::Autoplay(Runner& runner, AutoplayOptions options) : runner_(runner), options_(std::move(options)) {}

Autoplay::~Autoplay() = default;

Engine::UIManager& Autoplay::Ui() {
    Engine::UIManager* ui = Engine::UIManager::Current();
    if (!ui) {
        // A program without a window framework: the windows get one of
        // their own over the same scene.
        ownUi_ = std::make_unique<Engine::UIManager>(runner_.GetApp(), runner_.GetScene(), runner_.GetAssets());
        GameUI::UILauncher::Launch(*ownUi_);
        GameUI::UILauncher::InstallLinks();
        ui = ownUi_.get();
    }
    if (!ui->CurrentScreenView()) {
        if (Engine::Node* showcase = runner_.GetScene().Find("Showcase")) showcase->SetActive(false);
        ui->ShowScreenView(ToInt(GameUI::ScreenViewEnum::Main));
    }
    return *ui;
}

void Autoplay::EnsureBoard() {
    if (Game::GameManager::Instance()) return;
    // No gameplay screen has put the board up: it goes over the wallpaper,
    // under every window, as that screen would place it.
    Engine::UIManager& ui = Ui();
    Engine::Node& board = runner_.GetScene().CreateNode("Game", &ui.BackdropNode());
    board.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    board.SetSize({0, 0});
    Game::GameManagerDef def;
    def.assets = &runner_.GetAssets();
    def.tweens = &ui.Tweens();
    def.gameTime = [this] { return runner_.GetApp().GetTime().TimeSinceStart(); };
    board.AddComponent<Game::GameManager>(std::move(def));
    ownBoard_ = board.Handle();
}

bool Autoplay::WaitFor(const std::function<bool()>& cond, double seconds) { return RunUntil(runner_, cond, seconds); }

AutoplayResult Autoplay::Run(const std::function<void(const std::string& line)>& report) {
    auto say = [&](const std::string& line) {
        if (report) report(line);
    };
    if (!WaitFor([] { return GameClient::Client::IsInited(); }, 30)) {
        result_.error = "the client did not start";
        return result_;
    }
    // A start further up the ladder is taken as a saved ladder would be:
    // before the gameplay screen deals its first level.
    if (GameClient::Client* c = ClientOf(); c && c->Level && options_.fromLevel > 0)
        c->Level->UnlockedLevel = c->Level->NowLevel = options_.fromLevel;
    // The player's hands are on the board once the start screen has gone
    // (after its minimum splash time, or the splash advert).
    Engine::UIManager& ui = Ui();
    if (!WaitFor([&] { return !ui.IsOpen(ToInt(WindowEnum::Start)); }, 30)) {
        result_.error = "the start screen did not close";
        return result_;
    }
    GameClient::Client* client = ClientOf();
    if (!client || !client->Game || !client->Level) {
        result_.error = "no game or level module";
        return result_;
    }
    if (options_.fromLevel > 0 && client->Level->NowLevel != options_.fromLevel) {
        result_.error = "the gameplay screen did not open at level " + std::to_string(options_.fromLevel);
        return result_;
    }
    result_.startLevel = client->Level->UnlockedLevel;
    if (!options_.shotDir.empty()) std::filesystem::create_directories(options_.shotDir);
    // The level-complete windows and whatever follows them, until the next
    // level's board is up and nothing asks for an answer.
    auto settle = [&](const std::function<bool()>& next, const std::string& what) {
        for (double waited = 0; waited < options_.levelTimeLimit; waited += 0.25) {
            const bool answered = AnswerWindows();
            if (next() && !answered) return true;
            runner_.RunSeconds(0.25);
        }
        result_.error = "the windows after " + what + " did not lead on (" + OpenWindowsText() + ")";
        return false;
    };
    // A special level on the board (an accepted offer, or one resumed) is
    // played before the ladder goes on; it does not count as a ladder level.
    auto playSpecials = [&] {
        while (client->Game->IsSpecial) {
            const int number = client->SpecialLevel ? client->SpecialLevel->NowLevel : 0;
            const std::string what = "special level " + std::to_string(number);
            int pours = 0;
            coinTried_ = false;
            if (!PlayLevel(pours)) {
                if (result_.error.empty()) result_.error = what + " was not won";
                return false;
            }
            if (!settle([&] { return !client->Game->IsSpecial && !client->Game->TubeInfos.empty(); }, what))
                return false;
            ++result_.specialWon;
            result_.pours += pours;
            say("[Autoplay] " + what + " won in " + std::to_string(pours) + " pours");
        }
        return true;
    };
    for (int n = 0; n < options_.levels && playSpecials(); ++n) {
        const int level = client->Level->UnlockedLevel;
        int pours = 0;
        coinTried_ = false;
        claimTried_ = false;
        if (!PlayLevel(pours)) {
            if (result_.error.empty()) result_.error = "level " + std::to_string(level) + " was not won";
            break;
        }
        if (!settle([&] { return client->Level->UnlockedLevel > level && !client->Game->TubeInfos.empty(); },
                    "level " + std::to_string(level)))
            break;
        ++result_.won;
        result_.pours += pours;
        say("[Autoplay] ladder level " + std::to_string(level) + " won in " + std::to_string(pours) + " pours");
    }
    if (result_.won == options_.levels) playSpecials();
    result_.endLevel = client->Level->UnlockedLevel;
    return result_;
}

bool Autoplay::PlayLevel(int& pours) {
    GameClient::Client* client = ClientOf();
    GameClient::ModGame& game = *client->Game;
    EnsureBoard();
    if (game.TubeInfos.empty()) {
        game.StartGame(false, 0);
        if (auto* board = Game::GameManager::Instance()) board->RestartGame();
    }
    const int level = client->Level->UnlockedLevel;
    const bool special = game.IsSpecial;
    // Errors name the level as the log lines do.
    const std::string what = special && client->SpecialLevel
                                 ? "special level " + std::to_string(client->SpecialLevel->NowLevel)
                                 : "level " + std::to_string(level);
    if (game.TubeInfos.empty()) {
        result_.error = what + " did not start";
        return false;
    }
    const SolvedLevel solved = SolveTubes(game.TubeInfos);
    if (!solved.error.empty()) {
        result_.error = what + ": " + solved.error;
        return false;
    }
    for (std::size_t i = 0; i < solved.moves.size(); ++i) {
        const auto [from, to] = solved.moves[i];
        // A window that opened over the board mid-level (the first curtain
        // level's introduction, say) is answered first, as a player would.
        for (int k = 0; k < 8 && AnswerWindows(); ++k) runner_.RunSeconds(0.25);
        Game::GameManager* board = Game::GameManager::Instance();
        if (!board) {
            result_.error = what + ": no board to pour on";
            return false;
        }
        if (!BoardTaps(runner_, *board, game).Pour(from, to)) {
            ++result_.boardRefusals;
            if (!options_.allowRefused) {
                // A player there would see the tap do nothing: the run stops.
                result_.error = what + ": pour " + std::to_string(i + 1) + " of " +
                                std::to_string(solved.moves.size()) + " (tube " + std::to_string(from) + " to tube " +
                                std::to_string(to) + ") was refused by the board";
                return false;
            }
            BoardTaps(runner_, *board, game).PourInModel(from, to);
        } else if (i == 0 && !TakeBackFirstPour(from, to)) {
            result_.error = "level " + std::to_string(level) + ": the first pour was undone and then refused";
            return false;
        }
        ++pours;
    }
    // The win hands over to the level module (or the special levels, which
    // leave the ladder where it is), which opens its window.
    return WaitFor([&] { return special ? !game.IsSpecial : client->Level->UnlockedLevel > level; }, 15);
}

void Autoplay::Seen(int windowId) {
    const std::string name = WindowName(windowId);
    if (std::find(result_.windowsSeen.begin(), result_.windowsSeen.end(), name) == result_.windowsSeen.end())
        result_.windowsSeen.push_back(name);
    // A level-complete window carrying the challenge panel gets a picture of its own.
    const bool panel = GameUI::Component_StageTask::IsShow() &&
                       (windowId == ToInt(WindowEnum::GameWin) || windowId == ToInt(WindowEnum::Reward));
    const int key = panel ? -windowId : windowId;
    if (options_.shotDir.empty() || shotTaken_.count(key)) return;
    shotTaken_.insert(key);
    const std::string shot = panel ? name + "_StageTask" : name;
    const std::string file = (std::filesystem::path(options_.shotDir) / ("autoplay-" + shot + ".png")).string();
    if (runner_.Screenshot(file)) result_.shots.push_back(file);
}

std::string Autoplay::OpenWindowsText() {
    Engine::UIManager& ui = Ui();
    std::string text;
    for (int32_t id : ui.RegisteredIds()) {
        if (!ui.IsOpen(id)) continue;
        if (!text.empty()) text += ", ";
        text += WindowName(id);
    }
    GameClient::Client* client = ClientOf();
    text += text.empty() ? "no window open" : " open";
    text += "; ladder at " + std::to_string(client->Level->UnlockedLevel) + ", board " +
            (client->Game->TubeInfos.empty() ? "empty" : "dealt");
    return text;
}

bool Autoplay::TapButton(int windowId, const std::string& path) {
    Engine::UIWindow* window = Ui().GetWindow(windowId);
    Engine::Node* root = window ? window->Root() : nullptr;
    Engine::Node* node = root ? root->Find(path) : nullptr;
    if (!node || !node->ActiveInHierarchy()) return false;
    const Engine::Rect r = Engine::CanvasBounds(runner_.GetScene(), *node);
    // Straight to the scene: window pictures are taken after a settling wait,
    // so no picture of the frame before the tap is needed.
    runner_.GetScene().Input().Tap({r.x + r.w / 2, r.y + r.h / 2});
    return true;
}

bool Autoplay::AnswerWindows() {
    Engine::UIManager& ui = Ui();
    // Topmost first: a window over another is answered before it.
    static const WindowEnum order[] = {WindowEnum::AwardShow,     WindowEnum::CoinClaim,        WindowEnum::StarRewardBox,
                                       WindowEnum::NetTip,        WindowEnum::CommonTip,        WindowEnum::WinStreakConfirm2,
                                       WindowEnum::NoAvaliableMoves, WindowEnum::BuyProp,       WindowEnum::GameWin,
                                       WindowEnum::Reward,        WindowEnum::GameWinTournament, WindowEnum::DailyReward,
                                       WindowEnum::StageTaskIntro,
                                       WindowEnum::StarTournamentTip, WindowEnum::RemoveAds,    WindowEnum::SpecialLevel,
                                       WindowEnum::CurtainUnlock, WindowEnum::Feedback,         WindowEnum::Praise,
                                       WindowEnum::Reset,         WindowEnum::Setting};
    for (WindowEnum e : order) {
        const int id = ToInt(e);
        if (!ui.IsOpen(id)) continue;
        // Let the window settle before it is pictured and answered: the
        // level-complete windows until they take buttons, unless the chest
        // opens over them first (answered on the next round).
        runner_.RunSeconds(0.6);
        if (e == WindowEnum::GameWin || e == WindowEnum::Reward || e == WindowEnum::GameWinTournament) {
            auto idle = [&] {
                auto* gameWin = ui.GetWindow<GameUI::Window_GameWin>(id);
                auto* reward = ui.GetWindow<GameUI::Window_Reward>(id);
                auto* tournament = ui.GetWindow<GameUI::Window_GameWinTournament>(id);
                return (gameWin && gameWin->IsTweenFinish()) || (reward && reward->IsTweenFinish()) ||
                       (tournament && tournament->IsTweenFinish());
            };
            auto over = [&] {
                return ui.IsOpen(ToInt(WindowEnum::StarRewardBox)) || ui.IsOpen(ToInt(WindowEnum::CoinClaim)) ||
                       ui.IsOpen(ToInt(WindowEnum::AwardShow)) || ui.IsOpen(ToInt(WindowEnum::NetTip));
            };
            // The challenge panel fills and claims before the player goes on.
            auto busy = [] { return GameUI::Component_StageTask::IsBusy(); };
            WaitFor([&] { return !ui.IsOpen(id) || (idle() && !busy()) || over(); }, 15);
            if (!idle() || busy()) return true;
            runner_.RunSeconds(0.3);
        }
        if (!ui.IsOpen(id)) return true;
        Seen(id);
        switch (e) {
            case WindowEnum::AwardShow:
            case WindowEnum::CurtainUnlock:  // a tap anywhere
                TapButton(id, "Content");
                break;
            case WindowEnum::CoinClaim:
                // One go at the multiplier's advert; a video that did not
                // pay leaves the plain claim.
                if (options_.watchAds && !claimTried_) {
                    claimTried_ = true;
                    TapButton(id, "Content/BtnMulti");
                } else {
                    TapButton(id, "Content/BtnClaim");
                }
                break;
            case WindowEnum::StarRewardBox:
                if (!TapButton(id, "Content/BtnGet")) TapButton(id, "Content/BtnPlay");
                break;
            case WindowEnum::NetTip:
            case WindowEnum::WinStreakConfirm2:
                TapButton(id, "Content/Top/BtnClose");
                break;
            case WindowEnum::BuyProp:
                AnswerBuyProp(id);
                break;
            case WindowEnum::CommonTip:
                if (!TapButton(id, "Content/Bottom/BtnYes")) TapButton(id, "Content/BtnClose");
                break;
            case WindowEnum::GameWin: {
                auto* win = ui.GetWindow<GameUI::Window_GameWin>(id);
                if (win && !win->IsTweenFinish()) break;
                // One go at the advert per window, as a player would: an
                // advert that is not ready does not count as tried.
                if (options_.watchAds && win && !coinTried_ && !win->IsTryGetAdCoin() &&
                    TapButton(id, "Content/BtnCoin")) {
                    coinTried_ = true;
                    break;
                }
                if (!TapButton(id, "Content/BtnContinue")) TapButton(id, "Content/BtnNext");
                break;
            }
            case WindowEnum::SpecialLevel:
                // Every offer is taken.
                TapButton(id, "Content/BtnPlay");
                break;
            case WindowEnum::GameWinTournament: {
                auto* win = ui.GetWindow<GameUI::Window_GameWinTournament>(id);
                if (win && !win->IsTweenFinish()) break;
                TapButton(id, "Content/BtnContinue");
                break;
            }
            case WindowEnum::Reward: {
                auto* win = ui.GetWindow<GameUI::Window_Reward>(id);
                if (win && !win->IsTweenFinish()) break;
                TapButton(id, "Content/BtnContinue");
                break;
            }
            default:
                // Windows of other flows: their close button, as a player
                // who only wants to play on would.
                if (!TapButton(id, "Content/BtnClose")) TapButton(id, "Content/Top/BtnClose");
                break;
        }
        return true;
    }
    return false;
}

}  // namespace Tovalen::App

namespace Tovalen::App {

namespace {
// The process's peak resident memory so far.
double PeakMemoryMiB() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}
}  // namespace

int RunAutoplay(Runner& runner) {
    const AppOptions& o = runner.Options();
    AutoplayOptions options;
    options.levels = *o.autoplay;
    options.fromLevel = o.autoplayFrom;
    options.allowRefused = o.allowRefused;
    // With a behaviour file the desktop SDK decides how each advert ends.
    options.watchAds = !o.sdkConfigFile.empty();
    if (!o.screenshotFile.empty()) {
        const std::filesystem::path parent = std::filesystem::path(o.screenshotFile).parent_path();
        options.shotDir = parent.empty() ? "." : parent.string();
    }
    Autoplay autoplay(runner, options);
    const auto start = std::chrono::steady_clock::now();
    const int64_t startFrame = runner.GetApp().GetTime().FrameCount();
    const AutoplayResult result = autoplay.Run([](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);  // a long run shows its progress as it goes
    });
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int64_t frames = runner.GetApp().GetTime().FrameCount() - startFrame;
    std::printf("[Autoplay] %d of %d levels won (ladder %d -> %d); windows: ", result.won, options.levels,
                result.startLevel, result.endLevel);
    for (std::size_t i = 0; i < result.windowsSeen.size(); ++i)
        std::printf("%s%s", i ? ", " : "", result.windowsSeen[i].c_str());
    std::printf("\n");
    if (result.specialWon) std::printf("[Autoplay] %d special levels won on the way\n", result.specialWon);
    if (result.boardRefusals)
        std::printf("[Autoplay] %d pours the board did not take from taps were made in the level's model\n",
                    result.boardRefusals);
    std::printf("[Autoplay] %d levels, %d pours, %.1f s wall, %lld frames (%.0f a level), %d pictures painted, "
                "peak memory %.1f MiB\n",
                result.won, result.pours, wall, static_cast<long long>(frames),
                result.won ? static_cast<double>(frames) / result.won : 0.0, runner.Timing().frames, PeakMemoryMiB());
    if (result.undosUsed)
        std::printf("[Autoplay] %d Undos used, %d refills bought for %d coins, %d coin packs from the store\n",
                    result.undosUsed, result.propsBought, result.coinsSpent, result.storePurchases);
    if (!result.shots.empty()) std::printf("[Autoplay] window pictures in %s\n", options.shotDir.c_str());
    if (!result.error.empty()) std::fprintf(stderr, "[Autoplay] stopped: %s\n", result.error.c_str());
    std::fflush(stdout);
    const int end = runner.RunToEnd();
    return result.won == options.levels && end == 0 ? 0 : 1;
}

}  // namespace Tovalen::App
