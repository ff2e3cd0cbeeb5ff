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
#include "Tovalen/LevelGen/Solver.h"
#include "UI/UILauncher.h"
#include "UI/WindowEnum.h"
#include "UI/Windows/Window_Game/Window_Game.h"
#include "UI/Windows/Window_GameWin/Window_GameWin.h"
#include "UI/Windows/Window_Reward/Window_Reward.h"

#if __has_include("Game/GameManager.h")
#include "Game/GameManager.h"
#define TOVALEN_AUTOPLAY_BOARD 1
#endif

namespace Tovalen::App {

namespace {

using GameUI::WindowEnum;
using GameUI::ToInt;

constexpr double kStep = 1.0 / 60;

GameClient::Client* ClientOf() { return GameClient::Client::Inst; }

std::string WindowName(int id) {
    const std::string_view path = GameUI::WindowPath(static_cast<WindowEnum>(id));
    return std::string(path.substr(path.rfind('/') + 1));
}

LevelGen::TubeSpec SpecOf(const GameClient::TubeInfo& t) {
    LevelGen::TubeSpec s;
    s.ColorIds = t.ColorIds;
    s.IsAdd = t.IsAdd;
    s.AddCount = t.AddCount;
    s.IsHide = t.IsHide;
    s.ShowBottomOnHide = t.ShowBottomOnHide;
    s.hideCount = t.hideCount;
    s.CurtainTarget = t.CurtainTarget;
    s.IsCurtainOpen = t.IsCurtainOpen;
    return s;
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
#ifdef TOVALEN_AUTOPLAY_BOARD
    if (Game::GameManager::Instance()) return;
    // No gameplay screen has put the board up: it goes over the wallpaper,
    // under every window, as that screen would place it.
    Engine::UIManager& ui = Ui();
    Engine::Node& board = runner_.GetScene().CreateNode("Game", &ui.BackdropNode());
    board.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    board.SetAnchoredPosition({0, GameUI::Window_Game::kBoardCentreY});
    board.SetSize({0, 0});
    Game::GameManagerDef def;
    def.assets = &runner_.GetAssets();
    def.tweens = &ui.Tweens();
    def.gameTime = [this] { return runner_.GetApp().GetTime().TimeSinceStart(); };
    board.AddComponent<Game::GameManager>(std::move(def));
    ownBoard_ = board.Handle();
#endif
}

bool Autoplay::WaitFor(const std::function<bool()>& cond, double seconds) {
    for (double t = 0; t < seconds; t += kStep) {
        if (cond()) return true;
        runner_.RunFrames(1);
    }
    return cond();
}

AutoplayResult Autoplay::Run(const std::function<void(const std::string& line)>& report) {
    auto say = [&](const std::string& line) {
        if (report) report(line);
    };
    if (!WaitFor([] { return GameClient::Client::IsInited(); }, 30)) {
        result_.error = "the client did not start";
        return result_;
    }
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
    if (options_.fromLevel > 0 && options_.fromLevel != client->Level->UnlockedLevel) StartAt(options_.fromLevel);
    result_.startLevel = client->Level->UnlockedLevel;
    if (!options_.shotDir.empty()) std::filesystem::create_directories(options_.shotDir);
    for (int n = 0; n < options_.levels; ++n) {
        const int level = client->Level->UnlockedLevel;
        int pours = 0;
        coinTried_ = false;
        if (!PlayLevel(pours)) {
            if (result_.error.empty()) result_.error = "level " + std::to_string(level) + " was not won";
            break;
        }
        // The level-complete windows and whatever follows them, until the
        // next level's board is up and nothing asks for an answer.
        double waited = 0;
        bool settled = false;
        while (waited < options_.levelTimeLimit) {
            const bool answered = AnswerWindows();
            const bool next = client->Level->UnlockedLevel > level && !client->Game->TubeInfos.empty();
            if (next && !answered) {
                settled = true;
                break;
            }
            runner_.RunSeconds(0.25);
            waited += 0.25;
        }
        if (!settled) {
            result_.error = "the windows after level " + std::to_string(level) + " did not lead on (" +
                            OpenWindowsText() + ")";
            break;
        }
        ++result_.won;
        result_.pours += pours;
        say("[Autoplay] level " + std::to_string(level) + " won in " + std::to_string(pours) + " pours");
    }
    result_.endLevel = client->Level->UnlockedLevel;
    return result_;
}

void Autoplay::StartAt(int level) {
    GameClient::Client& client = *ClientOf();
    // As if the player had climbed there: the ladder moves and the board
    // the gameplay screen dealt is dealt again for that level.
    client.Level->UnlockedLevel = level;
    client.Level->NowLevel = level;
    client.Game->TubeInfos.clear();
    EnsureBoard();
    client.Game->StartGame(false, 0);
#ifdef TOVALEN_AUTOPLAY_BOARD
    if (auto* board = Game::GameManager::Instance()) board->Init();
#endif
    runner_.RunFrames(2);
}

bool Autoplay::PlayLevel(int& pours) {
    GameClient::Client* client = ClientOf();
    GameClient::ModGame& game = *client->Game;
    EnsureBoard();
#ifdef TOVALEN_AUTOPLAY_BOARD
    if (game.TubeInfos.empty()) {
        game.StartGame(false, 0);
        if (auto* board = Game::GameManager::Instance()) board->Init();
    }
#else
    if (game.TubeInfos.empty()) game.StartGame(false, 0);
#endif
    if (game.TubeInfos.empty()) {
        result_.error = "level " + std::to_string(client->Level->UnlockedLevel) + " did not start";
        return false;
    }
    std::vector<LevelGen::TubeSpec> specs;
    for (const GameClient::TubeInfo& t : game.TubeInfos) specs.push_back(SpecOf(t));
    const LevelGen::SolveResult solved = LevelGen::Solve(specs);
    if (solved.status != LevelGen::SolveStatus::Solved) {
        result_.error = "level " + std::to_string(client->Level->UnlockedLevel) + ": " +
                        LevelGen::ToString(solved.status) + " " + solved.error;
        return false;
    }
    const int level = client->Level->UnlockedLevel;
    for (const LevelGen::Move& m : solved.moves) {
        ApplyPour(m.From, m.To);
        ++pours;
    }
    // The win hands over to the level module, which opens its window.
    return WaitFor([&] { return client->Level->UnlockedLevel > level; }, 15);
}

void Autoplay::ApplyPour(int from, int to) {
    GameClient::ModGame& game = *ClientOf()->Game;
#ifdef TOVALEN_AUTOPLAY_BOARD
    if (auto* board = Game::GameManager::Instance();
        board && from < static_cast<int>(board->tubes.size()) && to < static_cast<int>(board->tubes.size())) {
        auto snapshot = [&game] {
            std::vector<std::vector<int>> ids;
            for (const auto& t : game.TubeInfos) ids.push_back(t.ColorIds);
            return ids;
        };
        const auto before = snapshot();
        // Every tube back in its place first: a tube still flying home from
        // its last pour would take a tap meant for the one under it.
        auto settled = [board] {
            return std::all_of(board->tubes.begin(), board->tubes.end(), [](const Game::Tube* t) {
                const Engine::Vec2 p = t->GetNode().AnchoredPosition();
                return std::abs(p.x - t->OriginPos.x) < 0.5f && std::abs(p.y - t->OriginPos.y) < 0.5f &&
                       std::abs(t->GetNode().Rotation()) < 0.1f;
            });
        };
        WaitFor([&] { return settled() && !board->AnyTubeBusy(); }, 5);
        // A tap on each tube, as a player would. A tap can land on a
        // completion effect still over a tube; then the pair goes to the
        // tubes' own tap handler.
        for (int attempt = 0; attempt < 3; ++attempt) {
            for (int index : {from, to}) {
                Game::Tube& tube = *board->tubes[static_cast<std::size_t>(index)];
                if (attempt == 0) {
                    runner_.GetScene().Input().TapNode(tube.GetNode());
                } else {
                    board->OnClickTube(tube);
                }
                runner_.RunFrames(2);
            }
            WaitFor([board] { return !board->AnyTubeBusy(); }, 5);
            runner_.RunSeconds(0.1);
            if (snapshot() != before || game.TubeInfos.empty()) return;
            if (board->selected) {
                runner_.GetScene().Input().TapNode(board->selected->GetNode());
                runner_.RunFrames(2);
            }
            runner_.RunSeconds(0.4);
        }
        // The board would not take it: the pour goes into the model and the
        // board is drawn afresh from it (which also notices a win).
        ++result_.boardRefusals;
        ModelPour(from, to, false);
        board->RestartGame();
        runner_.RunFrames(2);
        return;
    }
#endif
    ModelPour(from, to, true);
}

void Autoplay::ModelPour(int from, int to, bool checkWin) {
    GameClient::ModGame& game = *ClientOf()->Game;
    // The pour as the board's would make it, with the reveal, curtain and
    // (without a board) win steps.
    std::vector<GameClient::TubeInfo>& tubes = game.TubeInfos;
    GameClient::TubeRules rules;
    for (const auto& t : tubes) rules.MaxColorCount = std::max(rules.MaxColorCount, t.Capacity());
    GameClient::TubeInfo& source = tubes[static_cast<std::size_t>(from)];
    GameClient::TubeInfo& target = tubes[static_cast<std::size_t>(to)];
    if (!GameClient::CheckPour(source, target, rules)) return;
    const GameClient::FluidTop top = source.GetFluidTop(rules);
    const int num = std::min(top.TopColorNum, target.GetFluidTop(rules).EmptyNum);
    source.PourTopFluidColor(top.TopColorId, num);
    target.StartAddNewFluid(top.TopColorId, num);
    source.ResetHideCount(rules);
    game.AddAction({from, to, top.TopColorId, num, false});
    if (GameClient::CheckIsFinished(target, rules)) game.OpenCurtains(top.TopColorId);
    runner_.RunFrames(6);
    if (checkWin && GameClient::IsWin(tubes, rules)) {
        runner_.RunSeconds(0.5);
        game.OnGameWin();
    }
}

void Autoplay::Seen(int windowId) {
    const std::string name = WindowName(windowId);
    if (std::find(result_.windowsSeen.begin(), result_.windowsSeen.end(), name) == result_.windowsSeen.end())
        result_.windowsSeen.push_back(name);
    if (options_.shotDir.empty() || shotTaken_.count(windowId)) return;
    shotTaken_.insert(windowId);
    const std::string file = (std::filesystem::path(options_.shotDir) / ("autoplay-" + name + ".png")).string();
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
                                       WindowEnum::Reward,        WindowEnum::DailyReward,      WindowEnum::StageTaskIntro,
                                       WindowEnum::StarTournamentTip, WindowEnum::RemoveAds,    WindowEnum::SpecialLevel};
    for (WindowEnum e : order) {
        const int id = ToInt(e);
        if (!ui.IsOpen(id)) continue;
        // Let the window settle before it is pictured and answered: the
        // level-complete windows until they take buttons, unless the chest
        // opens over them first (answered on the next round).
        runner_.RunSeconds(0.6);
        if (e == WindowEnum::GameWin || e == WindowEnum::Reward) {
            auto idle = [&] {
                auto* gameWin = ui.GetWindow<GameUI::Window_GameWin>(id);
                auto* reward = ui.GetWindow<GameUI::Window_Reward>(id);
                return (gameWin && gameWin->IsTweenFinish()) || (reward && reward->IsTweenFinish());
            };
            auto over = [&] {
                return ui.IsOpen(ToInt(WindowEnum::StarRewardBox)) || ui.IsOpen(ToInt(WindowEnum::CoinClaim)) ||
                       ui.IsOpen(ToInt(WindowEnum::AwardShow)) || ui.IsOpen(ToInt(WindowEnum::NetTip));
            };
            WaitFor([&] { return !ui.IsOpen(id) || idle() || over(); }, 15);
            if (!idle()) return true;
            runner_.RunSeconds(0.3);
        }
        if (!ui.IsOpen(id)) return true;
        Seen(id);
        switch (e) {
            case WindowEnum::AwardShow:
                TapButton(id, "Content");
                break;
            case WindowEnum::CoinClaim:
                TapButton(id, options_.watchAds ? "Content/BtnMulti" : "Content/BtnClaim");
                break;
            case WindowEnum::StarRewardBox:
                if (!TapButton(id, "Content/BtnGet")) TapButton(id, "Content/BtnPlay");
                break;
            case WindowEnum::NetTip:
            case WindowEnum::WinStreakConfirm2:
                TapButton(id, "Content/Top/BtnClose");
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
    if (result.boardRefusals)
        std::printf("[Autoplay] %d pours the board did not take from taps were made in the level's model\n",
                    result.boardRefusals);
    std::printf("[Autoplay] %d levels, %d pours, %.1f s wall, %lld frames (%.0f a level), %d pictures painted, "
                "peak memory %.1f MiB\n",
                result.won, result.pours, wall, static_cast<long long>(frames),
                result.won ? static_cast<double>(frames) / result.won : 0.0, runner.Timing().frames, PeakMemoryMiB());
    if (!result.shots.empty()) std::printf("[Autoplay] window pictures in %s\n", options.shotDir.c_str());
    if (!result.error.empty()) std::fprintf(stderr, "[Autoplay] stopped: %s\n", result.error.c_str());
    std::fflush(stdout);
    const int end = runner.RunToEnd();
    return result.won == options.levels && end == 0 ? 0 : 1;
}

}  // namespace Tovalen::App
