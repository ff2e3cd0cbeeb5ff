#pragma once
// Item identifiers and item kinds. An item's identifier is the Id of its
// catalogue row; skins are not listed here: a skin's identifier is its kind's
// base plus its theme number (wallpaper 3 is 6003).

#include <cstdint>
#include <string>

namespace Tovalen::GameClient {

// Holds any catalogue identifier; the named values are the ones code uses.
enum class ItemEnum : int32_t {
    Coin = 1001,
    Hint = 3001,       // reveals hidden layers
    Undo = 3002,       // undoes the last pour
    AddBottle = 3003,  // opens the extra tube
    Faucet = 3004,     // pours from the bottom of a tube
    NoAd = 5001,       // remove-ads entitlement
};

enum class ItemType : int32_t {
    Currency = 1000,     // plain counter
    AutoRestore = 2000,  // refills over time when the row has a RestoreTime
    Prop = 3000,         // plain counter
    AutoTiming = 4000,   // a running time span in seconds
    NoAd = 5000,         // plain counter
    WallPaper = 6000,    // skins: plain counters; the values are the identifier bases
    BallTheme = 7000,
    BottleTheme = 8000,
};

constexpr int32_t ToInt(ItemEnum item) { return static_cast<int32_t>(item); }
constexpr int32_t ToInt(ItemType type) { return static_cast<int32_t>(type); }

// The enumeration name ("Coin"), or the decimal number for an identifier
// without one (skins: "6003"). Used in log lines and as a purchase source.
std::string ItemEnumName(ItemEnum item);

}  // namespace Tovalen::GameClient
