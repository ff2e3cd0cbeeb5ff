/*
 * Sells the ad-free subscriptions and reports how each visit to the page ended. Show decides
 * whether the page opens at all; OnFirstOpen starts a new visit and OnOpen fills in the prices and
 * the store's terms. Buy starts one purchase at a time, and a success closes the window if the
 * same visit is still on. OnClose sends the report from paid_ and openTime_, so both must be set
 * before it runs.
 */
#include "UI/Windows/Window_RemoveAds/Window_RemoveAds.h"

#include <algorithm>
#include <cctype>

#include "Client/Client.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "Tovalen/Plugin/Json/JObject.h"
#include "Tovalen/Plugin/Util/Format.h"
#include "Tovalen/Plugin/Util/Utility.h"
#include "UI/Components/Component_CommonTip.h"
#include "UI/WindowEnum.h"

namespace Tovalen::GameUI {

using GameClient::Client;
using Plugin::Util::Format;
using Plugin::Util::Utility;
using P = Props_Window_RemoveAds;

namespace {

// Looks the offer up in the shop and puts its local price into the translated pattern. If the
// client, the shop item or the store product is missing, a dash stands in: "{0}/Week" becomes
// "-/Week".
std::string PriceOf(int32_t offer, const char* pattern) {
    Client* client = Flow::ClientInst();
    GameClient::ShopItemInfo* info = client && client->Shop ? client->Shop->GetItem(offer) : nullptr;
    const GameClient::IAPInfo* product = info ? info->GetIAPInfo() : nullptr;
    return Format(Utility::Kit_Local(pattern), product ? product->LocalPrice() : std::string("-"));
}

bool OnGoogle() {
    Client* client = Flow::ClientInst();
    if (!client || !client->Vask) return false;
    std::string channel = client->Vask->GetChannelName();
    // The channel name is compared in lower case, so "GooglePlay" matches too. The unsigned char
    // parameter matters: std::tolower is undefined for negative char values.
    std::transform(channel.begin(), channel.end(), channel.begin(), [](unsigned char c) { return std::tolower(c); });
    return channel.find("google") != std::string::npos;
}

}  // namespace

void P::Describe(Engine::PropsSchema<P>& s) {
    s.Field("txtWeeklyPrice", "Content/BtnWeekly/Text", &P::txtWeeklyPrice);
    s.Field("txtMonthlyPrice", "Content/BtnMonthly/Text", &P::txtMonthlyPrice);
    s.Field("txtYearlyPrice", "Content/BtnYearly/Text", &P::txtYearlyPrice);
    s.Field("txtTip", "Content/Tip/Text", &P::txtTip);
    s.Field("actTip", "Content/Tip", &P::actTip);
    s.Field("actLegal", "Content/Legal", &P::actLegal);
}

Window_RemoveAds::Window_RemoveAds(std::string assetPath) : GameWindow(std::move(assetPath)), steps_(*this) {}

void Window_RemoveAds::Show() {
    Client* client = Flow::ClientInst();
    const bool removed = client && client->Ad && client->Ad->IsRemoveAd();
    const bool selling = client && client->Shop && client->Shop->HasRemoveAdItem();
    // A missing client or shop counts as nothing to sell, so the player gets the tip and not a
    // page without prices.
    if (removed || !selling) {
        Component_CommonTip::Show(Utility::Kit_Local("Ad has been removed"));
        return;
    }
    if (Engine::UIManager* ui = Engine::UIManager::Current()) ui->ShowWindow(ToInt(WindowEnum::RemoveAds));
}

void Window_RemoveAds::OnLoad() {
    GameWindow::OnLoad();
    BindButton("Content/BtnWeekly", &Window_RemoveAds::BtnWeekly);
    BindButton("Content/BtnMonthly", &Window_RemoveAds::BtnMonthly);
    BindButton("Content/BtnYearly", &Window_RemoveAds::BtnYearly);
    BindButton("Content/Legal/BtnTerms", &Window_RemoveAds::BtnTerms);
    BindButton("Content/Legal/BtnPrivacy", &Window_RemoveAds::BtnPrivacy);
}

void Window_RemoveAds::OnFirstOpen() {
    // Starts a new epoch, so a purchase begun in an earlier visit can't close this one or mark it
    // as paid.
    steps_.Bump();
    paid_ = false;
    busy_ = false;
    openTime_ = Utility::Stamp_NowDateTime();
}

void Window_RemoveAds::OnOpen(const Engine::UIMessage*) {
    const bool google = OnGoogle();
    // The renewal text and the legal links share one condition: both show on a Google channel and
    // are hidden elsewhere.
    props.actTip = google;
    props.actLegal = google;
    props.txtTip = Format(Utility::Kit_Local("Payment will be charged to your {0} Account at the confirmation of purchase. "
                                            "Subscription automatically renews unless it is canceled at least 24 hours "
                                            "prior to the end of the current period. You can manage or cancel your "
                                            "subscription anytime in Subscriptions on {1}."),
                          "Google", "Google Play");
    props.txtWeeklyPrice = PriceOf(5001, "{0}/Week");
    props.txtMonthlyPrice = PriceOf(5002, "{0}/Month");
    props.txtYearlyPrice = PriceOf(5003, "{0}/Year");
    Commit();
}

void Window_RemoveAds::Buy(int32_t offer) {
    Client* client = Flow::ClientInst();
    // busy_ turns away further taps while a purchase is under way; without a player there is
    // nothing to buy through.
    if (!isOpen || busy_ || !client || !client->Player) return;
    busy_ = true;
    client->Player->RemoveAds(
        [this, epoch = steps_.Epoch()] {
            // The epoch was taken when the purchase began. If the window has closed since, the
            // answer belongs to an old visit and its fields are left alone.
            if (epoch != steps_.Epoch()) return;  // ads are off all the same
            // Set before Close, because OnClose puts it into the report and then clears it.
            paid_ = true;
            Close();
        },
        offer, "remove_ad");
    // RemoveAds answers only a success; the purchase's own wait tip covers
    // the store, so taps come back once it is over.
    steps_.When([client] { return !client->IAP || !client->IAP->IsConsuming; }, [this] { busy_ = false; });
}

void Window_RemoveAds::BtnTerms() {
    Client* client = Flow::ClientInst();
    // With no address in the config the button does nothing.
    if (client && client->Config && client->Vask && !client->Config->TermsURL.empty())
        client->Vask->OpenURL(client->Config->TermsURL);
}

void Window_RemoveAds::BtnPrivacy() {
    Client* client = Flow::ClientInst();
    if (client && client->Config && client->Vask && !client->Config->PrivacyURL.empty())
        client->Vask->OpenURL(client->Config->PrivacyURL);
}

void Window_RemoveAds::OnClose() {
    steps_.Bump();
    // Bump also drops the wait that would have cleared this flag, so it is reset by hand;
    // otherwise it would stay set after closing.
    busy_ = false;
    Client* client = Flow::ClientInst();
    if (client && client->Analytics) {
        auto params = Plugin::Json::JObject::New();
        params->Set("page_name", "remove_ad");
        params->Set("if_pay", paid_);
        // The time on the page is the difference between two stamps of the same clock, counted
        // from OnFirstOpen, so a repeated OnOpen doesn't restart it.
        params->Set("duration", Utility::Stamp_NowDateTime() - openTime_);
        client->Analytics->ReportEvent("IAP_Page_Close", params);
    }
    paid_ = false;
}

}  // namespace Tovalen::GameUI
