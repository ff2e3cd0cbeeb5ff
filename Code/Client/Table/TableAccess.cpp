/*
 * Turns rows of a SQLite database into typed cells, which the templates in the header then move
 * into record fields. Query checks the names against the schema, builds one SELECT, fills each row
 * with defaults and overwrites the cells that Convert accepts, so a bad cell costs one field and a
 * log line, not the row. The column names of a table are cached in Impl on first use, which means
 * that reads change shared state too. Without an open database, Query logs and returns.
 */
#include "Client/Table/TableAccess.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>

#include <limits>
#include <map>
#include <set>

#include "Tovalen/Plugin/Json/Json.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::GameClient {

namespace {

using namespace Tovalen::Plugin::Json;

// Table and column names become part of the SQL text, since SQL parameters can stand for values
// only. "Level2" passes; "2Level", "a-b" and the empty name do not.
bool IsPlainIdentifier(std::string_view name) {
    if (name.empty()) return false;
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!letter(name[0])) return false;
    for (char c : name.substr(1))
        if (!letter(c) && !(c >= '0' && c <= '9')) return false;
    return true;
}

// Does not escape quotes inside the name, so pass only a literal or a name that IsPlainIdentifier
// accepted.
std::string Quote(std::string_view identifier) { return fmt::format("\"{}\"", identifier); }

std::string_view SqlTypeName(int type) {
    // SQLiteCpp's type constants are not constant expressions: no switch.
    if (type == SQLite::INTEGER) return "an integer";
    if (type == SQLite::FLOAT) return "a real";
    if (type == SQLite::TEXT) return "text";
    if (type == SQLite::BLOB) return "a blob";
    return "NULL";
}

// The field's default for a kind (the TableCell alternative index).
TableCell DefaultCell(std::size_t kind) {
    // The numbers are the positions of the TableCell alternatives, and Convert uses the same ones.
    // Reordering the variant means changing both switches and TableColumn::Member.
    switch (kind) {
        case 0: return int32_t{0};
        case 1: return int64_t{0};
        case 2: return false;
        case 3: return 0.0f;
        case 4: return 0.0;
        case 5: return std::string{};
        case 6: return std::vector<int32_t>{};
        case 7: return std::vector<std::string>{};
        default: return JObject::New();
    }
}

// The cell, or nullopt with the reason in why.
std::optional<TableCell> Convert(const SQLite::Column& column, std::size_t kind, std::string& why) {
    // SQLite types each value, not the column, so one row can pass and the next fail. The type is
    // read before any getter, because a getter may convert the value and SQLite's type report is
    // unreliable after that.
    const int type = column.getType();
    // Returns nullopt itself, so that a case can set why and leave in one statement. A NULL cell
    // ends up here for every kind.
    auto expected = [&](std::string_view what) {
        why = fmt::format("{} expected, {} found", what, SqlTypeName(type));
        return std::nullopt;
    };
    switch (kind) {
        case 0: {
            if (type != SQLite::INTEGER) return expected("an integer");
            int64_t v = column.getInt64();
            // Without this test the cast would wrap: 3000000000 would read as -1294967296.
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
                why = fmt::format("{} is out of the int32 range", v);
                return std::nullopt;
            }
            return TableCell{static_cast<int32_t>(v)};
        }
        case 1:
            if (type != SQLite::INTEGER) return expected("an integer");
            return TableCell{column.getInt64()};
        case 2:
            if (type != SQLite::INTEGER) return expected("an integer");
            return TableCell{column.getInt64() != 0};
        case 3:
        case 4: {
            // SQLite may store a whole number as an integer, so 3 is accepted for a real field as
            // well as 3.5.
            if (type != SQLite::INTEGER && type != SQLite::FLOAT) return expected("a number");
            double v = column.getDouble();
            return kind == 3 ? TableCell{static_cast<float>(v)} : TableCell{v};
        }
        case 5:
            if (type != SQLite::TEXT) return expected("text");
            return TableCell{column.getString()};
        default: break;
    }

    // The JSON kinds: text holding an array or an object.
    if (type != SQLite::TEXT) return expected("JSON text");
    JTokenPtr token;
    try {
        token = JToken::Parse(column.getString());
    } catch (const JsonException& e) {
        why = fmt::format("malformed JSON: {}", e.what());
        return std::nullopt;
    }
    // Kinds 6, 7 and 8 share the parsing above and part here; 8 is the object, and the two array
    // kinds follow.
    if (kind == 8) {
        if (auto object = token ? token->GetObject() : nullptr) return TableCell{object};
        why = "a JSON object expected";
        return std::nullopt;
    }
    auto array = token ? token->GetArray() : nullptr;
    if (!array) {
        why = "a JSON array expected";
        return std::nullopt;
    }
    if (kind == 6) {
        std::vector<int32_t> out;
        for (const auto& element : *array) {
            auto v = element->GetValue();
            // One wrong element rejects the whole array: [1, "2", 3] reads as the default empty
            // vector, not as [1, 3], so positions never shift.
            if (!v || !std::holds_alternative<int32_t>(*v)) {
                why = fmt::format("an array of int32 expected, element {} found", element->ToString());
                return std::nullopt;
            }
            out.push_back(std::get<int32_t>(*v));
        }
        return TableCell{std::move(out)};
    }
    std::vector<std::string> out;
    for (const auto& element : *array) {
        if (!element->IsString()) {
            why = fmt::format("an array of strings expected, element {} found", element->ToString());
            return std::nullopt;
        }
        out.push_back(element->AsString());
    }
    return TableCell{std::move(out)};
}

void Log(const std::string& line) { Plugin::Util::LogError("[TableAccess] " + line); }

}  // namespace

struct TableAccess::Impl {
    std::unique_ptr<SQLite::Database> db;
    std::string path;
    // The columns of each table asked for; an empty set: no such table.
    std::map<std::string, std::set<std::string>, std::less<>> columns;

    // An unknown table gives no rows, and that empty set is cached too, so the schema is asked
    // once per name. The returned reference stays valid as the cache grows, because map nodes do
    // not move.
    const std::set<std::string>& ColumnsOf(std::string_view table) {
        auto it = columns.find(table);
        if (it != columns.end()) return it->second;
        std::set<std::string> names;
        SQLite::Statement info(*db, "SELECT name FROM pragma_table_info(?)");
        info.bind(1, std::string(table));
        while (info.executeStep()) names.insert(info.getColumn(0).getString());
        return columns.emplace(std::string(table), std::move(names)).first->second;
    }
};

TableAccess::TableAccess(const std::filesystem::path& dbPath) : impl_(std::make_unique<Impl>()) {
    impl_->path = dbPath.string();
    std::error_code ec;
    // SQLite would open a missing file as an empty database: say so instead.
    if (!std::filesystem::is_regular_file(dbPath, ec)) {
        Log(fmt::format("no table database at {}", impl_->path));
        return;
    }
    try {
        // SQLite reads the file lazily: one that is not a database can open here and fail at the
        // first statement, where Query logs it.
        impl_->db = std::make_unique<SQLite::Database>(impl_->path, SQLite::OPEN_READONLY);
    } catch (const std::exception& e) {
        Log(fmt::format("cannot open {}: {}", impl_->path, e.what()));
    }
}

// Defined here because unique_ptr needs the complete Impl to delete it.
TableAccess::~TableAccess() = default;

bool TableAccess::IsOpen() const { return impl_->db != nullptr; }

void TableAccess::Query(std::string_view table, const std::vector<ColumnSpec>& specs, const int64_t* id,
                        const std::function<void(std::vector<TableCell>&)>& onRow) {
    if (!impl_->db) {
        Log(fmt::format("{}: no table database open", table));
        return;
    }
    if (!IsPlainIdentifier(table)) {
        Log(fmt::format("\"{}\" is not a plain table name", table));
        return;
    }
    try {
        const auto& present = impl_->ColumnsOf(table);
        if (present.empty()) {
            Log(fmt::format("no table {} in {}", table, impl_->path));
            return;
        }
        // Id is required even if the record does not bind it: it is the filter for a single row
        // and names the row in log lines.
        if (!present.contains("Id")) {
            Log(fmt::format("{}: no column Id", table));
            return;
        }
        // Column i of the query is specs[slot[i]]; missing columns read as default.
        std::string select = Quote("Id");
        // With specs Id, Pos, Preview and no Pos in the table, slot is {0, 2} and the query
        // selects Id, Id, Preview; cells[1] keeps its default.
        std::vector<std::size_t> slot;
        for (std::size_t i = 0; i < specs.size(); ++i) {
            // The presence check matters beyond the log line: SQLite can take a double-quoted name
            // that matches no column as a string literal, and every row would then read the name
            // itself.
            if (!IsPlainIdentifier(specs[i].name) || !present.contains(std::string(specs[i].name))) {
                Log(fmt::format("{}: no column {}; every row reads the default", table, specs[i].name));
                continue;
            }
            select += ", " + Quote(specs[i].name);
            slot.push_back(i);
        }
        std::string sql = fmt::format("SELECT {} FROM {}", select, Quote(table));
        sql += id ? " WHERE \"Id\" = ?" : " ORDER BY rowid";
        SQLite::Statement query(*impl_->db, sql);
        if (id) query.bind(1, *id);

        std::vector<TableCell> cells;
        while (query.executeStep()) {
            cells.clear();
            // Rebuilt for each row, since onRow may have moved the previous contents out.
            for (const auto& spec : specs) cells.push_back(DefaultCell(spec.kind));
            const std::string rowId = query.getColumn(0).getString();
            // Query column 0 is the extra Id for the log, so the columns of slot start at 1.
            for (std::size_t i = 0; i < slot.size(); ++i) {
                const auto& spec = specs[slot[i]];
                std::string why;
                if (auto cell = Convert(query.getColumn(static_cast<int>(i + 1)), spec.kind, why))
                    cells[slot[i]] = std::move(*cell);
                else
                    Log(fmt::format("{}.{} of Id {}: {}; read as the default", table, spec.name, rowId, why));
            }
            onRow(cells);
        }
    } catch (const std::exception& e) {
        // Also catches what onRow throws. The read stops here, and the rows already handed over
        // stay with the caller.
        Log(fmt::format("{}: {}", table, e.what()));
    }
}

}  // namespace Tovalen::GameClient
