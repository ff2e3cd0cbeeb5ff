/*
 * Plays pet levels the way the ladder run plays its own, by tapping the scene through a wrapped
 * Autoplay that lends its window answers, taps, waits and pictures. Run repeats one cycle per
 * level: Enter gets a pet board dealt, PlayLevel solves it and taps the pours, then the windows of
 * the win are answered until play can go on. The first failure ends the cycle with its reason in
 * error_, which is printed with the totals at the end. The client must have started before the
 * modules are touched, so Run waits for that first.
 */
#include "AutoplayPet.h"

#include <cstdio>
#include <functional>
#include <filesystem>
#include <string>

#include "Autoplay.h"
#include "BoardTaps.h"
#include "Client/Client.h"
#include "Client/Modules/Pet/ModPetLevel.h"
#include "Game/GameManager.h"
#include "Runner.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "Tovalen/Plugin/Util/DeviceClock.h"
#include "UI/WindowEnum.h"
#include "UI/Windows/Window_PetSleep/Window_PetSleep.h"
#include "UI/Windows/Window_PetWin/Window_PetWin.h"

namespace Tovalen::App {

using GameUI::ToInt;
using GameUI::WindowEnum;

class PetAutoplay {
public:
    // The options are moved into play_, so later code reads them as play_.options_, which
    // Autoplay's friend declaration allows.
    PetAutoplay(Runner& runner, AutoplayOptions options) : runner_(runner), play_(runner, std::move(options)) {}

    int Run(int levels);

private:
    Runner& runner_;
    Autoplay play_;
    std::string error_;
    int won_ = 0, pours_ = 0, sleeps_ = 0;
    // One flag per extra picture. Autoplay::Seen captures these windows once per id, so a later
    // state of the same window needs a flag of its own.
    bool boardShot_ = false, sleepShot_ = false, feedShot_ = false, fullShot_ = false;
    // One picture of a window state, the first time `when` holds.
    void Shot(bool& taken, const char* file, const std::function<bool()>& when) {
        // `when` is asked last, so it runs only while the picture is still wanted.
        if (taken || play_.options_.shotDir.empty() || !when()) return;
        taken = true;
        runner_.Screenshot((std::filesystem::path(play_.options_.shotDir) / file).string());
    }

    GameClient::Client& C() { return *GameClient::Client::Inst; }
    bool Enter();
    bool PlayLevel(int& pours);
    bool AnswerPetWindows();
    void WaitOutSleep();
};

// The pet windows first (they sit over the others), then the rest as the ladder run answers them.
bool PetAutoplay::AnswerPetWindows() {
    // True means a window was open this time, so callers ask again until it returns false.
    Engine::UIManager& ui = play_.Ui();
    if (ui.IsOpen(ToInt(WindowEnum::PetIntro))) {
        runner_.RunSeconds(0.6);
        play_.Seen(ToInt(WindowEnum::PetIntro));
        Shot(feedShot_, "autoplay-Window_PetIntro-feed.png", [&] {
            Engine::UIWindow* w = ui.GetWindow(ToInt(WindowEnum::PetIntro));
            Engine::Node* page = w && w->Root() ? w->Root()->Find("Content/2") : nullptr;
            return page && page->ActiveSelf();
        });
        // TapButton returns false while the feed button is missing or inactive; the tap then goes
        // to the first page instead.
        if (!play_.TapButton(ToInt(WindowEnum::PetIntro), "Content/2/BtnFeed"))
            play_.TapButton(ToInt(WindowEnum::PetIntro), "Content/1");
        runner_.RunSeconds(0.5);
        return true;
    }
    if (ui.IsOpen(ToInt(WindowEnum::PetWin))) {
        auto* win = ui.GetWindow<GameUI::Window_PetWin>(ToInt(WindowEnum::PetWin));
        // A wait that times out is not an error: the tap below is made anyway, and the caller's
        // next round meets the window again if it is still open.
        play_.WaitFor([&] { return !win || win->IsTweenFinish(); }, 10);
        runner_.RunSeconds(0.6);
        play_.Seen(ToInt(WindowEnum::PetWin));
        Shot(fullShot_, "autoplay-Window_PetWin-full.png", [&] { return win && win->Portions() == 5; });
        play_.TapButton(ToInt(WindowEnum::PetWin), "Content/BtnContinue");
        runner_.RunSeconds(0.5);
        return true;
    }
    if (ui.IsOpen(ToInt(WindowEnum::PetSleep))) {
        auto* sleep = ui.GetWindow<GameUI::Window_PetSleep>(ToInt(WindowEnum::PetSleep));
        runner_.RunSeconds(1.0);
        if (sleep && !sleep->OnSecondPage()) {
            play_.Seen(ToInt(WindowEnum::PetSleep));  // the full dog, before the page turns
            play_.WaitFor([&] { return sleep->OnSecondPage(); }, 6);
            runner_.RunSeconds(0.6);
        }
        Shot(sleepShot_, "autoplay-Window_PetSleep-countdown.png", [] { return true; });
        play_.TapButton(ToInt(WindowEnum::PetSleep), "Content/2/BtnContinue");
        runner_.RunSeconds(0.6);
        return true;
    }
    return play_.AnswerWindows();
}

void PetAutoplay::WaitOutSleep() {
    auto& pet = *C().PetLevel;
    const int64_t remain = pet.RemainWakeUpTime();
    const int64_t now = Plugin::Util::DeviceClock::NowUnixSeconds();
    // One second past the reported wake-up: with now at 1000 and 3600 s remaining, the clock is
    // set to 4601. Both values are read before the clock moves, so the log line below still gives
    // the full wait.
    runner_.GetApp().GetDevice().SetVirtualDeviceTime(now + remain + 1);
    play_.WaitFor([&] { return pet.IsWakeUp(); }, 5);
    runner_.RunSeconds(1.5);  // the clock module's wake-up timer fires at its next check
    ++sleeps_;
    std::printf("[Autoplay] the dog slept: %lld s waited on the virtual clock\n", static_cast<long long>(remain));
}

bool PetAutoplay::Enter() {
    auto& game = *C().Game;
    auto& pet = *C().PetLevel;
    // Each round either answers one window or taps the pet button, and both count towards the 40.
    // A sleeping dog is waited out before the tap.
    for (int round = 0; round < 40 && !(game.IsPet && !pet.TubeInfos.empty()); ++round) {
        if (AnswerPetWindows()) continue;
        if (pet.IsFinish()) WaitOutSleep();
        if (!play_.TapButton(ToInt(WindowEnum::Game), "Content/Top/BtnPet")) {
            error_ = "the pet button is not on the gameplay screen (level " + std::to_string(C().Level->UnlockedLevel) +
                     ")";
            return false;
        }
        runner_.RunSeconds(0.6);
    }
    // The loop also ends when its rounds run out, so the goal is tested again here.
    if (!game.IsPet || pet.TubeInfos.empty()) {
        error_ = "the pet mode did not open (" + play_.OpenWindowsText() + ")";
        return false;
    }
    return true;
}

bool PetAutoplay::PlayLevel(int& pours) {
    auto& pet = *C().PetLevel;
    // Kept from before the first pour, because the win is recognised by LevelIndex moving past it.
    const int index = pet.LevelIndex;
    Game::GameManager* board = Game::GameManager::Instance();
    if (!board) return (error_ = "no board"), false;
    // Solved once, from the tubes as dealt. Each move assumes the ones before it were made, so a
    // refused pour ends the level.
    const SolvedLevel solved = SolveTubes(pet.TubeInfos);
    if (!solved.error.empty()) return (error_ = "pet level " + std::to_string(index) + ": " + solved.error), false;
    if (!boardShot_ && !play_.options_.shotDir.empty()) {
        runner_.RunSeconds(1.0);
        runner_.Screenshot((std::filesystem::path(play_.options_.shotDir) / "autoplay-PetBoard.png").string());
        boardShot_ = true;
    }
    for (std::size_t i = 0; i < solved.moves.size(); ++i) {
        const auto [from, to] = solved.moves[i];
        for (int k = 0; k < 8 && AnswerPetWindows(); ++k) runner_.RunSeconds(0.25);
        // Looked up afresh for each pour, since answering windows lets frames run in between.
        board = Game::GameManager::Instance();
        if (!board || !BoardTaps(runner_, *board, *C().Game).Pour(from, to)) {
            error_ = "pet level " + std::to_string(index) + ": pour " + std::to_string(i + 1) + " was refused";
            return false;
        }
        ++pours;
    }
    // A timeout returns false with error_ still empty, and Run then supplies the message.
    return play_.WaitFor([&] { return pet.LevelIndex > index; }, 15);
}

int PetAutoplay::Run(int levels) {
    if (!play_.WaitFor([] { return GameClient::Client::IsInited(); }, 30)) {
        std::fprintf(stderr, "[Autoplay] stopped: the client did not start\n");
        return 1;
    }
    if (play_.options_.fromLevel > 0) C().Level->UnlockedLevel = C().Level->NowLevel = play_.options_.fromLevel;
    Engine::UIManager& ui = play_.Ui();
    play_.WaitFor([&] { return !ui.IsOpen(ToInt(WindowEnum::Start)) && ui.IsOpen(ToInt(WindowEnum::Game)); }, 30);
    if (!C().PetLevel || !C().Game) {
        std::fprintf(stderr, "[Autoplay] stopped: no pet module\n");
        return 1;
    }
    if (!play_.options_.shotDir.empty()) std::filesystem::create_directories(play_.options_.shotDir);
    runner_.RunSeconds(1.0);
    auto& pet = *C().PetLevel;
    for (int n = 0; n < levels; ++n) {
        if (!Enter()) break;
        const int index = pet.LevelIndex;
        int pours = 0;
        if (!PlayLevel(pours)) {
            if (error_.empty()) error_ = "pet level " + std::to_string(index) + " was not won";
            break;
        }
        // The windows of the win, until the next pet board is dealt or the dog sleeps on the ladder.
        bool settled = false;
        // Only the quarter-second steps are counted, not the time spent answering windows: 60 /
        // 0.25 allows 240 rounds.
        for (double waited = 0; waited < 60; waited += 0.25) {
            const bool answered = AnswerPetWindows();
            const bool next = C().Game->IsPet ? !pet.TubeInfos.empty() : pet.IsFinish();
            // A round with no window open is required, so a board dealt beneath an open window
            // does not count as settled.
            if (next && !answered) {
                settled = true;
                break;
            }
            runner_.RunSeconds(0.25);
        }
        if (!settled) {
            error_ = "the windows after pet level " + std::to_string(index) + " did not lead on (" +
                     play_.OpenWindowsText() + ")";
            break;
        }
        ++won_;
        pours_ += pours;
        std::printf("[Autoplay] pet level %d won in %d pours (bottle %d/5%s)\n", index, pours, pet.LevelProgress,
                    pet.IsFinish() ? ", the dog sleeps" : "");
        std::fflush(stdout);
    }
    std::printf("[Autoplay] %d of %d pet levels won, %d pours, %d sleeps; pet level now %d\n", won_, levels, pours_,
                sleeps_, pet.LevelIndex);
    if (!error_.empty()) std::fprintf(stderr, "[Autoplay] stopped: %s\n", error_.c_str());
    std::fflush(stdout);
    // Reached after a failure too, so the end-of-run work still happens; the exit code is 0 only
    // if every level was won and RunToEnd returned 0.
    const int end = runner_.RunToEnd();
    return won_ == levels && end == 0 ? 0 : 1;
}

// Needs autoplayPet to be set. The level count goes to Run, not into options.levels. Pictures go
// beside the exit screenshot: "out/end.png" gives "out", a bare "end.png" gives ".".
int RunAutoplayPet(Runner& runner) {
    const AppOptions& o = runner.Options();
    AutoplayOptions options;
    options.fromLevel = o.autoplayFrom;
    options.watchAds = !o.sdkConfigFile.empty();
    if (!o.screenshotFile.empty()) {
        const std::filesystem::path parent = std::filesystem::path(o.screenshotFile).parent_path();
        options.shotDir = parent.empty() ? "." : parent.string();
    }
    PetAutoplay run(runner, options);
    return run.Run(*o.autoplayPet);
}

}  // namespace Tovalen::App
