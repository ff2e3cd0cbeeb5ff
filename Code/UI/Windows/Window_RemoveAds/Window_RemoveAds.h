#pragma once
// The remove-ads offer: weekly, monthly and yearly subscriptions at their
// store prices; on the Google channel the subscription terms and the legal
// links. Show() opens it only while there is something to sell.

#include <cstdint>
#include <string>

#include "Tovalen/Engine/UI/UIProps.h"
#include "UI/Windows/Flow/FlowKit.h"
#include "UI/Windows/GameWindow.h"

namespace Tovalen::GameUI {

struct Props_Window_RemoveAds {
    std::string txtWeeklyPrice;
    std::string txtMonthlyPrice;
    std::string txtYearlyPrice;
    std::string txtTip;
    bool actTip = false;
    bool actLegal = false;

    static void Describe(Engine::PropsSchema<Props_Window_RemoveAds>& s);
};

class Window_RemoveAds final : public GameWindow<Props_Window_RemoveAds> {
public:
    explicit Window_RemoveAds(std::string assetPath);

    // Ads already removed, or nothing left to sell: the toast "Ad has been
    // removed"; otherwise the window.
    static void Show();

    void BtnWeekly() { Buy(5001); }
    void BtnMonthly() { Buy(5002); }
    void BtnYearly() { Buy(5003); }
    void BtnTerms();
    void BtnPrivacy();

protected:
    void OnLoad() override;
    void OnFirstOpen() override;
    void OnOpen(const Engine::UIMessage* message) override;
    void OnClose() override;

private:
    void Buy(int32_t offer);
    Flow::Steps steps_;
    bool paid_ = false;
    bool busy_ = false;
    int64_t openTime_ = 0;
};

}  // namespace Tovalen::GameUI
