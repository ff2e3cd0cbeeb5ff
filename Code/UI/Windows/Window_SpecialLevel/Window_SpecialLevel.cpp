/*
 * Shows the special level offer and turns the player's choice into the next deal. OnLoad finds the
 * nodes and binds the two buttons; OnFirstOpen starts the title's pop and, a moment later,
 * UpdateTubes, which follows the level row to its layout and preview and builds a small cup for
 * each usable line. BtnPlay and BtnSkip change the client's state first and then share CloseStep,
 * which closes the window and asks for the next level. InstallLinks needs no window instance: it
 * only sets callbacks that other code calls.
 */
#include "UI/Windows/Window_SpecialLevel/Window_SpecialLevel.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "Client/Client.h"
#include "Client/ConstDefine.h"
#include "Client/Table/LevelRowCheck.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Game/Tube.h"
#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Engine/Core/App.h"
#include "Tovalen/Engine/Scene/NodeTweens.h"
#include "Tovalen/Engine/Scene/ParticleEmitter.h"
#include "Tovalen/Engine/Scene/Text.h"
#include "Tovalen/Engine/Tween/TweenManager.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "Tovalen/Plugin/Util/Format.h"
#include "UI/Components/Component_AlphaBG.h"
#include "UI/Items/Item_Coin.h"
#include "UI/Windows/Flow/LevelComplete.h"
#include "UI/Windows/Window_CoinClaim/Window_CoinClaim.h"

namespace Tovalen::GameUI {

using GameClient::EventEnum;

namespace {

// Null when either the client or its module is missing, so callers test one pointer for both
// cases.
GameClient::ModSpecialLevel* Special() {
    GameClient::Client* client = Flow::ClientInst();
    return client ? client->SpecialLevel : nullptr;
}

void Log(const std::string& line) { GameClient::Client::Log("[Window_SpecialLevel] " + line); }
void LogError(const std::string& line) { GameClient::Client::LogError("[Window_SpecialLevel] " + line); }

// Blanks are cut from both ends first because from_chars skips no leading space. The number must
// then use up the whole part: " 12.5 " gives 12.5, while "12px" and an empty part give false.
bool ParseFloat(std::string_view part, float& v) {
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    const auto r = std::from_chars(part.data(), part.data() + part.size(), v);
    return r.ec == std::errc() && r.ptr == part.data() + part.size();
}

// "x,y" as a point; false for anything else.
bool ParsePoint(const std::string& text, Engine::Vec2& out) {
    // The split is at the first comma, so in "1,2,3" the y part is "2,3" and fails. out.x may
    // already be written when y fails; out counts only when the result is true.
    const auto comma = text.find(',');
    if (comma == std::string::npos) return false;
    const std::string_view all(text);
    return ParseFloat(all.substr(0, comma), out.x) && ParseFloat(all.substr(comma + 1), out.y);
}

// A preview cup's colours: "0,0,5,5" (palette indexes, top first) as ids;
// none for a line that is not one.
std::optional<std::vector<int>> PreviewColors(const std::string& line) {
    std::vector<int> ids;
    std::size_t start = 0;
    // The loop also runs with start equal to the size. That is how "0,0,5," is refused: the empty
    // part after the last comma fails to parse, where a plain < would stop early and accept three
    // colours. An empty line fails the same way.
    while (start <= line.size()) {
        const std::size_t comma = line.find(',', start);
        const std::string_view part =
            std::string_view(line).substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int v = -1;
        const auto r = std::from_chars(part.data(), part.data() + part.size(), v);
        if (r.ec != std::errc() || r.ptr != part.data() + part.size() || v < 0 ||
            v >= GameClient::LevelRowLimits::ColorCount)
            return std::nullopt;
        // Indexes in the text start at 0 and ids at 1, so "0,0,5,5" becomes 1,1,6,6.
        ids.push_back(v + 1);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // A line with another number of colours is refused as a whole, so "0,0" gives none.
    const auto n = ids.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    return ids;
}

// What a preview cup's view points at: its model and the shared context.
// Added after the view, so it goes after it when the cup is freed.
class PreviewCup final : public Engine::Component {
public:
    PreviewCup(Engine::Node& node, std::shared_ptr<Game::BoardContext> context,
               std::unique_ptr<GameClient::TubeInfo> info)
        : Component(node), context_(std::move(context)), info_(std::move(info)) {}

private:
    std::shared_ptr<Game::BoardContext> context_;
    std::unique_ptr<GameClient::TubeInfo> info_;
};

}  // namespace

Window_SpecialLevel::Window_SpecialLevel(std::string assetPath) : GameWindow(std::move(assetPath)), steps_(*this) {}

void Window_SpecialLevel::OnLoad() {
    GameWindow::OnLoad();
    trmContent = Flow::Part(*this, "Content");
    trmEffect = Flow::Part(*this, "Content/Effect");
    trmCups = Flow::Part(*this, "Content/Cups");
    trmTitle = Flow::Part(*this, "Content/Title");
    BindButton("Content/BtnPlay", &Window_SpecialLevel::BtnPlay);
    BindButton("Content/BtnSkip", &Window_SpecialLevel::BtnSkip);
    if (Engine::Node* count = Flow::Part(*this, "Content/Reward/Count"))
        if (auto* text = count->GetComponent<Engine::Text>())
            text->SetText(Plugin::Util::Format("+{0}", GameClient::ConstDefine::SPECIAL_LEVEL_REWARD_COIN));
}

void Window_SpecialLevel::OnFirstOpen() {
    steps_.Bump();
    // Nothing else lowers this flag, so without it the buttons would stay dead after an earlier
    // Play or Skip.
    closing_ = false;
    if (trmTitle) {
        auto& tweens = Manager().Tweens();
        // The title grows from nothing to one and a half times its size in 0.3 seconds and settles
        // at full size in 0.1. Unscaled time keeps the pop going at its own pace when game time is
        // slowed or stopped.
        trmTitle->SetLocalScale({0, 0});
        auto seq = tweens.MakeSequence();
        seq.Append(Engine::DoScale(tweens, GetScene(), trmTitle->Handle(), 1.5f, 0.3))
            .Append(Engine::DoScale(tweens, GetScene(), trmTitle->Handle(), 1.f, 0.1))
            .SetUnscaledTime();
    }
    // After the pop has laid the panel out, so the cups come up with it.
    steps_.After(0.01, [this] {
        UpdateTubes();
        PlayEffect(true);
    });
}

void Window_SpecialLevel::OnOpen(const Engine::UIMessage*) {
    const auto& links = GameClient::Links();
    // The link and the client's event module are both optional here; the window opens without
    // them.
    if (links.SendWindowMessage) links.SendWindowMessage(ToInt(WindowEnum::Game), "HideUI", false);
    if (GameClient::Client* client = Flow::ClientInst(); client && client->Event)
        client->Event->SendEvent(EventEnum::ChangeTheme, {ToInt(GameClient::ItemType::WallPaper), false});
}

void Window_SpecialLevel::PlayEffect(bool on) {
    if (!trmEffect) return;
    for (Engine::Node* child : trmEffect->Children()) {
        auto* emitter = child->GetComponent<Engine::ParticleEmitter>();
        if (!emitter) continue;
        // Old particles are cleared in both directions, so closing leaves none behind and opening
        // starts from an empty effect. An emitter whose rate is zero stays off and can show only
        // the burst.
        emitter->Clear();
        emitter->emitting = on && emitter->rate > 0;
        if (on && child->Name() == "Twinkles") emitter->Burst(kTwinkles);
    }
}

void Window_SpecialLevel::UpdateTubes() {
    if (!trmCups) return;
    // The old cups go before the data is looked up, so a failed lookup leaves the row empty
    // instead of showing the last level's cups.
    for (Engine::Node* child : trmCups->Children()) child->Destroy();
    GameClient::ModSpecialLevel* special = Special();
    const auto row = special ? special->GetLevelData() : std::nullopt;
    if (!row) {
        LogError("no special level to show: the preview stays empty");
        return;
    }
    // row can only be set when special was found, so special needs no test from here on.
    const auto layout = special->GetSpecialLevelPos(row->Layout);
    const auto preview = layout ? special->GetSpecialLevelPreview(layout->Preview) : std::nullopt;
    if (!preview) {
        LogError("special level " + std::to_string(special->NowLevel) + ": no preview for layout " +
                 std::to_string(row->Layout) + ": the preview stays empty");
        return;
    }
    // Lines are parsed into these two lists before a cup is made, because the context needs the
    // largest capacity first. Entry i of one belongs to entry i of the other.
    std::vector<std::unique_ptr<GameClient::TubeInfo>> models;
    std::vector<Engine::Vec2> points;
    for (const std::string& line : preview->Tube) {
        // A blank line takes no position: i counts the cups kept so far, so the line after a blank
        // uses the next unused entry of Pos.
        if (line.empty()) continue;
        auto ids = PreviewColors(line);
        Engine::Vec2 p;
        const std::size_t i = models.size();
        // The bounds test must come before Pos[i] is read. A bad line ends the parsing, but the
        // cups gathered before it are still shown.
        if (!ids || i >= preview->Pos.size() || !ParsePoint(preview->Pos[i], p)) {
            LogError("preview " + std::to_string(preview->Id) + ": cup " + std::to_string(i) + " \"" + line +
                     "\" has no colours or no place; the preview ends there");
            break;
        }
        models.push_back(std::make_unique<GameClient::TubeInfo>(std::move(*ids), false));
        points.push_back(p);
    }

    Engine::UIManager& ui = Manager();
    // A fresh context: the cups of the last preview may still be going.
    previewContext_ = std::make_shared<Game::BoardContext>();
    Game::BoardContext& context = *previewContext_;
    context.scene = &GetScene();
    context.assets = &ui.GetAssets();
    context.tweens = &ui.Tweens();
    // The clock holds the app by reference, so the app must outlive the context and the cups that
    // share it.
    context.gameTime = [&app = ui.GetApp()] { return app.GetTime().TimeSinceStart(); };
    // The client is asked for at each call rather than kept, and opaque white stands in when there
    // is no client or game.
    context.colorOf = [](int id) {
        GameClient::Client* client = Flow::ClientInst();
        return client && client->Game ? client->Game->GetColor(7001, id) : Engine::Color{1, 1, 1, 1};
    };
    context.rules.colorOf = context.colorOf;
    // Raised before the views are built on this context. With cups of 4 and 6 it ends at 6 or at
    // its starting value, whichever is larger.
    for (const auto& model : models)
        context.rules.MaxColorCount = std::max(context.rules.MaxColorCount, model->Capacity());

    for (std::size_t i = 0; i < models.size(); ++i) {
        // A capacity of 4 gives "Prefab/SpecialCup/Cup_4", so each capacity in use needs its own
        // asset. A missing one costs only that cup.
        const std::string path = Plugin::Util::Format(CupAsset, models[i]->Capacity());
        Engine::Node* cup = ui.GetAssets().Instantiate(path, GetScene(), trmCups);
        if (!cup) {
            LogError("no cup asset " + path);
            continue;
        }
        cup->SetName(std::to_string(i));
        auto& view = cup->AddComponent<Game::Tube>(context);
        view.SetTubeInfo(*models[i], {});
        // Moving the pointer changes the model's owner, not its address, so what the view was
        // given stays valid. models[i] is null afterwards and must not be read again.
        cup->AddComponent<PreviewCup>(previewContext_, std::move(models[i]));
        if (view.goShadow) view.goShadow->SetActive(true);
        cup->SetLocalScale({kPreviewCupScale, kPreviewCupScale});
        cup->SetAnchoredPosition(points[i]);
    }
    Log("preview " + std::to_string(preview->Id) + ": " + std::to_string(points.size()) + " cups");
}

void Window_SpecialLevel::BtnPlay() {
    if (closing_) return;
    // Set before CloseStep, which asks for the next level at once.
    if (GameClient::Client* client = Flow::ClientInst(); client && client->Game) client->Game->IsSpecial = true;
    CloseStep();
}

void Window_SpecialLevel::BtnSkip() {
    if (closing_) return;
    // Like the flag in BtnPlay, this has to be done before CloseStep calls NextLevel.
    if (GameClient::ModSpecialLevel* special = Special()) special->Skip();
    CloseStep();
}

void Window_SpecialLevel::CloseStep() {
    // Raised first so that a second tap on either button returns early and cannot ask for another
    // level.
    closing_ = true;
    Component_AlphaBG::Hide();
    Close();
    GameClient::Client* client = Flow::ClientInst();
    if (client && client->Game) client->Game->NextLevel(true);
}

void Window_SpecialLevel::OnClose() {
    steps_.Bump();
    PlayEffect(false);
}

void Window_SpecialLevel::InstallLinks() {
    // The module is looked up when the question is asked, so this link may be set before the
    // module exists and answers false until then. OpenCoinClaim below is stored in the module
    // itself and needs it to be there already.
    SpecialLevelSeam::IsEnterSpecial = [] {
        GameClient::ModSpecialLevel* special = Special();
        return special && special->IsEnterSpecial();
    };
    GameClient::ModSpecialLevel* special = Special();
    if (!special) return;
    special->Windows.OpenCoinClaim = [](int32_t coins, std::function<void(int32_t)> onDone) {
        Engine::UIManager* ui = Engine::UIManager::Current();
        if (!ui) {
            // With no UI to show the claim, the caller is still told the amount, so whatever waits
            // on onDone goes on.
            if (onDone) onDone(coins);
            return;
        }
        // The counters hold the paid coins back until they fly in.
        Item_Coin::MinusCoin = coins;
        Msg_Window_CoinClaim claim;
        claim.CoinCount = coins;
        claim.ShowGet = false;
        claim.OnDone = std::move(onDone);
        ui->ShowWindow(ToInt(WindowEnum::CoinClaim), &claim);
    };
}

}  // namespace Tovalen::GameUI
