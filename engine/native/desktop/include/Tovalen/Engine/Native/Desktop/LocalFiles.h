#pragma once
// The desktop SDK's own small files in the data folder: the purchase
// ledger, the leaderboard, the signed-in account and the call log.
//
// JSON files are written whole and atomically. A damaged file is moved
// aside to "<name>.damaged" (logged) and the store starts empty, so a bad
// file never stops the game and its contents can still be looked at.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Tovalen/Plugin/Json/JObject.h"

namespace Tovalen::Engine::Native::Desktop {

// The object in a JSON file; an empty object when the file is missing or
// damaged (then moved aside).
Plugin::Json::JObjectPtr ReadJsonFile(const std::filesystem::path& file);
bool WriteJsonFile(const std::filesystem::path& file, const Plugin::Json::JObject& object);

// Every order the store sheet confirmed. Consumable orders (type 0) stay
// owned until consumed; non-consumables and subscriptions (1, 2) are owned
// for good and consuming them only acknowledges them.
class PurchaseLedger {
public:
    struct Order {
        std::string orderId;
        std::string storeId;
        int type = 0;
        int64_t time = 0;
        bool consumed = false;
        bool acknowledged = false;
    };

    explicit PurchaseLedger(std::filesystem::path file);

    const Order& Record(std::string_view storeId, int type, int64_t now);
    // The order consumed (or acknowledged), or none when nothing of that id is owned.
    std::optional<Order> Consume(std::string_view storeId);
    // Store ids owned and not consumed, of one product type, each once, oldest first.
    std::vector<std::string> Owned(int type) const;
    const std::vector<Order>& Orders() const { return orders_; }

private:
    void Save() const;

    std::filesystem::path file_;
    std::vector<Order> orders_;
    int64_t nextOrder_ = 1;
};

// Best and last score per board.
class Leaderboard {
public:
    explicit Leaderboard(std::filesystem::path file) : file_(std::move(file)) {}
    enum class Reported { Saved, NotANumber, NotWritten };
    // NotANumber for a score that is not a whole number (nothing changes);
    // NotWritten when the file could not be written (logged with the reason).
    Reported Report(std::string_view board, std::string_view score, int64_t now);
    Plugin::Json::JObjectPtr Board(std::string_view board) const;  // null when never reported

private:
    std::filesystem::path file_;
};

// The calls nobody answers (analytics, notifications, vibration, review,
// exit, ...) as JSON lines: {"time": seconds, "call": name, ...}.
// One JSON line per call. A file that has reached maxBytes moves aside to
// "<name>.1<ext>" (replacing the one before) so a long-played game keeps
// at most twice that on disk.
class CallLog {
public:
    static constexpr std::uintmax_t kMaxBytes = 4u << 20;
    explicit CallLog(std::filesystem::path file, std::uintmax_t maxBytes = kMaxBytes)
        : file_(std::move(file)), maxBytes_(maxBytes) {}
    void Append(int64_t now, std::string_view call, const Plugin::Json::JObject& fields) const;
    const std::filesystem::path& File() const { return file_; }
    std::filesystem::path OlderFile() const;

private:
    std::filesystem::path file_;
    std::uintmax_t maxBytes_;
};

}  // namespace Tovalen::Engine::Native::Desktop
