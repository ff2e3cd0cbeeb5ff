/*
 * Maps an English text to its row in LocalizationDatas, then reads one column of that row through
 * the member pointer that ColumnFor picks. PreLoad fills the dictionary from the tables held in
 * TablesSlot, so SetTables has to run before it. Lookups work the language out afresh from the
 * configuration or the device locale. seenLanguage_ plays no part in them and exists so that
 * RefreshLanguage, run by OnUpdate, can tell when open screens must be told of a change.
 */
#include "Client/Modules/Localization/ModLocalization.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "Client/Client.h"
#include "Client/Table/TableAccess.h"
#include "Util/KitLocal.h"

namespace Tovalen::GameClient {

namespace {

constexpr int32_t Num(SystemLanguage language) { return static_cast<int32_t>(language); }

// FixedLanguage of the configuration module; Unknown while the module has no
// such field (or is missing), which means "follow the device".
template <class Config>
int32_t FixedLanguageOf(const Config* config) {
    // The check happens at compile time: for a Config without the field this branch is dropped, so
    // the access below is never compiled. That works only because Config is a template parameter.
    if constexpr (requires { config->FixedLanguage; }) {
        if (config != nullptr) return static_cast<int32_t>(config->FixedLanguage);
    }
    return Num(SystemLanguage::Unknown);
}

// The cast to unsigned char matters, since std::tolower is undefined for negative char values such
// as UTF-8 bytes where char is signed.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// True for an empty text as well, so callers test the length first; the same holds for IsDigits.
bool IsAlpha(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

bool IsDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

// CurrentLanguage reads no member of this object, which is why it may run before the members are
// set up.
ModLocalization::ModLocalization() : IModBase("ModLocalization"), seenLanguage_(CurrentLanguage()) {
    InstallKitLocal();
}

// A function-local static is built on first use, so SetTables can be called before a module
// exists.
std::shared_ptr<TableAccess>& ModLocalization::TablesSlot() {
    static std::shared_ptr<TableAccess> tables;
    return tables;
}

void ModLocalization::SetTables(std::shared_ptr<TableAccess> tables) { TablesSlot() = std::move(tables); }

void ModLocalization::PreLoad(Callback onDone) {
    if (const std::shared_ptr<TableAccess>& tables = TablesSlot())
        Load(tables->All<LocalizationData>());
    else
        Client::LogError("[ModLocalization] no table database: every text stays English");
    // Takes the language again without notifying anyone, so a configuration that became readable
    // after construction doesn't count as a change at the first OnUpdate.
    seenLanguage_ = CurrentLanguage();
    IModBase::PreLoad(std::move(onDone));
}

void ModLocalization::Load(std::vector<LocalizationData> rows) {
    LocalizationDatas.clear();
    LocalizationDatas.reserve(rows.size());
    for (LocalizationData& row : rows) {
        if (row.EN.empty()) {
            Client::LogError("[ModLocalization] row " + std::to_string(row.Id) + " has no EN text; skipped");
            continue;
        }
        auto found = LocalizationDatas.find(row.EN);
        if (found != LocalizationDatas.end()) {
            Client::LogError("[ModLocalization] row " + std::to_string(row.Id) + " repeats the EN text of row " +
                             std::to_string(found->second.Id) + " (\"" + row.EN + "\"); the first row is kept");
            continue;
        }
        // The key is a copy because the row is moved in the next statement and must keep its own
        // EN, which TextOf returns when a translation is empty.
        std::string key = row.EN;
        LocalizationDatas.emplace(std::move(key), std::move(row));
    }
}

// The find takes the string_view directly, with no temporary string, because TextHash and
// std::equal_to<> are both transparent.
std::string ModLocalization::ToLocal(std::string_view str) const {
    // The language is read only for texts that have a row.
    auto found = LocalizationDatas.find(str);
    if (found == LocalizationDatas.end()) return std::string(str);
    return TextOf(found->second, CurrentLanguage());
}

std::string ModLocalization::ToLocal(std::string_view str, int32_t language) const {
    auto found = LocalizationDatas.find(str);
    if (found == LocalizationDatas.end()) return std::string(str);
    return TextOf(found->second, language);
}

// Returns a reference into the row, valid only while that row stays loaded; ToLocal hands out a
// copy. For example, language 14 reads FR, and a row with an empty FR gives its EN.
const std::string& ModLocalization::TextOf(const LocalizationData& row, int32_t language) {
    const std::string& text = row.*ColumnFor(language);
    return text.empty() ? row.EN : text;
}

int32_t ModLocalization::CurrentLanguage() const {
    // Before the client exists this counts as not fixed, and DeviceLanguage then gives Unknown
    // too, so lookups read the EN column.
    const int32_t fixed = Client::Inst != nullptr ? FixedLanguageOf(Client::Inst->Config) : Num(SystemLanguage::Unknown);
    if (fixed != Num(SystemLanguage::Unknown)) return fixed;
    return DeviceLanguage();
}

int32_t ModLocalization::DeviceLanguage() {
    if (Client::Inst == nullptr) return Num(SystemLanguage::Unknown);
    const Engine::Device& device = Client::Inst->GetApp().GetDevice();
    return LanguageFromLocale(device.Language(), device.Region());
}

void ModLocalization::OnUpdate() { RefreshLanguage(); }

void ModLocalization::RefreshLanguage() {
    const int32_t language = CurrentLanguage();
    if (language == seenLanguage_) return;
    // The new language and version are stored before the listeners run, so a listener that calls
    // RefreshLanguage again returns early instead of looping, and one that reads LanguageVersion
    // gets the new number.
    seenLanguage_ = language;
    ++languageVersion_;
    Client::Log("[ModLocalization] language " + std::to_string(language));
    // A copy: a listener may add or remove listeners.
    const auto listeners = listeners_;
    // Because the round runs over the copy, a listener removed during it is still called this
    // once, and one added during it waits for the next change.
    for (const auto& [id, listener] : listeners)
        if (listener) listener(language);
}

int64_t ModLocalization::AddLanguageListener(LanguageListener listener) {
    // Ids count up from 1 and are not reused after a removal, so an old id can't remove a later
    // listener.
    const int64_t id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void ModLocalization::RemoveLanguageListener(int64_t id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

int32_t ModLocalization::ResolveLanguage(int32_t fixedLanguage, int32_t deviceLanguage) {
    return fixedLanguage != Num(SystemLanguage::Unknown) ? fixedLanguage : deviceLanguage;
}

ModLocalization::Column ModLocalization::ColumnFor(int32_t language) {
    // A number with no name in the enum is still a valid value here, as its underlying type is
    // fixed, and ends in the default branch.
    switch (static_cast<SystemLanguage>(language)) {
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
            return &LocalizationData::ZH;
        case SystemLanguage::ChineseTraditional:
            return &LocalizationData::ZHT;
        case SystemLanguage::French:
            return &LocalizationData::FR;
        case SystemLanguage::Indonesian:
            return &LocalizationData::IN;
        case SystemLanguage::Portuguese:
            return &LocalizationData::PT;
        case SystemLanguage::Spanish:
            return &LocalizationData::ES;
        case SystemLanguage::Thai:
            return &LocalizationData::TH;
        default:
            // Arabic too: the SA column is kept for later but no language reads it.
            return &LocalizationData::EN;
    }
}

// Example: "zh-Hant-TW" splits into primary "zh", script "hant" and region "tw", and gives
// ChineseTraditional (41).
int32_t ModLocalization::LanguageFromLocale(std::string_view language, std::string_view region) {
    // "zh-Hant-TW", "pt_BR": the primary language, then an optional script
    // (four letters) and region (two letters or three digits).
    std::string primary, script, tagRegion;
    size_t start = 0;
    // With <= an empty language still makes one pass and leaves primary empty. A trailing
    // separator just adds an empty piece that matches no case.
    for (int part = 0; start <= language.size(); ++part) {
        size_t end = language.find_first_of("-_", start);
        if (end == std::string_view::npos) end = language.size();
        const std::string_view piece = language.substr(start, end - start);
        if (part == 0)
            primary = Lower(piece);
        else if (piece.size() == 4 && IsAlpha(piece) && script.empty())
            script = Lower(piece);
        else if (((piece.size() == 2 && IsAlpha(piece)) || (piece.size() == 3 && IsDigits(piece))) && tagRegion.empty())
            tagRegion = Lower(piece);
        start = end + 1;
    }
    // A region inside the tag wins over the separate region argument.
    const std::string place = tagRegion.empty() ? Lower(region) : tagRegion;

    if (primary == "zh") {
        // The script decides before the region does: "zh-Hans-TW" gives ChineseSimplified (40)
        // despite the "tw". With neither a known script nor a listed place the result is Chinese
        // (6), which reads the same ZH column as 40.
        if (script == "hant") return Num(SystemLanguage::ChineseTraditional);
        if (script == "hans") return Num(SystemLanguage::ChineseSimplified);
        if (place == "tw" || place == "hk" || place == "mo") return Num(SystemLanguage::ChineseTraditional);
        if (place == "cn" || place == "sg" || place == "my") return Num(SystemLanguage::ChineseSimplified);
        return Num(SystemLanguage::Chinese);
    }
    struct Entry {
        std::string_view code;
        SystemLanguage language;
    };
    // "in" is the old code for Indonesian, still reported by some Android versions.
    static constexpr std::array<Entry, 8> kCodes{{
        {"ar", SystemLanguage::Arabic},
        {"en", SystemLanguage::English},
        {"es", SystemLanguage::Spanish},
        {"fr", SystemLanguage::French},
        {"id", SystemLanguage::Indonesian},
        {"in", SystemLanguage::Indonesian},
        {"pt", SystemLanguage::Portuguese},
        {"th", SystemLanguage::Thai},
    }};
    // The whole primary code has to match, so "de" falls through to Unknown (43), for which
    // ColumnFor picks EN.
    for (const Entry& e : kCodes)
        if (primary == e.code) return Num(e.language);
    return Num(SystemLanguage::Unknown);
}

}  // namespace Tovalen::GameClient
