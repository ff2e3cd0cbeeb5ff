#pragma once
// One recorded pour, kept for undo.

#include "Tovalen/Plugin/Json/JArray.h"

namespace Tovalen::GameClient {

struct GameAction {
    int From = 0;      // index of the source tube in the board's tube list
    int To = 0;        // index of the target tube
    int ColorId = 0;
    int Num = 0;       // layers moved
    bool IsBottom = false;  // poured out of the source's bottom (Faucet)
    // The source's hidden layers before the pour, so an undo hides again
    // what the pour revealed; -1 when not known (saves from before it).
    int HideCount = -1;

    // [From, To, ColorId, Num, IsBottom] and HideCount when known
    Plugin::Json::JArrayPtr ToJson() const;
    // Missing ints read as 0; IsBottom only from a fifth element (older
    // saves hold four), HideCount only from a sixth (else -1).
    static GameAction FromJson(const Plugin::Json::JArray& json);
};

}  // namespace Tovalen::GameClient
