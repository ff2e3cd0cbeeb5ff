/*
 * Turns a pour into an array read by position and back, so both methods must keep the same element
 * order.
 */
#include "GameAction.h"

namespace Tovalen::GameClient {

using Plugin::Json::JArray;

Plugin::Json::JArrayPtr GameAction::ToJson() const {
    auto a = JArray::New();
    a->Add(From);
    a->Add(To);
    a->Add(ColorId);
    a->Add(Num);
    a->Add(IsBottom);
    if (HideCount >= 0) a->Add(HideCount);
    return a;
}

GameAction GameAction::FromJson(const JArray& json) {
    auto intAt = [&](int32_t i) { return i < json.Count() ? json.At(i)->OptInt(0) : 0; };
    GameAction a;
    a.From = intAt(0);
    a.To = intAt(1);
    a.ColorId = intAt(2);
    a.Num = intAt(3);
    a.IsBottom = json.Count() > 4 && json.At(4)->OptBool(false);
    // -1 is the value ToJson leaves out, so five elements load and save as five.
    a.HideCount = json.Count() > 5 ? json.At(5)->OptInt(-1) : -1;
    return a;
}

}  // namespace Tovalen::GameClient
