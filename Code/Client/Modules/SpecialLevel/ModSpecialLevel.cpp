/*
 * Draws, checks and caches the table row of the current special level, and moves the saved
 * counters on when that level ends. PreLoad installs functions in the shared game links; each
 * looks the module up through the client when called, so it holds no pointer to it. A win, a quit
 * and a drop all pass through Advance, which clears both the cached row and the gap, while a skip
 * clears the gap alone. InitInfo has to restore the counters before a row is drawn, because they
 * choose the table and the key.
 */
#include "Client/Modules/SpecialLevel/ModSpecialLevel.h"

#include <algorithm>
#include <limits>
#include <vector>

#include <fmt/format.h>

#include "Audio/AudioClipPath.h"
#include "Audio/AudioManager.h"
#include "Client/Client.h"
#include "Client/ConstDefine.h"
#include "Client/Modules/Analytics/LogEvent.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Client/SavedValue.h"
#include "Client/Table/LevelRowCheck.h"
#include "Client/Table/SpecialLevelData3.h"
#include "Client/Table/SpecialLevelData4.h"

namespace Tovalen::GameClient {

using Plugin::Json::JObject;
using Plugin::Json::JObjectPtr;

namespace {

void Log(const std::string& line) { Client::Log("[ModSpecialLevel] " + line); }
void LogError(const std::string& line) { Client::LogError("[ModSpecialLevel] " + line); }

ModSpecialLevel* Special() { return Client::Inst ? Client::Inst->SpecialLevel : nullptr; }

const ModConfig& Config() {
    // Static, so the returned reference stays valid after the call when the client has no config.
    static const ModConfig shipped;
    return Client::Inst && Client::Inst->Config ? *Client::Inst->Config : shipped;
}

int32_t UnlockedLevel() { return Client::Inst && Client::Inst->Level ? Client::Inst->Level->UnlockedLevel : 1; }

// What the board needs beyond an ordinary row: a size for every empty cup
// and for the added cup, each one the cups come in.
std::optional<std::string> CupFault(const SpecialLevelData& row) {
    if (auto fault = LevelRowFault(row)) return fault;
    // An empty string in LevelInfo is an empty cup. Two of them with EmptyColor {4} are refused as
    // 1 size for 2 cups; more sizes than empty cups are accepted.
    const auto empties = std::count(row.LevelInfo.begin(), row.LevelInfo.end(), std::string());
    if (row.EmptyColor.empty()) return "EmptyColor: empty (the added cup takes its smallest size)";
    if (static_cast<std::ptrdiff_t>(row.EmptyColor.size()) < empties)
        return fmt::format("EmptyColor: {} sizes for {} empty cups", row.EmptyColor.size(), empties);
    for (int32_t c : row.EmptyColor) {
        if (c != 3 && c != 4 && c != 6 && c != 8) return fmt::format("EmptyColor: no cup holds {}", c);
    }
    return std::nullopt;
}

}  // namespace

ModSpecialLevel::ModSpecialLevel() : IModBase("ModSpecialLevel") {}

bool ModSpecialLevel::IsUnlock() const { return UnlockedLevel() >= Config().unlock_special_level; }

bool ModSpecialLevel::IsEnterSpecial() const { return IsUnlock() && GapLevel >= OfferGap; }

std::optional<SpecialLevelData> ModSpecialLevel::GetLevelData() {
    // Callers get the same row until the cache is cleared, so a random pick cannot change in the
    // middle of a level. A refused row is not cached, and the next call reads and logs again.
    if (levelData_) return levelData_;
    const auto& tables = Links().Tables;
    const bool family3 = CurrentIsFamily3();
    const int32_t max = family3 ? MaxLevel3 : MaxLevel4;
    // Only this local key is redrawn below; the saved index stays past the end. With Level3Index
    // 135 and MaxLevel3 134 the key becomes a number from 1 to 134, and later levels of that
    // family draw again.
    int32_t key = family3 ? Level3Index : Level4Index;
    auto read = [&](int32_t k) -> std::optional<SpecialLevelData> {
        if (!tables) return std::nullopt;
        if (family3) {
            if (auto r = tables->Get<SpecialLevelData3>(k)) return ToSpecialLevelData(*r);
        } else if (auto r = tables->Get<SpecialLevelData4>(k)) {
            return ToSpecialLevelData(*r);
        }
        return std::nullopt;
    };
    // Past the end of a family: a random row of it, so the levels never run out.
    if (key > max || key < 1) key = std::uniform_int_distribution<int32_t>(1, max)(random_);
    // A board in progress resumed after a restart of the program: the draw is
    // not saved, so it keeps to the saved layout, or its cups would stand in
    // another arrangement.
    const ModGame* game = Client::Inst ? Client::Inst->Game : nullptr;
    // A draw always lands in 1..max, while the index that caused it lay outside, so a difference
    // between the two proves that a draw took place.
    const bool drawn = (family3 ? Level3Index : Level4Index) != key;
    if (drawn && game && game->IsSpecial && !game->TubeInfos.empty()) {
        // Collects the rows whose Layout equals the saved LayoutIndex. If there are none, the
        // first draw stands.
        std::vector<int32_t> same;
        for (int32_t k = 1; k <= max; ++k)
            if (auto r = read(k); r && r->Layout == LayoutIndex) same.push_back(k);
        if (!same.empty())
            key = same[std::uniform_int_distribution<std::size_t>(0, same.size() - 1)(random_)];
    }
    const char* table = family3 ? "SpecialLevelData3" : "SpecialLevelData4";
    std::optional<SpecialLevelData> row = read(key);
    if (!row) {
        LogError(fmt::format("special level {}: no {} row {}", NowLevel, table, key));
        return std::nullopt;
    }
    if (auto fault = CupFault(*row)) {
        LogError(fmt::format("special level {}: {} {} refused: {}", NowLevel, table, key, *fault));
        return std::nullopt;
    }
    // Layouts 1 and 2 are accepted without a position row. For another layout a missing one is
    // logged, but the level is still used.
    if (row->Layout != 1 && row->Layout != 2 && !GetSpecialLevelPos(row->Layout))
        LogError(fmt::format("{} {}: no layout {}: the cups stand in one row", table, key, row->Layout));
    levelData_ = row;
    // Kept in step with the cached row, because ToJson saves it and a board resumed after a
    // restart picks its row by it.
    LayoutIndex = row->Layout;
    Log(fmt::format("special level {} is {} {}", NowLevel, table, key));
    return levelData_;
}

std::optional<SpecialLevelPosData> ModSpecialLevel::GetSpecialLevelPos(int32_t layout) const {
    const auto& tables = Links().Tables;
    return tables ? tables->Get<SpecialLevelPosData>(layout) : std::nullopt;
}

std::optional<SpecialLevelPreviewData> ModSpecialLevel::GetSpecialLevelPreview(int32_t preview) const {
    const auto& tables = Links().Tables;
    return tables ? tables->Get<SpecialLevelPreviewData>(preview) : std::nullopt;
}

void ModSpecialLevel::Advance() {
    // The old number decides which index moves, so it is read before the increment. At NowLevel 2
    // Level3Index goes up; at 3 the remainder is 0 and Level4Index goes up. Levels 1 to 4
    // therefore read row 1 and row 2 of the "3" table, row 1 of the "4" table, then row 3 of the
    // "3" table.
    const int32_t n = NowLevel;
    NowLevel = SavedValue::SaturatingAdd(NowLevel, 1);
    if (n % 3 != 0)
        Level3Index = SavedValue::SaturatingAdd(Level3Index, 1);
    else
        Level4Index = SavedValue::SaturatingAdd(Level4Index, 1);
    // Without this GetLevelData would go on returning the row of the finished level.
    levelData_.reset();
    GapLevel = 0;
}

void ModSpecialLevel::OnGameWin() {
    // Reported before Advance, while NowLevel is still the level just won.
    LogEvent::Special_Success.Report({"u_level", NowLevel});
    Log(fmt::format("special level {} won", NowLevel));
    Advance();
    const int32_t coins = ConstDefine::SPECIAL_LEVEL_REWARD_COIN;
    // Booked before any window: a closed app cannot lose the pay.
    SaveInfo(false);
    if (Client::Inst && Client::Inst->Bag) Client::Inst->Bag->AddItem(ItemEnum::Coin, coins, FromPath);
    SaveInfo(true);
    // The comparison is strict: at exactly unlock_mutli_coin the window stays closed. The base
    // coins are in the bag by now, so the window's count only travels on to LevelComplete. The
    // callback looks the module up again because the answer can come later.
    if (UnlockedLevel() > Config().unlock_mutli_coin && Windows.OpenCoinClaim) {
        Windows.OpenCoinClaim(coins, [](int32_t count) {
            if (ModSpecialLevel* self = Special()) self->LevelComplete(count);
        });
        return;
    }
    LevelComplete(coins);
}

void ModSpecialLevel::LevelComplete(int32_t coins) {
    const auto& links = Links();
    // Nothing is paid here; coins only fills the window's message.
    if (Config().ADPolicyEnable && links.RequestInterAd) links.RequestInterAd("GameWin");
    auto msg = JObject::New();
    msg->Set("Coin", coins);
    msg->Set("AdMultiple", false);
    if (links.OpenWindow) links.OpenWindow(GameWindowId::GameWin, msg);
    if (auto* audio = Audio::AudioManager::Instance()) audio->SfxPlayer.Play(Audio::AudioClipPath::Game_Win);
}

void ModSpecialLevel::QuitGame() {
    LogEvent::Special_Quit.Report({"u_level", NowLevel});
    Log(fmt::format("special level {} quit", NowLevel));
    Advance();
    SaveInfo(false);
    if (Client::Inst && Client::Inst->Game) {
        // NextLevel runs with the special flag already off and the counters already moved on.
        Client::Inst->Game->IsSpecial = false;
        Client::Inst->Game->NextLevel(true);
    }
    SaveInfo(true);
}

void ModSpecialLevel::Skip() {
    // NowLevel, both indexes and the cached row stay, so even a randomly drawn row is the same one
    // at the next offer of this run.
    GapLevel = 0;
    LogEvent::Special_Skip.Report({"u_level", NowLevel});
    Log(fmt::format("special level {} skipped", NowLevel));
    SaveInfo(true);
}

void ModSpecialLevel::DropLevel() {
    Advance();
    SaveInfo(true);
}

void ModSpecialLevel::PreLoad(Callback onDone) {
    // These assignments replace whatever the links held before. With no module alive the functions
    // give no row, the number 1, or do nothing.
    GameLinks& links = Links();
    links.SpecialLevelRow = [] {
        ModSpecialLevel* self = Special();
        return self ? self->GetLevelData() : std::nullopt;
    };
    links.SpecialLevelNumber = [] { return Special() ? Special()->NowLevel : 1; };
    links.SpecialOnGameWin = [] {
        if (ModSpecialLevel* self = Special()) self->OnGameWin();
    };
    links.AddSpecialGapLevel = [] {
        if (ModSpecialLevel* self = Special()) {
            // Saturating, since a wrapped negative gap would keep IsEnterSpecial false.
            self->GapLevel = SavedValue::SaturatingAdd(self->GapLevel, 1);
            self->SaveInfo(false);
        }
    };
    links.QuitSpecialLevel = [] {
        if (ModSpecialLevel* self = Special()) self->QuitGame();
    };
    links.DropSpecialLevel = [] {
        if (ModSpecialLevel* self = Special()) self->DropLevel();
    };
    IModBase::PreLoad(std::move(onDone));
}

void ModSpecialLevel::InitInfo(const JObjectPtr& info, Callback onDone) {
    // Without saved info an empty object is read, so the defaults apply. GapLevel defaults to
    // OfferGap, which makes the first offer due as soon as the levels unlock.
    const JObjectPtr saved = info ? info->At(ToName())->OptObject() : JObject::New();
    constexpr int32_t max = std::numeric_limits<int32_t>::max();
    NowLevel = SavedValue::ReadInt(saved->At("NowLevel"), 1, 1, max);
    GapLevel = SavedValue::ReadInt(saved->At("GapLevel"), OfferGap, 0, max);
    Level3Index = SavedValue::ReadInt(saved->At("Level3Index"), 1, 1, max);
    Level4Index = SavedValue::ReadInt(saved->At("Level4Index"), 1, 1, max);
    LayoutIndex = SavedValue::ReadInt(saved->At("LayoutIndex"), 1, 1, max);
    // A cached row belongs to the earlier counters and must not outlive them.
    levelData_.reset();
    IModBase::InitInfo(info, std::move(onDone));
}

void ModSpecialLevel::ResetInfo() {
    NowLevel = 1;
    // Starts at the full gap and not at 0, so the first offer needs no wins beforehand.
    GapLevel = OfferGap;
    Level3Index = 1;
    Level4Index = 1;
    LayoutIndex = 1;
    levelData_.reset();
    IModBase::ResetInfo();
}

JObjectPtr ModSpecialLevel::ToJson() {
    auto o = JObject::New();
    // The cached row is not saved. An index within the table finds it again, but for a random draw
    // past the end only the layout survives, which GetLevelData uses to choose a matching row.
    o->Set("NowLevel", NowLevel);
    o->Set("GapLevel", GapLevel);
    o->Set("Level3Index", Level3Index);
    o->Set("Level4Index", Level4Index);
    o->Set("LayoutIndex", LayoutIndex);
    return o;
}

}  // namespace Tovalen::GameClient
