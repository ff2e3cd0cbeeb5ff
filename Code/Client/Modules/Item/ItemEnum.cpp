/*
 * Maps an identifier to its name through a switch; a value without a case drops out to the decimal
 * form, so 3003 gives "AddBottle" and 7002 gives "7002".
 */
#include "Client/Modules/Item/ItemEnum.h"

namespace Tovalen::GameClient {

std::string ItemEnumName(ItemEnum item) {
    switch (item) {
        case ItemEnum::Coin: return "Coin";
        case ItemEnum::Hint: return "Hint";
        case ItemEnum::Undo: return "Undo";
        case ItemEnum::AddBottle: return "AddBottle";
        case ItemEnum::Faucet: return "Faucet";
        case ItemEnum::NoAd: return "NoAd";
    }
    return std::to_string(ToInt(item));
}

}  // namespace Tovalen::GameClient
