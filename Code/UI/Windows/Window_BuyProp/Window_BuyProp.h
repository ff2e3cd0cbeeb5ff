#pragma once
// A prop ran out: buy a pack of it (for coins, or in the store where a prop
// has no coin offer) or get a few free for a rewarded video. What was got is
// presented by the award window once this one closes.

#include <cstdint>
#include <string>

#include "Tovalen/Engine/Scene/Sprite.h"
#include "Tovalen/Engine/UI/UIProps.h"
#include "UI/Windows/Flow/FlowKit.h"
#include "UI/Windows/GameWindow.h"

namespace Tovalen::GameClient {
class ShopItemInfo;
}

namespace Tovalen::GameUI {

// Offers by their shop ids (0: none), so a reload of the shop in between
// can never leave the window holding a record that is gone.
struct Msg_Window_BuyProp : Engine::UIMessage {
    int32_t BuyItem = 0;   // the prop's coin (or store) offer
    int32_t FreeItem = 0;  // the prop's video offer
};

struct Props_Window_BuyProp {
    std::string txtTitle;
    std::string txtDesc;
    std::string txtAmount;
    Engine::Sprite sprIcon;
    std::string txtFreeAmount;
    bool actBtnBuy = true;
    bool actBtnFree = true;
    std::string txtPrice;
    std::string txtCoins;

    static void Describe(Engine::PropsSchema<Props_Window_BuyProp>& s);
};

class Window_BuyProp final : public GameWindow<Props_Window_BuyProp> {
public:
    explicit Window_BuyProp(std::string assetPath);

    void BtnFree();
    void BtnBuy();

    // "buy_prop_" and the prop's name in lower case ("buy_prop_addbottle").
    static std::string Origin(int32_t item);
    int32_t BuyItem() const { return buyId_; }
    int32_t FreeItem() const { return freeId_; }

protected:
    bool HasCloseButton() const override { return false; }
    void OnLoad() override;
    void OnFirstOpen() override;
    void OnOpen(const Engine::UIMessage* message) override;
    void OnClose() override;

private:
    GameClient::ShopItemInfo* Offer(int32_t id) const;
    void Refresh();
    void Take(int32_t offerId, bool isFree);

    Flow::Steps steps_;
    int32_t buyId_ = 0;
    int32_t freeId_ = 0;
    int32_t gotId_ = 0;   // the offer that succeeded in this opening
    bool bought_ = false; // paid (coins or store), not the free one
    bool busy_ = false;   // a purchase or video is under way
    int64_t openTime_ = 0;
};

}  // namespace Tovalen::GameUI
