#pragma once
// Reads the game's data tables (game.db, built from data/*.jsonl) into plain
// record classes: one row by primary key, or all rows in table order.
//
// A record class T declares, once:
//   static constexpr std::string_view TableName = "...";
//   static const auto& Columns();  // a range of TableColumn<T>
// Nothing here throws: faults are logged "[TableAccess] ..." and read as the
// field's default.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Tovalen/Plugin/Json/JObject.h"

namespace Tovalen::GameClient {

// One cell as read, in the kind of the field it goes to. The alternatives'
// order matches TableColumn::Member's.
using TableCell = std::variant<int32_t, int64_t, bool, float, double, std::string, std::vector<int32_t>,
                               std::vector<std::string>, Plugin::Json::JObjectPtr>;

// A column binding: the column's name and the field it fills.
template <class T>
struct TableColumn {
    using Member = std::variant<int32_t T::*, int64_t T::*, bool T::*, float T::*, double T::*, std::string T::*,
                                std::vector<int32_t> T::*, std::vector<std::string> T::*,
                                Plugin::Json::JObjectPtr T::*>;
    std::string_view name;
    Member member;
};

class TableAccess {
public:
    // Opens the database read-only; a failure is logged and every read is empty.
    explicit TableAccess(const std::filesystem::path& dbPath);
    ~TableAccess();
    TableAccess(const TableAccess&) = delete;
    TableAccess& operator=(const TableAccess&) = delete;

    bool IsOpen() const;

    // The row whose Id is id, or nullopt when no row has it.
    template <class T>
    std::optional<T> Get(int64_t id) {
        std::optional<T> result;
        Read<T>(&id, [&](T&& row) { result = std::move(row); });
        return result;
    }

    // Every row in table order (the order of the source rows).
    template <class T>
    std::vector<T> All() {
        std::vector<T> result;
        Read<T>(nullptr, [&](T&& row) { result.push_back(std::move(row)); });
        return result;
    }

    // The kind a field expects: the index of its alternative in TableCell.
    struct ColumnSpec {
        std::string_view name;
        std::size_t kind;
    };

private:
    template <class T>
    void Read(const int64_t* id, const std::function<void(T&&)>& onRow) {
        const auto& columns = T::Columns();
        std::vector<ColumnSpec> specs;
        for (const auto& column : columns) specs.push_back({column.name, column.member.index()});
        Query(T::TableName, specs, id, [&](std::vector<TableCell>& cells) {
            T row{};
            std::size_t i = 0;
            for (const auto& column : columns) {
                std::visit(
                    [&](auto member) {
                        using Field = std::remove_reference_t<decltype(row.*member)>;
                        row.*member = std::move(std::get<Field>(cells[i]));
                    },
                    column.member);
                ++i;
            }
            onRow(std::move(row));
        });
    }

    // Runs the query (one row when id is given, else all in rowid order)
    // and hands every row's cells, one per requested column, to onRow.
    void Query(std::string_view table, const std::vector<ColumnSpec>& specs, const int64_t* id,
               const std::function<void(std::vector<TableCell>&)>& onRow);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Tovalen::GameClient
