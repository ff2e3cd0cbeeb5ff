#pragma once
// Read-only tables held in one JSON document in a compact column layout:
// {"Item":{"Columes":["Id","Name"],"Values":[[1,"Coin"],[2,"Undo"]]}}

#include <map>
#include <unordered_map>

#include "Tovalen/Plugin/Json/JArray.h"
#include "Tovalen/Plugin/Json/JObject.h"

namespace Tovalen::Plugin::Json {

class JLiteDB {
public:
    class TableReader;

    class Table {
    public:
        int32_t RowsCount() const { return static_cast<int32_t>(values.size()); }
        // -1 when no column has that name.
        int32_t GetColumeOrdinal(std::string_view name) const;
        // The cell, or a new JNull when the row or column is out of range.
        JTokenPtr GetValue(int32_t row, int32_t colume) const;
        // The row array, or nullptr when out of range.
        JArrayPtr GetRow(int32_t row) const;
        TableReader GetReader() const;

        std::map<std::string, int32_t, std::less<>> columes;
        std::vector<JArrayPtr> values;
    };

    class TableReader {
    public:
        explicit TableReader(const Table* t) : table(t) {}
        // Advances to the next row; true while one is available.
        bool Read();
        // The current row's cell of that column; a JNull when there is none.
        JTokenPtr operator[](std::string_view columeName) const;
        // The current row's compact JSON text.
        std::string ToString() const;

        const Table* table;
        int32_t index = -1;
    };

    // Parses text as an object and loads it. Throws what the reader or the
    // model raises; tables built before the error stay, inited stays false.
    void Load(std::string_view json);
    void Load(const JObject& json);
    void Reset();
    bool Inited() const { return inited; }

    // nullptr when not loaded or no table has that name.
    const Table* operator[](std::string_view tableName) const;

    std::map<std::string, Table, std::less<>> tables;
    bool inited = false;
};

}  // namespace Tovalen::Plugin::Json
