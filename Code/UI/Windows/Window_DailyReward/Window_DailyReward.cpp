/*
 * Builds the gift calendar from the daily reward module and passes claims back to it. Refresh
 * turns the module's day records into cells, commits them and then places their nodes. Claims call
 * the module and refresh again when it answers, so the screen follows the module's state rather
 * than keeping its own. A video's callback is tied to one opening by the epoch in steps_, and
 * busy_ blocks other claims meanwhile.
 */
#include "UI/Windows/Window_DailyReward/Window_DailyReward.h"

#include <algorithm>
#include <sstream>

#include "Client/Client.h"
#include "Client/Modules/Item/ItemInfo.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "Tovalen/Plugin/Util/Format.h"
#include "Tovalen/Plugin/Util/Utility.h"

namespace Tovalen::GameUI {

using GameClient::ModDailyReward;
using Plugin::Util::Format;
using Plugin::Util::Utility;
using P = Props_Window_DailyReward;

namespace {

// Null without a client; callers check it before use.
ModDailyReward* Daily() {
    GameClient::Client* client = Flow::ClientInst();
    return client ? client->DailyReward : nullptr;
}

// 1.5 as "1.5", 2.0 as "2".
std::string Decimal(double v) {
    // Default stream formatting drops trailing zeros and keeps at most six significant digits.
    std::ostringstream out;
    out << v;
    return out.str();
}

}  // namespace

void Item_CommonIcon::Describe(Engine::PropsSchema<Item_CommonIcon>& s) {
    s.Field("sprIcon", "Icon", &Item_CommonIcon::sprIcon);
    s.Field("txtAmount", "Amount", &Item_CommonIcon::txtAmount);
}

// Only timed items are converted. 5400 seconds gives "1.5h", exactly 3600 gives "1h", and 1800
// gives "30m".
std::string Item_CommonIcon::AmountText(const GameClient::ItemInfo& item) {
    if (!item.IsAutoTiming()) return Format("+{0}", item.Amount());
    // Held as a double so the divisions below keep their fraction: 90 seconds becomes "1.5m", not
    // "1m".
    const double seconds = item.Amount();
    if (seconds >= 3600) return Format(Utility::Kit_Local("{0}h"), Decimal(seconds / 3600));
    return Format(Utility::Kit_Local("{0}m"), Decimal(seconds / 60));
}

void Item_DailyRewardItem::Describe(Engine::PropsSchema<Item_DailyRewardItem>& s) {
    s.Field("actItems", "Items", &Item_DailyRewardItem::actItems);
    s.Field("actGet", "Get", &Item_DailyRewardItem::actGet);
    s.Field("actGift", "Gift", &Item_DailyRewardItem::actGift);
    s.Field("actNow", "Now", &Item_DailyRewardItem::actNow);
    s.Field("txtGetDay", "BG/Day", &Item_DailyRewardItem::txtGetDay);
    s.Field("txtNowDay", "Now/Day", &Item_DailyRewardItem::txtNowDay);
    // Shares the "Items" node with actItems: one field shows or hides it, the other fills it with
    // icons.
    s.Field("items", "Items", &Item_DailyRewardItem::items, Window_DailyReward::IconLayout);
}

void P::Describe(Engine::PropsSchema<P>& s) {
    s.Field("actTip", "Content/Tip", &P::actTip);
    s.Field("txtTip", "Content/Tip", &P::txtTip);
    s.Field("rewads", "Content/Rewards", &P::rewads, Window_DailyReward::CellLayout);
    s.Field("actGet", "Content/BtnGet", &P::actGet);
    s.Field("actAds", "Content/Ads", &P::actAds);
}

Window_DailyReward::Window_DailyReward(std::string assetPath) : GameWindow(std::move(assetPath)), steps_(*this) {}

void Window_DailyReward::OnLoad() {
    GameWindow::OnLoad();
    BindButton("Content/Top/BtnClose", [this] { Close(); });
    BindButton("Content/BtnGet", &Window_DailyReward::BtnGet);
    BindButton("Content/Ads/BtnDouble", &Window_DailyReward::BtnDouble);
    BindButton("Content/Ads/BtnGet", &Window_DailyReward::BtnClaim);
}

void Window_DailyReward::OnFirstOpen() {
    // Callbacks from an earlier opening compare their saved epoch with this one and stop.
    steps_.Bump();
    busy_ = false;
}

void Window_DailyReward::OnOpen(const Engine::UIMessage*) {
    if (ModDailyReward* daily = Daily()) daily->SetDailyShow();
    Refresh();
}

void Window_DailyReward::Refresh() {
    ModDailyReward* daily = Daily();
    if (!daily) {
        GameClient::Client::LogError("[Window_DailyReward] no daily reward module: the calendar is empty");
        props = {};
        Commit();
        return;
    }
    // The cells are rebuilt from scratch; without the clear, each refresh would append the days
    // again.
    props.rewads.clear();
    for (auto& [day, info] : daily->DailyRewardInfos) {
        Item_DailyRewardItem cell;
        const bool taken = info.HasGetReward();
        // A taken day shows its items and mark, an untaken one the gift. The "now" mark also needs
        // the module to say the gift can be claimed.
        cell.actItems = taken;
        cell.actGet = taken;
        cell.actGift = !taken;
        cell.actNow = !taken && info.CanGetReward();
        cell.txtGetDay = cell.txtNowDay = info.Name();
        for (const auto& reward : info.Rewards()) {
            GameClient::ItemInfo item(reward.GetItemEnum(), reward.Amount());
            Item_CommonIcon icon;
            // The icon is optional; without one the cell keeps a default sprite.
            if (const auto& sprite = item.Icon()) icon.sprIcon = *sprite;
            icon.txtAmount = Item_CommonIcon::AmountText(item);
            cell.items.push_back(std::move(icon));
        }
        props.rewads.push_back(std::move(cell));
    }
    // The next day may have no entry, in which case the tip is formatted with an empty name.
    const auto next = daily->DailyRewardInfos.find(daily->NextReward());
    props.txtTip = Format(Utility::Kit_Local("Claim Rewards {0} tomorrow"),
                          next != daily->DailyRewardInfos.end() ? next->second.Name() : std::string());
    // The claim panel and the tip for tomorrow exclude each other, both following IsTodayGet.
    props.actAds = !daily->IsTodayGet;
    props.actTip = daily->IsTodayGet;
    props.actGet = false;  // the plain claim lives in the advert panel
    Commit();
    // Placed after Commit because this moves the list's child nodes, not the props.
    PlaceCells();
}

// Rows of up to kColumns days, each row centred, the first at the top.
void Window_DailyReward::PlaceCells() {
    Engine::Node* list = Flow::Part(*this, "Content/Rewards");
    if (!list) return;
    const int n = static_cast<int>(props.rewads.size());
    // Rounds up. Seven days in columns of 4 make (7 + 3) / 4 = 2 rows.
    const int rows = (n + kColumns - 1) / kColumns;
    // Stops at the shorter of cells and nodes, so a missing child is not touched.
    for (int i = 0; i < n && i < list->ChildCount(); ++i) {
        const int row = i / kColumns;
        // A last row that is not full is centred on its own count. With seven days the first row
        // starts at x = -1.5 * 212 = -318, and the second holds three cells at -212, 0 and 212.
        // The rows lie at y = 145 and -145.
        const int inRow = std::min(kColumns, n - row * kColumns);
        const float x = (static_cast<float>(i % kColumns) - static_cast<float>(inRow - 1) / 2) * kPitchX;
        const float y = (static_cast<float>(rows - 1) / 2 - static_cast<float>(row)) * kPitchY;
        list->Child(i)->SetAnchoredPosition({x, y});
    }
}

void Window_DailyReward::BtnDouble() {
    ModDailyReward* daily = Daily();
    if (busy_ || !isOpen || !daily) return;
    busy_ = true;
    daily->GetDoubleReward([this, epoch = steps_.Epoch()](bool) {
        // If the window closed or opened anew meanwhile, busy_ and the cells belong to another
        // opening and are left alone.
        if (epoch != steps_.Epoch()) return;
        busy_ = false;
        // Refreshes whatever the result, since the cells are read from the module again.
        Refresh();
    });
}

// Does not set busy_ itself, but is refused while a video holds it.
void Window_DailyReward::BtnClaim() {
    ModDailyReward* daily = Daily();
    if (busy_ || !isOpen || !daily) return;
    daily->GetReward(false, [this](bool) { Refresh(); });
}

void Window_DailyReward::BtnGet() { BtnClaim(); }

void Window_DailyReward::OnClose() {
    // Makes a video callback still under way stale before the gift is settled below.
    steps_.Bump();
    busy_ = false;
    // Closing takes today's gift as it is; nothing when it was taken.
    if (ModDailyReward* daily = Daily(); daily && !daily->IsTodayGet) daily->GetReward(false);
}

}  // namespace Tovalen::GameUI
