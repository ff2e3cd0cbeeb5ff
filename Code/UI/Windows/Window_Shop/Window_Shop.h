#pragma once
// The skin shop: three tabs (ball themes first, bottle styles, wallpapers),
// the skins of the shown kind in two lists — for sale, then owned — each in
// two columns, the coins-for-video button with its cooldown and the no-ads
// button. The gameplay screen steps aside while it is open, so the
// wallpaper shows behind it. After a purchase the apply prompt offers to
// use the skin; applying rebuilds the lists and scrolls to it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Client/Modules/Event/ModEvent.h"
#include "Tovalen/Engine/Tween/Tween.h"
#include "Tovalen/Engine/UI/UIProps.h"
#include "UI/Windows/Flow/FlowKit.h"
#include "UI/Windows/GameWindow.h"
#include "UI/Windows/Window_Shop/Component_Shop.h"

namespace Tovalen::GameUI {

struct Msg_Component_Shop : Engine::UIMessage {
    std::string FromPath;
    std::function<void()> OnIAPSuccess;
};

struct Props_Window_Shop {
    bool actBtnNoAds = false;
    std::string txtBtnCoin;
    bool actBtnCoinAd = true;
    bool actAdBannerBG = false;

    static void Describe(Engine::PropsSchema<Props_Window_Shop>& s);
};

class Window_Shop final : public GameWindow<Props_Window_Shop> {
public:
    // Cells in two columns kColumnX either side of the middle, kPitch a row.
    static constexpr float kColumnX = 225;
    static constexpr float kPitch = 580;
    static constexpr float kCellHeight = 560;
    static constexpr float kCaption = 90;  // a list's caption above its cells
    static constexpr float kListGap = 40;

    explicit Window_Shop(std::string assetPath);

    // Opens the shop; fromPath names where the player came from.
    static void Show(const std::string& fromPath);

    void BtnBack() { Close(); }
    void BtnNoAds();
    void BtnCoin();

    // The kind on show (6000, 7000, 8000) and its cells, sale list first.
    int32_t CurrentType() const { return currentType_; }
    const std::vector<std::unique_ptr<ShopCell>>& Cells() const { return cells_; }
    ShopCell* CellOf(int32_t item) const;
    // The goods of a kind again, the lists at the top.
    void ShowGoods(int32_t itemType);
    bool Paid() const { return paid_; }

protected:
    float BackdropAlpha() const override { return 0; }
    bool HasCloseButton() const override { return false; }
    void OnLoad() override;
    void OnFirstOpen() override;
    void OnOpen(const Engine::UIMessage* message) override;
    void OnClose() override;

private:
    void ConnectTabs(bool on);
    void OnShopRefresh(GameClient::EventEnum, const GameClient::EventArgs& args);
    void RefreshCoin();
    // One list's cells in its two columns; answers the list's height.
    float PlaceList(const char* list, const std::vector<ShopCell*>& cells);
    void ScrollTo(int32_t item);
    bool GameScreenShown() const;
    void SetGameScreenShown(bool shown);

    Msg_Component_Shop msg_;
    Flow::Steps steps_;
    std::vector<std::unique_ptr<ShopCell>> cells_;
    int32_t currentType_ = 7000;
    bool paid_ = false;
    bool restoreGame_ = false;  // the gameplay screen was shown when the shop opened
    double openedAt_ = 0;
    Engine::Tween scroll_;
    Engine::Sequence pulse_;
};

}  // namespace Tovalen::GameUI
