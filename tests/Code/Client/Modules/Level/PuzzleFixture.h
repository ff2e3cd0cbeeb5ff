/*
 * Builds a small SQLite game database in a scratch folder, starts a real client over it, and
 * records the calls that the game and level modules make through their links. A test fills levels
 * and curtains, calls Boot once, and then reads the results from rec, the SDK's call list and the
 * bag. WriteTable and the JsonText overloads turn record objects into rows of the column types the
 * records declare. MemoryArchive keeps saved text across Reload. The global links and the device
 * clock hold lambdas that point into the fixture, so the destructor puts both back.
 */
#pragma once
// A booted client over a small table database: the game and level modules
// are the real ones, every link records what it was asked.

#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Client/Client.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Client/Table/BottleColorData.h"
#include "Client/Table/CurtainLevelData.h"
#include "Client/Table/ItemData.h"
#include "Client/Table/LevelData.h"
#include "../Vask/VaskTestSupport.h"
#include "TestSupport.h"
#include "Tovalen/Engine/Core/App.h"
#include "Tovalen/Engine/Core/ScriptedPlatform.h"
#include "Tovalen/Plugin/Util/DeviceClock.h"

namespace Tovalen::Testing {

using namespace Tovalen::GameClient;

inline std::string JsonText(const std::vector<int32_t>& values) {
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i) text += (i ? "," : "") + std::to_string(values[i]);
    return text + "]";
}

// Quotes each string and escapes only double quotes and backslashes; other characters are copied
// as they are. An empty list gives [] and a list with one empty string gives [""], so the two stay
// distinct.
inline std::string JsonText(const std::vector<std::string>& values) {
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        text += i ? ",\"" : "\"";
        for (char c : values[i]) {
            if (c == '"' || c == '\\') text += '\\';
            text += c;
        }
        text += '"';
    }
    return text + "]";
}

// Writes rows of a record class as its table, through its own column list,
// so the fixture and the reader agree on every column name.
template <class T>
void WriteTable(SQLite::Database& db, const std::vector<T>& rows) {
    // The insert names no columns, so the created columns, the placeholders and the bound values
    // must all follow this one order. For int32_t columns Id and Level the texts become ("Id" INT
    // NOT NULL PRIMARY KEY, "Level" INTEGER) and VALUES (?, ?).
    const auto& columns = T::Columns();
    std::string create = "CREATE TABLE " + std::string(T::TableName) + " (";
    std::string insert = "INSERT INTO " + std::string(T::TableName) + " VALUES (";
    bool first = true;
    for (const auto& column : columns) {
        const bool isId = column.name == "Id";
        // Each column holds a variant of member pointers, so the SQL type is picked from the
        // field's C++ type. Strings and lists both fall through to TEXT.
        const char* type = std::visit(
            [](auto member) -> const char* {
                using Field = std::remove_cvref_t<decltype(std::declval<T>().*member)>;
                if constexpr (std::is_same_v<Field, int32_t> || std::is_same_v<Field, bool>) return "INTEGER";
                if constexpr (std::is_floating_point_v<Field>) return "REAL";
                return "TEXT";
            },
            column.member);
        create += std::string(first ? "" : ", ") + "\"" + std::string(column.name) + "\" " +
                  (isId ? "INT NOT NULL PRIMARY KEY" : type);
        insert += first ? "?" : ", ?";
        first = false;
    }
    db.exec(create + ")");
    // One transaction covers all rows. If a row throws, for example on a repeated Id, the
    // destructor rolls back whatever was inserted before it.
    SQLite::Transaction transaction(db);
    SQLite::Statement statement(db, insert + ")");
    for (const auto& row : rows) {
        // A statement that has run must be reset before it can be bound again. Reset keeps the old
        // bindings, which the loop below then overwrites column by column.
        statement.reset();
        // SQLite numbers its parameters from 1, not 0.
        int index = 1;
        for (const auto& column : columns) {
            std::visit(
                [&](auto member) {
                    const auto& value = row.*member;
                    using Field = std::remove_cvref_t<decltype(value)>;
                    if constexpr (std::is_same_v<Field, int32_t> || std::is_same_v<Field, bool>) {
                        statement.bind(index, static_cast<int32_t>(value));
                    } else if constexpr (std::is_floating_point_v<Field>) {
                        statement.bind(index, static_cast<double>(value));
                    } else if constexpr (std::is_same_v<Field, std::string>) {
                        statement.bind(index, value);
                    } else if constexpr (std::is_same_v<Field, std::vector<int32_t>> ||
                                         std::is_same_v<Field, std::vector<std::string>>) {
                        // Lists are stored as JSON text in a single column: {1, 2} becomes [1,2].
                        statement.bind(index, JsonText(value));
                    }
                },
                column.member);
            ++index;
        }
        statement.exec();
    }
    transaction.commit();
}

// Two colours, one empty tube: solved in three pours.
inline const std::vector<std::string> kTwoColourLevel = {"0,0,1,1", "1,1,0,0", ""};

inline LevelData MakeLevel(int32_t id, int32_t difficulty, std::vector<std::string> info = kTwoColourLevel,
                           int32_t steps = 3) {
    LevelData row;
    row.Id = id;
    row.Level = id;
    row.Difficulty = difficulty;
    // The default of 3 fits the default tubes: pour one tube's top pair into the empty tube, the
    // other tube's top pair onto its match, then join the two remaining pairs. A test that passes
    // other tubes should pass its own count.
    row.StepNumber = steps;
    row.LevelInfo = std::move(info);
    return row;
}

// Archive texts kept in memory, so a reload reads what was written.
class MemoryArchive final : public IArchiveStore {
public:
    std::string primary = "{}";
    std::string GetArchive(bool backup) override { return backup ? "{}" : primary; }
    void SaveArchive(const std::string& text, bool backup) override {
        // Backup writes are dropped and a backup read gives an empty JSON object, so only the
        // primary text survives a reload.
        if (!backup) primary = text;
    }
};

// Holds both directions of the faked links. The lists and counters are filled by calls from the
// client, while waterTask, tournamentStars and sceneIsOver are answers a test sets in advance.
// Both window lists grow in the same call, so equal indexes belong together.
struct Recorded {
    std::vector<int32_t> windows;
    std::vector<std::pair<int32_t, Plugin::Json::JObjectPtr>> windowMsgs;
    std::vector<int32_t> buyProp;
    std::vector<int32_t> winStars, chestStars;
    std::vector<std::string> sounds;
    int sceneRestarts = 0;
    int playCount = 0;
    bool waterTask = false;
    bool tournamentStars = false;
    bool sceneIsOver = false;
};

class PuzzleFixture : public ::testing::Test {
protected:
    PuzzleFixture() {
        Plugin::Util::DeviceClock::SetSource([this] { return now; });
        Engine::AppSettings settings;
        settings.clock = Engine::ClockMode::Virtual;
        settings.dataDir = scratch.Path();
        app = std::make_unique<Engine::App>(platform, settings);
        auto owned = std::make_unique<ScriptedSdk>();
        // The raw pointer is taken before the move, because owned is null afterwards. It lets
        // tests read the recorded calls without owning the SDK.
        sdk = owned.get();
        Engine::Native::SetTransport(*app, std::move(owned));
        archive = std::make_shared<MemoryArchive>();
    }
    ~PuzzleFixture() override {
        // The client goes first: it was built on the app, and its item module holds a raw pointer
        // to the tables that Links() keeps alive. Clearing the links earlier could free those
        // tables under it.
        client.reset();
        app.reset();
        Links() = GameLinks{};
        Plugin::Util::DeviceClock::Reset();
    }

    // Level rows 1..count, difficulty cycling 1, 2, 3; then `edit` may change
    // rows before they are written.
    void WriteLevels(int32_t count, const std::function<void(std::vector<LevelData>&)>& edit = {}) {
        std::vector<LevelData> rows;
        // Id 1 gets difficulty 2, id 2 gets 3, id 3 gets 1, and id 4 gets 2 again.
        for (int32_t id = 1; id <= count; ++id) rows.push_back(MakeLevel(id, 1 + (id % 3)));
        if (edit) edit(rows);
        // The rows only wait in memory here. Boot writes them, so a call after Boot does not reach
        // the database.
        levels = rows;
    }

    void Boot() {
        {
            // The inner scope closes this connection before TableAccess is given the file. A
            // second Boot in the same test would throw, since CREATE TABLE finds its tables
            // already there.
            SQLite::Database db((scratch / "game.db").string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            WriteTable(db, levels);
            WriteTable(db, curtains);
            BottleColorData palette;
            palette.Id = 7001;
            palette.Colors = {"#ff0000", "#00ff00", "#0000ff"};
            palette.Wave = 1;
            WriteTable(db, std::vector<BottleColorData>{palette});
            std::vector<ItemData> items;
            for (int32_t id : {1001, 3001, 3002, 3003}) {
                ItemData item;
                item.Id = id;
                item.ItemType = id == 1001 ? 1000 : 3000;
                items.push_back(item);
            }
            WriteTable(db, items);
        }
        auto& l = Links();
        l.Tables = std::make_shared<TableAccess>(scratch / "game.db");
        l.OpenBuyProp = [this](int32_t item) { rec.buyProp.push_back(item); };
        l.AddPlayGameCount = [this] { ++rec.playCount; };
        l.IsWaterTask = [this] { return rec.waterTask; };
        l.WinStar = [this](int32_t s) { rec.winStars.push_back(s); };
        l.AddStar = [this](int32_t s) { rec.chestStars.push_back(s); };
        l.TournamentHasStars = [this] { return rec.tournamentStars; };
        l.OpenWindow = [this](int32_t id, const Plugin::Json::JObjectPtr& msg) {
            rec.windows.push_back(id);
            rec.windowMsgs.emplace_back(id, msg);
        };
        l.SceneRestartGame = [this] { ++rec.sceneRestarts; };
        l.SceneIsOver = [this] { return rec.sceneIsOver; };

        client = std::make_unique<Client>(*app, archive);
        client->PreLoad();
        // This must follow PreLoad, which creates the modules. The pointer is not owning; l.Tables
        // keeps the object alive.
        client->Item->Tables = l.Tables.get();
        int done = 0;
        client->InitStart([&] { ++done; }, {});
        // Start-up advances only as frames run, and the limit of 40 turns a stall into a failure
        // instead of an endless loop. Counting calls rather than setting a flag also catches a
        // callback that fires twice. The assertion leaves only Boot, not the calling test.
        for (int i = 0; i < 40 && done == 0; ++i) app->Frame();
        ASSERT_EQ(done, 1);
    }

    // Writes now and loads everything back as a restarted app would.
    void Reload() {
        // Saving has to come first, because the reload reads the archive and would otherwise bring
        // back the older state.
        client->SaveAllInfo();
        int done = 0;
        client->ReloadInfo([&] { ++done; });
        for (int i = 0; i < 40 && done == 0; ++i) app->Frame();
        ASSERT_EQ(done, 1);
    }

    ModGame& Game() { return *client->Game; }
    // The level events sent to the SDK, "name,{parameters}".
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const auto& c : sdk->calls) {
            if (c.rfind("reportEvent(Level_", 0) == 0 || c.rfind("reportEvent(Special_", 0) == 0)
                out.push_back(c.substr(12, c.size() - 13));
        }
        return out;
    }
    // The scores reported to the leaderboard "level".
    std::vector<std::string> Scores() const {
        std::vector<std::string> out;
        const std::string prefix = "reportLeaderboard(level,";
        for (const auto& c : sdk->calls) {
            // Drops the prefix and the closing bracket, so "reportLeaderboard(level,12)" yields
            // "12".
            if (c.rfind(prefix, 0) == 0) out.push_back(c.substr(prefix.size(), c.size() - prefix.size() - 1));
        }
        return out;
    }
    int32_t ItemAmount(int32_t id) const { return client->Bag->GetItem(static_cast<ItemEnum>(id))->Amount(); }
    void SetItem(int32_t id, int32_t amount) {
        // The bag takes a change, not a total: with 2 held and 5 wanted it is passed 3, and with 5
        // held and 2 wanted it is passed -3.
        client->Bag->GetItem(static_cast<ItemEnum>(id))->ChangeAmount(amount - ItemAmount(id));
    }
    ModLevel& Level() { return *client->Level; }

    // The device clock reads this field at every call, so a test moves time by assigning to it.
    int64_t now = 1'700'000'000;
    ScratchDir scratch;
    LogCapture logs;
    // Declared before the app that is built on it, so it is also destroyed after it.
    Engine::ScriptedPlatform platform;
    std::unique_ptr<Engine::App> app;
    ScriptedSdk* sdk = nullptr;
    std::shared_ptr<MemoryArchive> archive;
    std::unique_ptr<Client> client;
    std::vector<LevelData> levels;
    std::vector<CurtainLevelData> curtains;
    Recorded rec;
};

}  // namespace Tovalen::Testing
