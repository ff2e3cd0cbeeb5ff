#pragma once
// Turns the game's English texts into the player's language through the
// LocalizationData table. The English text is the key; a text that is not in
// the table, or has no translation in the chosen column, stays English.
//
// The language is read on every lookup: the configuration's FixedLanguage
// when it is not Unknown (43), else the device's language. Languages are the
// platform's system-language numbers (SystemLanguage below).
//
// Screens that stay open follow a change of language through the change
// notification: OnUpdate compares the language with the last one seen and,
// when it moved, bumps LanguageVersion and calls the listeners.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Client/IModBase.h"
#include "Client/Table/LocalizationData.h"

namespace Tovalen::GameClient {

class TableAccess;

// The numbers that matter of the platform's system-language enumeration
// (also the values of the configuration's FixedLanguage).
enum class SystemLanguage : int32_t {
    Arabic = 1,
    Chinese = 6,
    English = 10,
    French = 14,
    Indonesian = 20,
    Portuguese = 28,
    Spanish = 34,
    Thai = 36,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 43,  // as FixedLanguage: not fixed, follow the device
};

class ModLocalization : public IModBase {
public:
    using Column = std::string LocalizationData::*;
    using LanguageListener = std::function<void(int32_t language)>;

    ModLocalization();

    // Where PreLoad reads the table from. The app hands in the game's table
    // database before Client::PreLoad; without one every text stays English
    // (logged once at PreLoad).
    static void SetTables(std::shared_ptr<TableAccess> tables);

    // Reads every row of LocalizationData into LocalizationDatas, then onDone.
    void PreLoad(Callback onDone) override;
    // Follows the language: see the file comment.
    void OnUpdate() override;

    // Replaces the dictionary by rows, in table order. A row with an empty EN
    // text is skipped; a repeated EN text keeps its first row. Both are
    // logged as errors naming the row's Id.
    void Load(std::vector<LocalizationData> rows);

    // The text of the current language for the English text str.
    std::string ToLocal(std::string_view str) const;
    // The text of the given language for str.
    std::string ToLocal(std::string_view str, int32_t language) const;

    // The language lookups use now: FixedLanguage unless it is Unknown, else
    // the device's.
    int32_t CurrentLanguage() const;
    // The device's language as a SystemLanguage number (Unknown without a
    // client).
    static int32_t DeviceLanguage();

    // Bumped each time OnUpdate (or RefreshLanguage) sees the language change.
    uint64_t LanguageVersion() const { return languageVersion_; }
    // Checks the language now instead of at the next frame; call after
    // changing FixedLanguage so open screens redraw in the same frame.
    void RefreshLanguage();
    // Listeners are called with the new language after a change. Ids are
    // never 0; removing an unknown id does nothing.
    int64_t AddLanguageListener(LanguageListener listener);
    void RemoveLanguageListener(int64_t id);

    // Pure parts of the choice, used by the operations above.
    // fixedLanguage wins unless it is Unknown.
    static int32_t ResolveLanguage(int32_t fixedLanguage, int32_t deviceLanguage);
    // The column a language reads; EN for every language without one.
    static Column ColumnFor(int32_t language);
    // A BCP 47 language ("zh", "zh-Hant", "pt_BR", "in") and region ("TW")
    // as a SystemLanguage number; Unknown for languages the game has no
    // number for.
    static int32_t LanguageFromLocale(std::string_view language, std::string_view region);

    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // EN text -> its row.
    std::unordered_map<std::string, LocalizationData, TextHash, std::equal_to<>> LocalizationDatas;

private:
    static std::shared_ptr<TableAccess>& TablesSlot();
    // The row's text in the language's column, its EN text when that is empty.
    static const std::string& TextOf(const LocalizationData& row, int32_t language);

    int32_t seenLanguage_;
    uint64_t languageVersion_ = 0;
    int64_t nextListenerId_ = 1;
    std::vector<std::pair<int64_t, LanguageListener>> listeners_;
};

}  // namespace Tovalen::GameClient
