#pragma once
// Builds the game's table database from its JSON-lines sources (the format
// is in docs/tables.md).

#include <filesystem>
#include <string>
#include <vector>

namespace Tovalen::Tools::Tables {

// Writes one table per source (named after the file) into out, through a
// temporary file renamed into place, so a failed build leaves out untouched.
// An empty text on success, else "file:line: reason" (line 0: the whole file).
std::string BuildTables(const std::filesystem::path& out, const std::vector<std::filesystem::path>& sources);

// [A-Za-z_][A-Za-z0-9_]*: the only names used as table and column names.
bool IsPlainIdentifier(std::string_view name);

}  // namespace Tovalen::Tools::Tables
