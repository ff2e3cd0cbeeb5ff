#include "BoardTaps.h"

#include <algorithm>
#include <cmath>

#include "Client/Modules/Game/ModGame.h"
#include "Client/Modules/Game/TubeInfo.h"
#include "Game/GameManager.h"
#include "Game/Tube.h"
#include "Runner.h"
#include "Tovalen/Engine/Native/Desktop/DesktopSdk.h"
#include "Tovalen/Engine/Scene/UiDump.h"
#include "Tovalen/LevelGen/Solver.h"

namespace Tovalen::App {

namespace {
constexpr double kStep = 1.0 / 60;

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

bool RunUntil(Runner& runner, const std::function<bool()>& cond, double seconds) {
    for (double t = 0; t < seconds; t += kStep) {
        if (cond()) return true;
        runner.RunFrames(1);
    }
    return cond();
}

SolvedLevel SolveTubes(const std::vector<GameClient::TubeInfo>& tubes) {
    std::vector<LevelGen::TubeSpec> specs;
    specs.reserve(tubes.size());
    for (const GameClient::TubeInfo& t : tubes) specs.push_back(SpecOf(t));
    const LevelGen::SolveResult solved = LevelGen::Solve(specs);
    SolvedLevel out;
    if (solved.status != LevelGen::SolveStatus::Solved) {
        out.error = std::string(LevelGen::ToString(solved.status)) + " " + solved.error;
        return out;
    }
    for (const LevelGen::Move& m : solved.moves) out.moves.emplace_back(m.From, m.To);
    return out;
}

bool AdvertShowing(Runner& runner) {
    auto* sdk = runner.Sdk();
    return sdk && sdk->Overlay().AdShowing();
}

namespace {

// Where a player taps a tube: its middle, or higher up when a button of the
// screen lies over the middle (a low cup of a special layout reaches under
// the in-level bottom bar).
void TapTube(Engine::Scene& scene, const Engine::Node& tube) {
    const Engine::Rect r = Engine::CanvasBounds(scene, tube);
    for (const float f : {0.5f, 0.35f, 0.2f}) {
        const Engine::Vec2 at{r.x + r.w * 0.5f, r.y + r.h * f};
        const Engine::Node* hit = scene.HitTest(scene.CanvasToWorld(at));
        if (hit && hit->IsDescendantOf(&tube)) return scene.Input().Tap(at);
    }
    scene.Input().TapNode(tube);
}

}  // namespace

bool BoardTaps::Pour(int from, int to) {
    const auto size = static_cast<int>(board_.tubes.size());
    if (from < 0 || to < 0 || from >= size || to >= size) return false;
    // The board's live list: the pet level's tubes while it plays.
    auto live = [this]() -> const std::vector<GameClient::TubeInfo>& {
        const auto* list = board_.LiveList();
        return list ? *list : game_.TubeInfos;
    };
    auto snapshot = [&live] {
        std::vector<std::vector<int>> ids;
        for (const auto& t : live()) ids.push_back(t.ColorIds);
        return ids;
    };
    const auto before = snapshot();
    // Every tube back in its place first: a tube still flying home from its
    // last pour would take a tap meant for the one under it.
    auto settled = [this] {
        return std::all_of(board_.tubes.begin(), board_.tubes.end(), [](const Game::Tube* t) {
            const Engine::Vec2 p = t->GetNode().AnchoredPosition();
            return std::abs(p.x - t->OriginPos.x) < 0.5f && std::abs(p.y - t->OriginPos.y) < 0.5f &&
                   std::abs(t->GetNode().Rotation()) < 0.1f;
        });
    };
    // A player waits out a full-screen advert (the first entry's, say)
    // before the next tap: the board is under it and holds still.
    RunUntil(runner_, [this] { return !AdvertShowing(runner_); }, 120);
    RunUntil(runner_, [&] { return settled() && !board_.AnyTubeBusy(); }, 5);
    for (int attempt = 0; attempt < 3; ++attempt) {
        // A tube left lifted by the last try is put down first, or the
        // first tap of this one would only put it down.
        if (board_.selected) {
            board_.OnClickTube(*board_.selected);
            RunUntil(runner_, [this] { return !board_.AnyTubeBusy(); }, 5);
        }
        for (int index : {from, to}) {
            Game::Tube& tube = *board_.tubes[static_cast<std::size_t>(index)];
            if (attempt == 0) {
                TapTube(runner_.GetScene(), tube.GetNode());
            } else {
                board_.OnClickTube(tube);
            }
            runner_.RunFrames(2);
        }
        RunUntil(runner_, [this] { return !AdvertShowing(runner_) && !board_.AnyTubeBusy(); }, 120);
        runner_.RunSeconds(0.1);
        if (snapshot() != before || live().empty()) return true;
        runner_.RunSeconds(0.4);
    }
    return false;
}

void BoardTaps::PourInModel(int from, int to) {
    ModelPour(game_, from, to);
    board_.RestartGame();  // also notices a win
    runner_.RunFrames(2);
}

void ModelPour(GameClient::ModGame& game, int from, int to) {
    std::vector<GameClient::TubeInfo>& tubes = game.TubeInfos;
    if (from < 0 || to < 0 || from >= static_cast<int>(tubes.size()) || to >= static_cast<int>(tubes.size())) return;
    GameClient::TubeRules rules;
    for (const auto& t : tubes) rules.MaxColorCount = std::max(rules.MaxColorCount, t.Capacity());
    GameClient::TubeInfo& source = tubes[static_cast<std::size_t>(from)];
    GameClient::TubeInfo& target = tubes[static_cast<std::size_t>(to)];
    if (!GameClient::CheckPour(source, target, rules)) return;
    const GameClient::FluidTop top = source.GetFluidTop(rules);
    const int num = std::min(top.TopColorNum, target.GetFluidTop(rules).EmptyNum);
    const int hidden = source.hideCount;
    source.PourTopFluidColor(top.TopColorId, num);
    target.StartAddNewFluid(top.TopColorId, num);
    source.ResetHideCount(rules);
    game.AddAction({from, to, top.TopColorId, num, false, hidden});
    if (GameClient::CheckIsFinished(target, rules)) game.OpenCurtains(top.TopColorId);
}

}  // namespace Tovalen::App
