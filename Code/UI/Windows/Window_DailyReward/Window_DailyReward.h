#pragma once
// The daily gift calendar: one cell per day (taken, today's, still to
// come), the double claim behind a rewarded video and the plain claim while
// today's gift waits, and tomorrow's day once it is taken. Closing without
// claiming still takes today's gift.

#include <cstdint>
#include <string>
#include <vector>

#include "Tovalen/Engine/Scene/Sprite.h"
#include "Tovalen/Engine/UI/UIProps.h"
#include "UI/WindowEnum.h"
#include "UI/Windows/Flow/FlowKit.h"
#include "UI/Windows/GameWindow.h"

namespace Tovalen::GameClient {
class ItemInfo;
}

namespace Tovalen::GameUI {

// One item of a gift: icon and amount.
struct Item_CommonIcon {
    Engine::Sprite sprIcon;
    std::string txtAmount;

    static void Describe(Engine::PropsSchema<Item_CommonIcon>& s);
    // "+{0}"; a timed item's seconds as "{0}h" from one hour up, else "{0}m".
    static std::string AmountText(const GameClient::ItemInfo& item);
};

// One day of the calendar.
struct Item_DailyRewardItem {
    bool actItems = false;
    bool actGet = false;
    bool actGift = true;
    bool actNow = false;
    std::string txtGetDay;
    std::string txtNowDay;
    std::vector<Item_CommonIcon> items;

    static void Describe(Engine::PropsSchema<Item_DailyRewardItem>& s);
};

struct Props_Window_DailyReward {
    bool actTip = false;
    std::string txtTip;
    std::vector<Item_DailyRewardItem> rewads;
    bool actGet = false;
    bool actAds = true;

    static void Describe(Engine::PropsSchema<Props_Window_DailyReward>& s);
};

class Window_DailyReward final : public GameWindow<Props_Window_DailyReward> {
public:
    static constexpr const char* CellLayout = "Windows/Item_DailyRewardItem";
    static constexpr const char* IconLayout = "Windows/Item_CommonIcon";
    // Day cells in rows of up to kColumns, kPitch apart.
    static constexpr int kColumns = 4;
    static constexpr float kPitchX = 212;
    static constexpr float kPitchY = 290;

    explicit Window_DailyReward(std::string assetPath);

    void BtnGet();
    void BtnDouble();
    void BtnClaim();

protected:
    bool HasCloseButton() const override { return false; }
    void OnLoad() override;
    void OnFirstOpen() override;
    void OnOpen(const Engine::UIMessage* message) override;
    void OnClose() override;

private:
    Flow::Steps steps_;
    bool busy_ = false;  // the video is under way
    void Refresh();
    void PlaceCells();
};

}  // namespace Tovalen::GameUI
