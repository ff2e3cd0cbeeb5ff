// Runner's --board start, apart from the rest of the runner.
#include "Runner.h"
#include "Tovalen/Engine/Scene/Node.h"

namespace Tovalen::App {

bool Runner::StartBoard() {
    if (Engine::Node* showcase = scene_->Find("Showcase")) showcase->SetActive(false);
    board_ = std::make_unique<BoardRun>(*app_, *scene_, *assets_, *audio_);
    BoardRunDef def;
    def.level = *options_.boardLevel;
    def.tables = options_.tablesFile;
    def.colorSymbols = options_.colorSymbols;
    def.special = options_.specialLevel;
    def.curtain = options_.curtain;
    return board_->Start(def);
}

}  // namespace Tovalen::App
