/*
 * Runs the table reader against small SQLite files made for each test. KindsData ties column names
 * to members, and MakeDb fills its table from raw SQL values. The reader then opens the finished
 * file and fetches rows by Id or all at once. A LogCapture is created before the reader, so that
 * lines logged while opening are caught too, and the tests compare both fields and log lines.
 */
#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <fstream>

#include "Client/Table/LocalizationData.h"
#include "Client/Table/TableAccess.h"
#include "TestSupport.h"

namespace {

using Tovalen::GameClient::LocalizationData;
using Tovalen::GameClient::TableAccess;
using Tovalen::GameClient::TableColumn;
using Tovalen::Testing::LogCapture;
using Tovalen::Testing::ScratchDir;

// One field of every kind the access supports.
class KindsData {
public:
    int32_t Id = 0;
    int64_t Big = 0;
    bool On = false;
    float Scale = 0;
    double Rate = 0;
    std::string Name;
    std::vector<int32_t> Cost;
    std::vector<std::string> Tags;
    // Null in a new object, yet a row that was read holds an empty object here even when the cell
    // was bad, as the tests below expect.
    Tovalen::Plugin::Json::JObjectPtr Extra;

    // Must match the name in MakeDb's CREATE TABLE, or the reader finds no table.
    static constexpr std::string_view TableName = "KindsData";
    static const auto& Columns() {
        // Built on the first call and shared by later ones. The 9 is part of the type: a new field
        // needs a new entry and a higher count, because a count left too high adds blank entries
        // and one too low does not compile.
        static const std::array<TableColumn<KindsData>, 9> columns{{
            {"Id", &KindsData::Id},
            {"Big", &KindsData::Big},
            {"On", &KindsData::On},
            {"Scale", &KindsData::Scale},
            {"Rate", &KindsData::Rate},
            {"Name", &KindsData::Name},
            {"Cost", &KindsData::Cost},
            {"Tags", &KindsData::Tags},
            {"Extra", &KindsData::Extra},
        }};
        return columns;
    }
};

// A database written directly, so that cells can hold what the tool never
// writes (wrong types, NULLs, broken JSON).
std::filesystem::path MakeDb(const ScratchDir& dir, const std::vector<std::string>& rows) {
    auto path = dir / "game.db";
    // The handle is local, so the file is closed by the time the path is returned and a reader can
    // open it.
    SQLite::Database db(path.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // Id is INT and not INTEGER on purpose of order: in SQLite only INTEGER PRIMARY KEY becomes
    // the rowid, so here rows keep their insertion order apart from their Id. "On" is quoted
    // because it is an SQL keyword.
    db.exec("CREATE TABLE KindsData (Id INT NOT NULL PRIMARY KEY, Big INTEGER, \"On\" INTEGER, Scale REAL, "
            "Rate REAL, Name TEXT, Cost TEXT, Tags TEXT, Extra TEXT)");
    // Each row is pasted in as SQL, so it needs nine values in column order, with text already in
    // quotes.
    for (const auto& row : rows) db.exec("INSERT INTO KindsData VALUES (" + row + ")");
    return path;
}

TEST(TableAccess, ReadsByKeyAndAllRowsInTableOrder) {
    ScratchDir dir;
    auto path = MakeDb(dir, {
                                "9, 5000000000, 1, 0.5, 2.25, 'nine', '[1001,20]', '[\"a\",\"b\"]', '{\"k\":1}'",
                                "-4, 0, 0, 1, 3, '', '[]', '[]', '{}'",
                                "2, -1, 0, 1.5, 0, 'two', '[3001,1,3002,2]', '[\"c\"]', '{}'",
                            });
    LogCapture log;
    TableAccess tables(path);
    ASSERT_TRUE(tables.IsOpen());

    auto nine = tables.Get<KindsData>(9);
    ASSERT_TRUE(nine);
    EXPECT_EQ(nine->Id, 9);
    // 5000000000 does not fit in 32 bits, so this fails if the value passes through an int32 on
    // its way.
    EXPECT_EQ(nine->Big, 5000000000);
    EXPECT_TRUE(nine->On);
    EXPECT_FLOAT_EQ(nine->Scale, 0.5f);
    EXPECT_DOUBLE_EQ(nine->Rate, 2.25);
    EXPECT_EQ(nine->Name, "nine");
    EXPECT_EQ(nine->Cost, (std::vector<int32_t>{1001, 20}));
    EXPECT_EQ(nine->Tags, (std::vector<std::string>{"a", "b"}));
    ASSERT_TRUE(nine->Extra);
    EXPECT_EQ(nine->Extra->ToString(), "{\"k\":1}");
    // An Id with no row gives an empty result, and the last check of this test shows that it logs
    // no error.
    EXPECT_FALSE(tables.Get<KindsData>(3));

    // Insertion order, not Id order.
    std::vector<int32_t> ids;
    for (const auto& row : tables.All<KindsData>()) ids.push_back(row.Id);
    EXPECT_EQ(ids, (std::vector<int32_t>{9, -4, 2}));
    // gtest evaluates the streamed part only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

TEST(TableAccess, BadCellsReadAsDefaultWithALogLine) {
    struct Case {
        // The value is an SQL literal, quotes included, and the message is the expected log text
        // after its tag.
        std::string column, value, message;
    };
    // A JSON array is taken whole or not at all: one unfit element, such as the 2.5 in [1,2.5],
    // leaves the field empty instead of keeping the 1.
    const std::vector<Case> cases = {
        // Column affinity turns '12' into 12 and 7 into '7': these values stay wrong.
        {"Big", "'12x'", "KindsData.Big of Id 1: an integer expected, text found"},
        {"Big", "NULL", "KindsData.Big of Id 1: an integer expected, NULL found"},
        {"On", "1.5", "KindsData.On of Id 1: an integer expected, a real found"},
        {"Scale", "'x'", "KindsData.Scale of Id 1: a number expected"},
        {"Name", "x'41'", "KindsData.Name of Id 1: text expected, a blob found"},
        {"Cost", "'[1,'", "KindsData.Cost of Id 1: malformed JSON"},
        {"Cost", "'[1,\"2\"]'", "KindsData.Cost of Id 1: an array of int32 expected"},
        {"Cost", "'[1,2.5]'", "KindsData.Cost of Id 1: an array of int32 expected"},
        {"Cost", "'{}'", "KindsData.Cost of Id 1: a JSON array expected"},
        {"Cost", "''", "KindsData.Cost of Id 1: a JSON array expected"},
        {"Tags", "'[1]'", "KindsData.Tags of Id 1: an array of strings expected"},
        {"Extra", "'[]'", "KindsData.Extra of Id 1: a JSON object expected"},
        {"Extra", "NULL", "KindsData.Extra of Id 1: JSON text expected, NULL found"},
        {"Id", "5000000000", "KindsData.Id of Id 5000000000: 5000000000 is out of the int32 range"},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        // Messages name the row by its Id. The Id case therefore inserts 5000000000 from the
        // start, and the update below writes the same value again.
        std::string id = c.column == "Id" ? c.value : "1";
        auto path = MakeDb(dir, {id + ", 1, 1, 1, 1, 'n', '[5]', '[\"t\"]', '{\"k\":1}'"});
        {
            // The inner scope closes this connection before the reader opens the file.
            SQLite::Database db(path.string(), SQLite::OPEN_READWRITE);
            // No WHERE is needed, as the table has a single row.
            db.exec("UPDATE KindsData SET \"" + c.column + "\" = " + c.value);
        }
        LogCapture log;
        TableAccess tables(path);
        auto rows = tables.All<KindsData>();
        ASSERT_EQ(rows.size(), 1u) << c.message;
        const auto& row = rows[0];
        EXPECT_TRUE(log.Has("[TableAccess] " + c.message)) << c.message << "\n got: " << (log.lines.empty() ? "" : log.lines[0]);
        // Exactly one line: the bad cell is reported once and the eight good ones not at all.
        EXPECT_EQ(log.lines.size(), 1u) << c.message;
        // The bad field is its default, the others are read.
        EXPECT_EQ(row.Id, c.column == "Id" ? 0 : 1);
        EXPECT_EQ(row.Big, c.column == "Big" ? 0 : 1);
        // The good row has On = 1 and the default is false, so the flag is true in all cases but
        // its own.
        EXPECT_EQ(row.On, c.column != "On");
        EXPECT_EQ(row.Scale, c.column == "Scale" ? 0.0f : 1.0f);
        EXPECT_EQ(row.Name, c.column == "Name" ? "" : "n");
        EXPECT_EQ(row.Cost, c.column == "Cost" ? std::vector<int32_t>{} : std::vector<int32_t>{5});
        EXPECT_EQ(row.Tags, c.column == "Tags" ? std::vector<std::string>{} : std::vector<std::string>{"t"});
        ASSERT_TRUE(row.Extra);
        EXPECT_EQ(row.Extra->Count(), c.column == "Extra" ? 0 : 1);
    }
}

TEST(TableAccess, MissingDatabaseTableOrColumnIsLoggedNotFatal) {
    ScratchDir dir;
    {
        LogCapture log;
        TableAccess none(dir / "absent.db");
        EXPECT_FALSE(none.IsOpen());
        EXPECT_FALSE(none.Get<LocalizationData>(1));
        EXPECT_TRUE(none.All<LocalizationData>().empty());
        EXPECT_TRUE(log.Has("[TableAccess] no table database at", "absent.db"));
        // A failed open must leave no file behind, or a later run would find an empty database
        // instead of a missing one.
        EXPECT_FALSE(std::filesystem::exists(dir / "absent.db"));
    }
    auto path = dir / "game.db";
    {
        SQLite::Database db(path.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // Only two language columns exist, so the reader has to cope with a table narrower than
        // its class.
        db.exec("CREATE TABLE LocalizationData (Id INT NOT NULL PRIMARY KEY, EN TEXT, FR TEXT)");
        db.exec("INSERT INTO LocalizationData VALUES (1, 'Play', 'Jouer')");
    }
    LogCapture log;
    TableAccess tables(path);
    EXPECT_TRUE(tables.All<KindsData>().empty());
    EXPECT_TRUE(log.Has("[TableAccess] no table KindsData"));

    // The same reader still serves this table after failing to find another. A missing column
    // leaves its field empty and does not cost the row.
    auto row = tables.Get<LocalizationData>(1);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->EN, "Play");
    EXPECT_EQ(row->FR, "Jouer");
    EXPECT_EQ(row->ZH, "");
    EXPECT_TRUE(log.Has("[TableAccess] LocalizationData: no column ZH"));
    EXPECT_TRUE(log.Has("[TableAccess] LocalizationData: no column TH"));
}

TEST(TableAccess, AFileThatIsNotADatabaseIsLogged) {
    ScratchDir dir;
    auto path = dir / "game.db";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // reader opens it.
    std::ofstream(path) << "not a database";
    LogCapture log;
    TableAccess tables(path);
    // SQLite may notice a bad header only when the file is first read, so the test runs a query
    // and does not judge by IsOpen.
    EXPECT_TRUE(tables.All<LocalizationData>().empty());
    EXPECT_FALSE(log.errors.empty());
}

}  // namespace
