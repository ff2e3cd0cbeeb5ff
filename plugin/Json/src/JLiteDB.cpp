/*
 * Loads JSON into named tables and reads them by row and column or with a forward cursor. Each
 * table object holds a "Columes" list of names and a "Values" list of row arrays, and a name's
 * place in the first is its cell's place in a row. A TableReader comes from GetReader, moves with
 * Read and looks cells up through GetValue, which answers out-of-range requests with a JNull node.
 */
#include "Tovalen/Plugin/Json/JLiteDB.h"

#include "Tovalen/Plugin/Json/JException.h"
#include "Tovalen/Plugin/Json/JValue.h"
#include "Tovalen/Plugin/Json/detail/NodePool.h"

namespace Tovalen::Plugin::Json {

int32_t JLiteDB::Table::GetColumeOrdinal(std::string_view name) const {
    auto it = columes.find(name);
    return it == columes.end() ? -1 : it->second;
}

JTokenPtr JLiteDB::Table::GetValue(int32_t row, int32_t colume) const {
    auto r = GetRow(row);
    // Covers an unknown name too, since GetColumeOrdinal gives -1 for it, and a row shorter than
    // the column list.
    if (!r || colume < 0 || colume >= r->Count()) return detail::New<JNull>();
    return r->At(colume);
}

JArrayPtr JLiteDB::Table::GetRow(int32_t row) const {
    if (row < 0 || row >= RowsCount()) return nullptr;
    return values[static_cast<std::size_t>(row)];
}

JLiteDB::TableReader JLiteDB::Table::GetReader() const { return TableReader(this); }

bool JLiteDB::TableReader::Read() {
    if (!table || index + 1 >= table->RowsCount()) {
        // Parks the cursor past the last row, so GetRow gives null and further Read calls stay
        // false.
        if (table) index = table->RowsCount();
        return false;
    }
    ++index;
    return true;
}

JTokenPtr JLiteDB::TableReader::operator[](std::string_view columeName) const {
    if (!table) return detail::New<JNull>();
    return table->GetValue(index, table->GetColumeOrdinal(columeName));
}

std::string JLiteDB::TableReader::ToString() const {
    auto row = table ? table->GetRow(index) : nullptr;
    return row ? row->ToString() : std::string();
}

void JLiteDB::Load(std::string_view json) {
    auto root = JObject::Parse(json);
    if (!root) throw JInvalidTypeException("text", "JObject");
    Load(*root);
}

void JLiteDB::Load(const JObject& json) {
    Reset();
    for (const auto& entry : json.Entries()) {
        JObjectPtr tableJson = entry.node->AsObject();
        Table table;
        auto columes = tableJson->At("Columes")->AsArray();
        for (int32_t i = 0; i < columes->Count(); ++i) {
            std::string name = columes->At(i)->AsString();
            if (!table.columes.emplace(name, i).second)
                throw JInvalidTypeException("Repeated colume \"" + name + "\" in table \"" + entry.key.Str() + "\"!");
        }
        auto values = tableJson->At("Values")->AsArray();
        table.values.reserve(static_cast<std::size_t>(values->Count()));
        for (const auto& row : *values) table.values.push_back(row->AsArray());
        tables.insert_or_assign(entry.key.Str(), std::move(table));
    }
    // Set last: when a table throws, inited stays false although the tables read before it remain.
    inited = true;
}

void JLiteDB::Reset() {
    tables.clear();
    inited = false;
}

const JLiteDB::Table* JLiteDB::operator[](std::string_view tableName) const {
    auto it = tables.find(tableName);
    // Points into the map, so it is valid until Load or Reset clears the tables.
    return it == tables.end() ? nullptr : &it->second;
}

}  // namespace Tovalen::Plugin::Json
