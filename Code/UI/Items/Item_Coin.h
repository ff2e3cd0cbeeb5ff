#pragma once
// The coin counter of a screen. It shows the bag's coins (less the held-back
// MinusCoin on counters that hold it back) and, when a window sends
// PlayCoinAnimRefresh, throws ten coins from the middle of the screen into
// itself, then rolls the number up to the bag's balance at 500 coins a
// second while a mask keeps taps away.
//
// Enabling: the counter is enabled when it is made; the window that holds it
// calls OnDisable/OnEnable as it hides and shows it. Only an enabled counter
// listens to PlayCoinAnimRefresh and ShopRefresh.

#include <cstdint>
#include <functional>
#include <string>

#include "Client/Modules/Event/ModEvent.h"
#include "Tovalen/Engine/Scene/Component.h"
#include "Tovalen/Engine/Scene/NodeHandle.h"
#include "Tovalen/Engine/Tween/Tween.h"

namespace Tovalen::Engine {
class Text;
class TweenManager;
}  // namespace Tovalen::Engine

namespace Tovalen::GameUI {

// Where the counter's parts are, below its node.
struct Props_Item_Coin {
    std::string amount = "Amount";  // the label (a Text)
    std::string endPos = "EndPos";  // where flying coins land
    std::string objMask = "Mask";   // the input blocker
};

class Item_Coin final : public Engine::Component {
public:
    static constexpr int32_t kFlyCoins = 10;
    static constexpr float kMoveTime = 0.8f;
    static constexpr float kScatterTime = 0.2f;
    static constexpr float kScatterX = 1, kScatterY = 0.2f;  // view units
    static constexpr float kRollRate = 500;                  // coins per second
    static constexpr float kBumpScale = 1.05f;
    static constexpr double kBumpTime = 0.1;

    // Missing parts are logged with the node's path and left unset.
    Item_Coin(Engine::Node& node, Engine::TweenManager& tweens, const Props_Item_Coin& props = {});
    ~Item_Coin() override;

    Engine::Text* amount = nullptr;
    Engine::Node* endPos = nullptr;
    Engine::Node* objMask = nullptr;
    float duration = 1;  // seconds from the fly-in to the roll-up
    bool isMinus = false;
    int32_t currentCoinAmount = 0;
    // Held back by flows that pay through CoinClaim (50 after a special or
    // pet win, 100 from the star chest) until their own fly-in shows it.
    static inline int32_t MinusCoin = 0;

    // Where the coins start and fly under: the window framework's centre
    // layer; none means the scene's root.
    Engine::NodeHandle uiCenter;
    // The balance; empty: the bag's coins.
    std::function<int32_t()> coinSource;

    void OnEnable();
    void OnDisable();
    bool IsListening() const { return listening_; }

    // The display rule: label and currentCoinAmount = the balance (less
    // MinusCoin when isMinus).
    void Refresh();
    // The fly-in; cb (a window's close step) runs at once.
    void PlayCoinAnim(const std::function<void()>& cb);
    // The balance as the counter reads it.
    int32_t CoinAmount() const;

private:
    void OnEvent(GameClient::EventEnum type, const GameClient::EventArgs& args);
    void Show(int32_t value);
    void RollUp();

    Engine::TweenManager& tweens_;
    Engine::Tween roll_;
    bool listening_ = false;
};

}  // namespace Tovalen::GameUI
