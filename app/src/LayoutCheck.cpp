/*
 * Measures whether the tubes of ladder, curtain, special and pet boards stay on the screen and off
 * the HUD and banner at three canvas shapes. It borrows the client and controller of a board run
 * that has already started. For each row the deal function fills the game model, RestartGame
 * builds the tubes from it, and each shape then sets the canvas, applies the layout and compares
 * rectangles. No frames run between rows, so old nodes are flushed by hand. Faults are printed and
 * counted, and they decide the exit code together with the rest of the run.
 */
#include "LayoutCheck.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "BoardRun.h"
#include "Client/Client.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Client/Modules/Game/ModGame.h"
#include "Client/Modules/Level/ModLevel.h"
#include "Client/Modules/Pet/ModPetLevel.h"
#include "Client/Table/PetLevelData.h"
#include "Client/Table/TableAccess.h"
#include "Game/BottleLayoutManager.h"
#include "Game/GameManager.h"
#include "Game/Tube.h"
#include "Runner.h"
#include "Sweep.h"
#include "Tovalen/Engine/Scene/Image.h"
#include "Tovalen/Engine/Scene/Text.h"
#include "Tovalen/Engine/Scene/UiDump.h"

namespace Tovalen::App {

namespace {

using Engine::Node;
using Rect = Engine::Render::Rect;

struct Shape {
    const char* name;
    Engine::Vec2 canvas;
};
// The canvas each phone shape gets: 9:16, 9:20 and a 3:4 tablet.
constexpr Shape kShapes[] = {{"9:16", {1080, 1920}}, {"9:20", {1080, 2400}}, {"3:4", {1440, 1920}}};

constexpr float kPourRise = 60;  // the pour's mouth over the target's rim, board units

// Strict comparisons let edges touch: a rectangle ending at x 100 does not overlap one starting at
// x 100.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Rounded to whole units, so an overlap of a fraction of a unit can print as two rectangles that
// merely touch. snprintf cuts text that is too long for the buffer.
std::string Text(const Rect& r) {
    char s[96];
    std::snprintf(s, sizeof s, "[%.0f,%.0f %.0fx%.0f]", static_cast<double>(r.x), static_cast<double>(r.y),
                  static_cast<double>(r.w), static_cast<double>(r.h));
    return s;
}

// A widget's place in canvas units, y growing downwards from the top edge, with the path that
// names it in a fault line.
struct HudRect {
    std::string path;
    Rect rect;
};

// Every widget of the HUD groups that can show, whether it shows now or not:
// the board area must hold for all of them. Speech bubbles ("Tip") come and
// go over the board for a few seconds and are left out.
void CollectHud(const Engine::Scene& scene, const Node& node, const std::string& path, std::vector<HudRect>& out) {
    if (node.Name() == "Tip") return;
    // Plain containers draw nothing and may span free space, so they are not recorded, but their
    // children are still visited.
    const bool drawn = node.GetComponent<Engine::Image>() || node.GetComponent<Engine::Text>();
    const Rect r = Engine::CanvasBounds(scene, node);
    if (drawn && r.w > 0 && r.h > 0) out.push_back({path, r});
    // Paths grow with the descent, from the group's name to something like Top/Level/Text.
    for (const Node* child : node.Children()) CollectHud(scene, *child, path + "/" + child->Name(), out);
}

// Shows every widget under a HUD group, bubbles aside.
void ShowAll(Node& node) {
    if (node.Name() == "Tip") return;
    node.SetActive(true);
    for (Node* child : node.Children()) ShowAll(*child);
}

// One family of boards: the word the report prints for it, and rows that each carry a label and a
// function dealing the board into a client.
struct Content {
    std::string kind;
    std::vector<SweepRow> rows;
};

}  // namespace

// Returns 0 only when no row failed and the remainder of the run also ended with 0. The runner
// must already hold a started board.
int RunLayoutCheck(Runner& runner) {
    BoardRun* run = runner.Board();
    GameClient::Client* client = run ? run->Client() : nullptr;
    Game::GameManager* board = run ? run->Manager() : nullptr;
    auto& tables = GameClient::Links().Tables;
    if (!client || !board || !client->Game || !client->Level || !tables) {
        std::fprintf(stderr, "[LayoutCheck] no board to lay out\n");
        return 1;
    }
    Engine::Scene& scene = runner.GetScene();
    Node* screen = run->Screen();
    Node* content = screen ? screen->Find("Content") : nullptr;
    // Without the layout there is no HUD to compare with, so this is a failure and not a pass with
    // nothing found.
    if (!content) {
        std::fprintf(stderr, "[LayoutCheck] the gameplay screen's layout does not load\n");
        return 1;
    }
    for (const char* group : {"Top", "Bottom"})
        if (Node* g = content->Find(group)) ShowAll(*g);
    const float banner = run->BannerHeight();

    std::vector<Content> all;
    all.push_back({"ladder", LadderRows({SweepPlan::Kind::Ladder})});
    all.push_back({"curtain", CurtainRows({SweepPlan::Kind::Curtain}, *client->Game)});
    all.push_back({"special", SpecialRows({SweepPlan::Kind::Special}, *tables)});
    Content pets{"pet", {}};
    for (const auto& row : tables->All<GameClient::PetLevelData>()) {
        // Captured by value, since the deal function runs long after this loop over the table has
        // ended.
        const int id = row.Id;
        pets.rows.push_back({SweepPlan::Kind::Ladder, id, "pet level " + std::to_string(row.Level),
                             [id](GameClient::Client& c) {
                                 // Dealt by the pet module as the pet mode deals it, with the
                                 // added tube of a player past its unlock.
                                 c.Game->IsSpecial = false;
                                 c.Game->TubeInfos.clear();
                                 // Leaving early keeps the game's list empty, which the main loop
                                 // reports as a board that did not start. A refused StartGame
                                 // below ends the same way.
                                 if (!c.PetLevel) return;
                                 c.Level->UnlockedLevel = c.Level->NowLevel = GameClient::ModLevel::MaxLevel;
                                 c.PetLevel->LevelIndex = id;
                                 // The row data and tubes of the pet level dealt before are
                                 // dropped, so that StartGame works from the new index.
                                 c.PetLevel->LevelData.reset();
                                 c.PetLevel->TubeInfos.clear();
                                 if (!c.PetLevel->StartGame(false, 0)) return;
                                 // Copied over because the main loop looks at the game's own list
                                 // to tell whether the deal worked.
                                 c.Game->TubeInfos = c.PetLevel->TubeInfos;
                                 c.Game->IsPet = true;
                             }});
    }
    all.push_back(std::move(pets));

    const auto start = std::chrono::steady_clock::now();
    const Engine::Vec2 canvasBefore = scene.CanvasSize();
    GameClient::ModGame& game = *client->Game;
    int failedRows = 0, checked = 0, printed = 0;
    for (const Content& c : all) {
        // Failures per shape for this family. A board that fails at two shapes adds one to each of
        // those two columns but only one to failedRows.
        int failedHere[std::size(kShapes)] = {};
        for (const SweepRow& row : c.rows) {
            // Emptied before the deal so that an empty list afterwards means failure. Otherwise a
            // row that deals nothing would be measured with the previous row's tubes.
            game.TubeInfos.clear();
            game.GameActions.clear();
            // Pet rows set this flag, so it is cleared before each deal and once more after the
            // loop, where the pet family comes last.
            game.IsPet = false;
            row.deal(*client);
            if (game.TubeInfos.empty()) {
                std::printf("[LayoutCheck] %s %s: did not start\n", c.kind.c_str(), row.label.c_str());
                // Counts as a failed board without appearing in any shape's column, since nothing
                // was laid out.
                ++failedRows;
                continue;
            }
            board->RestartGame();
            scene.FlushDestroyed();  // the last board's tubes: no frame runs to take them
            bool rowFailed = false;
            for (size_t s = 0; s < std::size(kShapes); ++s) {
                scene.SetCanvasSize(kShapes[s].canvas);
                // The layout has to be applied after the canvas changes and before any bounds are
                // read, or they would belong to the previous shape.
                scene.ApplyLayout();
                ++checked;
                const Engine::Vec2 canvas = kShapes[s].canvas;
                // Collected anew for each shape, because anchored widgets move and stretch with
                // the canvas.
                std::vector<HudRect> hud;
                for (const char* group : {"Top", "Bottom"})
                    if (const Node* g = content->Find(group)) CollectHud(scene, *g, group, hud);
                // A strip across the full width at the bottom: a banner 120 high on a canvas of
                // 1920 covers y 1800 to 1920.
                hud.push_back({"banner", {0, canvas.y - banner, canvas.x, banner}});
                const float scale = board->layoutManager ? board->layoutManager->fitScale : 1;
                std::string fault;
                for (const Game::Tube* tube : board->tubes) {
                    const Rect rest = Engine::CanvasBounds(scene, tube->GetNode());
                    const float lift = tube->CupHeight() * Game::BottleLayoutManager::kLiftShare * scale;
                    // Only the top edge moves up: a tube at y 500 with height 300 and lift 60
                    // reaches from 440 to 800, its resting bottom.
                    const Rect reach{rest.x, rest.y - lift, rest.w, rest.h + lift};  // resting and lifted
                    if (reach.x < 0 || reach.y < 0 || reach.x + reach.w > canvas.x || reach.y + reach.h > canvas.y)
                        fault = "tube " + tube->GetNode().Name() + " " + Text(reach) + " leaves the screen";
                    // A pour into this tube holds the source's mouth 60 units over
                    // its rim, the source's body lying about a tube's width higher.
                    if (fault.empty() && rest.y - kPourRise * scale - rest.w < 0)
                        fault = "a pour into tube " + tube->GetNode().Name() + " " + Text(rest) + " leaves the screen";
                    for (const HudRect& h : hud)
                        if (fault.empty() && Overlap(reach, h.rect))
                            fault = "tube " + tube->GetNode().Name() + " " + Text(reach) + " meets " + h.path + " " +
                                    Text(h.rect);
                    // The first fault found ends the search, so a board gives at most one line per
                    // shape.
                    if (!fault.empty()) break;
                }
                if (fault.empty()) continue;
                ++failedHere[s];
                rowFailed = true;
                // The counter rises with each fault but only the first 40 are printed. The totals
                // still include the others.
                if (printed++ < 40)
                    std::printf("[LayoutCheck] %s %s at %s: %s\n", c.kind.c_str(), row.label.c_str(), kShapes[s].name,
                                fault.c_str());
            }
            if (rowFailed) ++failedRows;
        }
        std::printf("[LayoutCheck] %s: %zu boards;", c.kind.c_str(), c.rows.size());
        for (size_t s = 0; s < std::size(kShapes); ++s) std::printf(" %s %d overlap", kShapes[s].name, failedHere[s]);
        std::printf("\n");
    }
    game.IsPet = false;
    // Puts back the canvas the run had before the check, since the run goes on below.
    scene.SetCanvasSize(canvasBefore);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("[LayoutCheck] %d boards at %zu shapes (%d layouts), %d with an overlap, %.1f s\n",
                [&] {
                    int n = 0;
                    // Includes boards that did not start, while the layout count does not: 10
                    // boards with one refused give 27 layouts at three shapes.
                    for (const Content& c : all) n += static_cast<int>(c.rows.size());
                    return n;
                }(),
                std::size(kShapes), checked, failedRows, wall);
    // Pushes the report out before the run continues, so it does not wait in the buffer meanwhile.
    std::fflush(stdout);
    const int end = runner.RunToEnd();
    return failedRows == 0 && end == 0 ? 0 : 1;
}

}  // namespace Tovalen::App
