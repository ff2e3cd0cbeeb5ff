/*
 * Keeps small JSON records on disk: purchase orders, leaderboard scores and a log of calls. The
 * first two go through ReadJsonFile and WriteJsonFile. PurchaseLedger loads its file once, then
 * works from orders_ in memory and saves the whole list after a change, while Leaderboard goes
 * back to the file on every call. CallLog uses neither helper: it appends lines to a file and
 * renames that file once it is full.
 */
#include "Tovalen/Engine/Native/Desktop/LocalFiles.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <system_error>

#include "Tovalen/Plugin/Json/JArray.h"
#include "Tovalen/Plugin/Json/JValue.h"
#include "Tovalen/Plugin/Util/FileIO.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Engine::Native::Desktop {
namespace fs = std::filesystem;
namespace Json = Plugin::Json;
namespace Util = Plugin::Util;

// A missing file gives an empty object with no log entry, so a first run stays quiet. A failed
// read or bad content is logged and also ends in an empty object, so callers use the result
// without a null check.
Json::JObjectPtr ReadJsonFile(const fs::path& file) {
    Util::RemoveStaleTempFiles(file);  // torn leftovers of a write a crash cut short
    const Util::FileRead read = Util::ReadWholeFile(file);
    if (read.status == Util::FileRead::Status::Missing) return Json::JObject::New();
    std::string why = read.error;
    if (read.status == Util::FileRead::Status::Ok) {
        try {
            if (Json::JObjectPtr o = Json::JObject::Parse(read.data)) return o;
            why = "not a JSON object";
        } catch (const std::exception& e) {
            why = e.what();
        }
    }
    fs::path aside = file;
    // += extends the file name itself, so scores.json becomes scores.json.damaged in the same
    // directory; /= would add a path level instead.
    aside += ".damaged";
    std::error_code ec;
    fs::rename(file, aside, ec);
    Util::LogError("[DesktopSdk] " + file.filename().string() + " is damaged (" + why + "); moved to " +
                   aside.filename().string() + ", starting empty");
    return Json::JObject::New();
}

bool WriteJsonFile(const fs::path& file, const Json::JObject& object) {
    const std::string error = Util::WriteFileAtomic(file, object.ToFormatString());
    if (!error.empty()) Util::LogError("[DesktopSdk] cannot write " + file.string() + ": " + error);
    return error.empty();
}

PurchaseLedger::PurchaseLedger(fs::path file) : file_(std::move(file)) {
    const Json::JObjectPtr root = ReadJsonFile(file_);
    // A stored zero or negative counter is raised to 1, so order numbers start at 1 or above.
    nextOrder_ = std::max<int64_t>(1, root->At("NextOrder")->OptLong(1));
    const Json::JArrayPtr orders = root->At("Orders")->OptArray();
    for (int32_t i = 0; i < orders->Count(); ++i) {
        const Json::JTokenPtr o = orders->At(i);
        Order order;
        order.orderId = o->At("OrderId")->OptString();
        order.storeId = o->At("StoreID")->OptString();
        // A skipped entry never reaches orders_, so the next Save writes the file without it.
        if (order.orderId.empty() || order.storeId.empty()) continue;  // not an order we wrote
        order.type = o->At("Type")->OptInt(0);
        order.time = o->At("Time")->OptLong(0);
        order.consumed = o->At("Consumed")->OptBool(false);
        order.acknowledged = o->At("Acknowledged")->OptBool(false);
        orders_.push_back(std::move(order));
    }
}

// With nextOrder_ at 7 the id is order-7 and Save stores 8, so numbering goes on after a restart.
// The returned reference points into orders_ and holds only until the next Record, whose push_back
// may move the elements.
const PurchaseLedger::Order& PurchaseLedger::Record(std::string_view storeId, int type, int64_t now) {
    Order order;
    order.orderId = "order-" + std::to_string(nextOrder_++);
    order.storeId = std::string(storeId);
    order.type = type;
    order.time = now;
    orders_.push_back(std::move(order));
    Save();
    return orders_.back();
}

// Takes the oldest unconsumed order for the id. Type 0 becomes consumed, so a second call moves on
// to the next such order; any other type is only acknowledged and will match again. The returned
// copy already carries the new flag.
std::optional<PurchaseLedger::Order> PurchaseLedger::Consume(std::string_view storeId) {
    for (Order& o : orders_) {
        if (o.storeId != storeId || o.consumed) continue;
        if (o.type == 0)
            o.consumed = true;
        else
            o.acknowledged = true;
        Save();
        return o;
    }
    return std::nullopt;
}

// Several open orders for one id count once, in order of first purchase: orders A, B, A give A, B.
std::vector<std::string> PurchaseLedger::Owned(int type) const {
    std::vector<std::string> ids;
    for (const Order& o : orders_)
        if (o.type == type && !o.consumed && std::find(ids.begin(), ids.end(), o.storeId) == ids.end())
            ids.push_back(o.storeId);
    return ids;
}

// Writes consumed orders too, so the file keeps the full history. The key names must match those
// the constructor reads.
void PurchaseLedger::Save() const {
    Json::JObjectPtr root = Json::JObject::New();
    root->Set("NextOrder", nextOrder_);
    Json::JArrayPtr list = Json::JArray::New();
    for (const Order& o : orders_) {
        Json::JObjectPtr e = Json::JObject::New();
        e->Set("OrderId", o.orderId);
        e->Set("StoreID", o.storeId);
        e->Set("Type", o.type);
        e->Set("Time", o.time);
        e->Set("Consumed", o.consumed);
        e->Set("Acknowledged", o.acknowledged);
        list->Add(e);
    }
    root->Set("Orders", list);
    WriteJsonFile(file_, *root);
}

Leaderboard::Reported Leaderboard::Report(std::string_view board, std::string_view score, int64_t now) {
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(score.data(), score.data() + score.size(), value);
    // The whole text must be one int64_t. An empty text or one out of range sets ec, and "12.5"
    // stops at the dot, so end falls short. All are refused before the file is touched.
    if (ec != std::errc() || end != score.data() + score.size()) return Reported::NotANumber;
    Json::JObjectPtr root = ReadJsonFile(file_);
    Json::JObjectPtr entry = root->At(board)->OptObject();
    // Without the ContainsKey test a first score of -5 would lose to the default 0 and leave the
    // board with no Best.
    if (!entry->ContainsKey("Best") || value > entry->At("Best")->OptLong(0)) entry->Set("Best", value);
    entry->Set("Last", value);
    entry->Set("UpdatedAt", now);
    root->Set(board, entry);
    return WriteJsonFile(file_, *root) ? Reported::Saved : Reported::NotWritten;
}

Json::JObjectPtr Leaderboard::Board(std::string_view board) const {
    return ReadJsonFile(file_)->At(board)->GetObject();
}

// calls.log gives calls.1.log, which keeps the extension last.
fs::path CallLog::OlderFile() const {
    fs::path older = file_;
    older.replace_extension();
    older += ".1" + file_.extension().string();
    return older;
}

void CallLog::Append(int64_t now, std::string_view call, const Json::JObject& fields) const {
    Json::JObjectPtr line = Json::JObject::New();
    line->Set("time", now);
    line->Set("call", std::string(call));
    for (const auto& entry : fields.Entries()) line->Set(entry.node->Name(), entry.node->Copy());
    std::error_code ec;
    fs::create_directories(file_.parent_path(), ec);
    // The size is taken before writing, so with a limit of 1000 a file of 999 bytes still takes a
    // whole line and is moved on the next call. The rename replaces the previous older file, so
    // one generation is kept. If there is no file yet, ec is set and the step is skipped.
    if (const auto size = fs::file_size(file_, ec); !ec && size >= maxBytes_) {
        fs::rename(file_, OlderFile(), ec);
        if (ec) Util::LogError("[DesktopSdk] cannot move " + file_.string() + " aside: " + ec.message());
    }
    // Binary mode keeps the line break a single byte on Windows too. After a failed rename the
    // line still goes to the end of the old file.
    std::ofstream out(file_, std::ios::binary | std::ios::app);
    out << line->ToString() << '\n';
    if (!out) Util::LogError("[DesktopSdk] cannot append to " + file_.string());
}

}  // namespace Tovalen::Engine::Native::Desktop
