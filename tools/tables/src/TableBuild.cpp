/*
 * Turns JSON-lines files into an SQLite database, one table per file, in two phases. First every
 * source is parsed and checked in memory, where the first row fixes the columns and later rows may
 * only widen an integer column to real. Only when all sources have passed is a temporary database
 * filled in one transaction, closed and renamed over the output. The writing phase relies on the
 * reading phase for plain names, complete rows and final column kinds, so the order of the two
 * matters.
 */
#include "Tovalen/Tools/Tables/TableBuild.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <system_error>

#include "Tovalen/Plugin/Json/Json.h"
#include "Tovalen/Plugin/Util/FileIO.h"

namespace Tovalen::Tools::Tables {

namespace {

using namespace Tovalen::Plugin::Json;

enum class Kind { Integer, Real, Text, Json };

std::string_view SqlType(Kind kind) {
    switch (kind) {
        case Kind::Integer: return "INTEGER";
        case Kind::Real: return "REAL";
        case Kind::Text: return "TEXT";
        case Kind::Json: return "TEXT";
    }
    return "TEXT";
}

// Worded to fit the mismatch message, as in "column Price is a string here but an integer in the
// rows above".
std::string_view KindName(Kind kind) {
    switch (kind) {
        case Kind::Integer: return "an integer";
        case Kind::Real: return "a real number";
        case Kind::Text: return "a string";
        case Kind::Json: return "an array or object";
    }
    return "?";
}

// Null has no kind: a source row states every value.
std::optional<Kind> KindOf(const JToken& token) {
    switch (token.Type()) {
        // Booleans share the integer kind, so a column may mix true with 5; BindValue stores them
        // as 1 or 0.
        case JType::Bool: return Kind::Integer;
        case JType::Number: {
            auto v = token.AsValue();
            if (std::holds_alternative<int32_t>(v) || std::holds_alternative<int64_t>(v)) return Kind::Integer;
            return Kind::Real;
        }
        case JType::String: return Kind::Text;
        case JType::Object:
        case JType::Array: return Kind::Json;
        default: return std::nullopt;
    }
}

// Carries a finished "file:line: reason" message from ReadSource to BuildTables. It does not
// derive from std::exception, so a handler has to name this type to catch it.
struct Error {
    std::string text;
};

struct Row {
    int lineNo = 0;
    JObjectPtr object;
};

struct Table {
    std::string name;
    std::vector<std::string> columns;  // the first row's keys, in its order
    // Runs parallel to columns: kinds[i] belongs to columns[i]. An entry can still change from
    // Integer to Real until the last row is read.
    std::vector<Kind> kinds;
    std::vector<Row> rows;
};

// Does no escaping of its own, so it must only get names that passed IsPlainIdentifier. The quotes
// let an SQL keyword such as Order serve as a name.
std::string Quote(std::string_view identifier) { return fmt::format("\"{}\"", identifier); }

bool IsBlankOrComment(std::string_view line) {
    // Counting \r as blank keeps the empty lines of a CRLF file from being parsed as rows.
    auto first = line.find_first_not_of(" \t\r");
    return first == std::string_view::npos || line.substr(first, 2) == "//";
}

Table ReadSource(const std::filesystem::path& path) {
    const std::string file = path.filename().string();
    auto fail = [&](int lineNo, const std::string& why) { return Error{fmt::format("{}:{}: {}", file, lineNo, why)}; };

    Table table;
    table.name = path.stem().string();
    if (path.extension() != ".jsonl") throw fail(0, "a table source is a .jsonl file");
    if (!IsPlainIdentifier(table.name)) throw fail(0, "the file name is not a plain table name ([A-Za-z_][A-Za-z0-9_]*)");

    auto read = Plugin::Util::ReadWholeFile(path);
    if (read.status != Plugin::Util::FileRead::Status::Ok)
        throw fail(0, read.status == Plugin::Util::FileRead::Status::Missing ? "no such file" : read.error);

    std::set<int64_t> ids;
    std::string_view rest = read.data;
    int lineNo = 0;
    while (!rest.empty()) {
        // A last line without a newline gives npos, so substr takes all that remains and the loop
        // then ends. A final newline adds no extra line.
        auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the line in the file.
        ++lineNo;
        if (IsBlankOrComment(line)) continue;

        JTokenPtr token;
        try {
            token = JToken::Parse(line);
        } catch (const JsonException& e) {
            throw fail(lineNo, fmt::format("bad JSON: {}", e.what()));
        }
        auto object = token ? token->GetObject() : nullptr;
        if (!object) throw fail(lineNo, "a row is one JSON object");
        // The reader stops after the first value; read the line again as an
        // array's body so that a second value or stray text is not dropped.
        JArrayPtr whole;
        try {
            // A line such as {"Id":1},{"Id":2} parses here as two elements and is refused. If this
            // parse throws, whole stays null and the check below reports it.
            whole = JArray::Parse("[" + std::string(line) + "\n]");
        } catch (const JsonException&) {
        }
        if (!whole || whole->Count() != 1) throw fail(lineNo, "text after the row's object");
        const auto* id = object->Find("Id");
        if (!id) throw fail(lineNo, "no Id");
        // The separate IsBool test is needed because KindOf also calls true and false integers.
        if (KindOf(*id) != Kind::Integer || id->IsBool()) throw fail(lineNo, "Id is not an integer");
        // Catching a repeated Id here gives the error a source line, before the PRIMARY KEY could
        // reject it during writing.
        if (!ids.insert(id->AsLong()).second) throw fail(lineNo, fmt::format("duplicate Id {}", id->AsLong()));

        if (table.rows.empty()) {
            for (const auto& entry : object->Entries()) {
                std::string key(entry.node->Name());
                if (!IsPlainIdentifier(key))
                    throw fail(lineNo, fmt::format("column \"{}\" is not a plain name ([A-Za-z_][A-Za-z0-9_]*)", key));
                auto kind = KindOf(*entry.node);
                if (!kind) throw fail(lineNo, fmt::format("column {} is null; every value is stated", key));
                table.columns.push_back(key);
                table.kinds.push_back(*kind);
            }
        } else {
            // Same keys in every row: a typo in one row is an error, not a new column.
            for (const auto& entry : object->Entries()) {
                if (std::find(table.columns.begin(), table.columns.end(), entry.node->Name()) == table.columns.end())
                    throw fail(lineNo, fmt::format("column {} is not in the first row", entry.node->Name()));
            }
            for (std::size_t i = 0; i < table.columns.size(); ++i) {
                const auto* node = object->Find(table.columns[i]);
                if (!node) throw fail(lineNo, fmt::format("column {} is missing", table.columns[i]));
                auto kind = KindOf(*node);
                if (!kind) throw fail(lineNo, fmt::format("column {} is null; every value is stated", table.columns[i]));
                // A reference, so that widening below changes the kind for the whole column.
                Kind& have = table.kinds[i];
                if (*kind == have) continue;
                // Integers and reals mix in one number column: "1" and "1.5" are both numbers.
                if ((*kind == Kind::Real && have == Kind::Integer) || (*kind == Kind::Integer && have == Kind::Real)) {
                    // With 1 in the first row and 1.5 in the second, the column becomes Real. The
                    // earlier 1 is then stored as 1.0 too, since nothing is written until all rows
                    // are read.
                    have = Kind::Real;
                    continue;
                }
                throw fail(lineNo, fmt::format("column {} is {} here but {} in the rows above", table.columns[i],
                                               KindName(*kind), KindName(have)));
            }
        }

        table.rows.push_back({lineNo, object});
    }
    return table;
}

void BindValue(SQLite::Statement& insert, int index, const JToken& token, Kind kind) {
    switch (kind) {
        case Kind::Integer: insert.bind(index, token.IsBool() ? int64_t{token.AsBool()} : token.AsLong()); break;
        case Kind::Real: insert.bind(index, token.AsDouble()); break;
        case Kind::Text: insert.bind(index, token.AsString()); break;
        case Kind::Json: insert.bind(index, token.ToString()); break;  // compact JSON text
    }
}

// For a table items with columns Id and Name this runs CREATE TABLE "items" ("Id" INT NOT NULL
// PRIMARY KEY, "Name" TEXT), then INSERT INTO "items" ("Id", "Name") VALUES (?, ?) once per row.
void WriteTable(SQLite::Database& db, const Table& table) {
    std::string create = fmt::format("CREATE TABLE {} (", Quote(table.name));
    std::string names, marks;
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        if (i > 0) {
            create += ", ";
            names += ", ";
            marks += ", ";
        }
        // INT rather than INTEGER: an INTEGER PRIMARY KEY would become the
        // rowid, and the rowid has to keep the source order (table order).
        if (table.columns[i] == "Id") create += Quote("Id") + " INT NOT NULL PRIMARY KEY";
        else create += fmt::format("{} {}", Quote(table.columns[i]), SqlType(table.kinds[i]));
        names += Quote(table.columns[i]);
        marks += "?";
    }
    create += ")";
    db.exec(create);
    if (table.rows.empty()) return;

    SQLite::Statement insert(db, fmt::format("INSERT INTO {} ({}) VALUES ({})", Quote(table.name), names, marks));
    for (const auto& row : table.rows) {
        // Values are looked up by name, so a row may list its keys in another order than the
        // first. Find cannot return null here because ReadSource required every column in each
        // row. SQLite numbers parameters from 1, hence i + 1.
        for (std::size_t i = 0; i < table.columns.size(); ++i)
            BindValue(insert, static_cast<int>(i + 1), *row.object->Find(table.columns[i]), table.kinds[i]);
        insert.exec();
        // SQLite refuses new bindings on a statement that has run until it is reset.
        insert.reset();
        insert.clearBindings();
    }
}

}  // namespace

bool IsPlainIdentifier(std::string_view name) {
    if (name.empty()) return false;
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    // Digits are allowed only after the first character: Item_2 passes, 2Item does not.
    if (!letter(name[0])) return false;
    return std::all_of(name.begin() + 1, name.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

std::string BuildTables(const std::filesystem::path& out, const std::vector<std::filesystem::path>& sources) {
    std::vector<Table> tables;
    try {
        std::set<std::string> names;
        for (const auto& source : sources) {
            tables.push_back(ReadSource(source));
            // Two folders can each hold an items.jsonl; both would claim the table items.
            if (!names.insert(tables.back().name).second)
                return fmt::format("{}:0: a second source for table {}", source.filename().string(), tables.back().name);
        }
    } catch (const Error& e) {
        return e.text;
    }

    auto tmp = out;
    // Appends to the file name, so game.db becomes game.db.tmp in the same folder and the rename
    // stays within one directory.
    tmp += ".tmp";
    std::error_code ec;
    // A leftover from an interrupted build would still hold its tables, and CREATE TABLE would
    // fail on them. A missing file is no error here.
    std::filesystem::remove(tmp, ec);
    try {
        {
            // The inner block closes the database before the rename. If a table fails, the
            // transaction is destroyed uncommitted and rolls back, and then the database closes.
            SQLite::Database db(tmp.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            SQLite::Transaction transaction(db);
            for (const auto& table : tables) WriteTable(db, table);
            transaction.commit();
        }
        std::filesystem::rename(tmp, out);
    } catch (const std::exception& e) {
        // Unwinding has already closed the database. The error_code overload does not throw, so a
        // failed removal cannot replace the message returned below.
        std::filesystem::remove(tmp, ec);
        return fmt::format("{}:0: cannot write the database: {}", out.string(), e.what());
    }
    return {};
}

}  // namespace Tovalen::Tools::Tables
