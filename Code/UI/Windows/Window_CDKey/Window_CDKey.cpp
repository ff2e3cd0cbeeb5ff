/*
 * Shows the campaign window and wires its buttons to the campaign module, the link opener and the
 * code entry window. Opening reads the country code and the saved opt-out from the module into
 * props, and Commit puts them on screen. The source taken from the opening message is kept in
 * source_ and goes into the reports and on to the redeem window. The module can be absent, so it
 * is looked up on use and checked for null.
 */
#include "UI/Windows/Window_CDKey/Window_CDKey.h"

#include "Client/Client.h"
#include "Client/Modules/Analytics/LogEvent.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "UI/Windows/Flow/FlowKit.h"
#include "UI/Windows/Window_Redeem/Window_Redeem.h"

namespace Tovalen::GameUI {

using GameClient::LogEvent;
using GameClient::ModCDKey;
using P = Props_Window_CDKey;

namespace {

// Null when there is no client; callers must check before touching the module.
ModCDKey* Campaign() {
    GameClient::Client* client = Flow::ClientInst();
    return client ? client->CDKey : nullptr;
}

}  // namespace

// The extra pair is appended only when key is given, so a value passed without a key is dropped.
// With "button_type" and 2, the list ends in those two after the activity name.
void ReportCampaign(const char* event, const char* type, const std::string& source, const char* key, int32_t value) {
    GameClient::LogParams params{"type", std::string(type), "source", source, "activity_name",
                                 std::string(ModCDKey::ActivityName)};
    if (key) {
        params.emplace_back(std::string(key));
        params.emplace_back(value);
    }
    LogEvent(event).Report(params);
}

void P::Describe(Engine::PropsSchema<P>& s) {
    s.Field("actBK_BD", "Content/BK_BD", &P::actBK_BD);
    s.Field("actBK_ID", "Content/BK_ID", &P::actBK_ID);
    s.Field("actBK_PK", "Content/BK_PK", &P::actBK_PK);
    s.Field("actBK_EG", "Content/BK_EG", &P::actBK_EG);
    s.Field("actBtnGoBK", "Content/BtnGoTo/BK", &P::actBtnGoBK);
    s.Field("actBtnGoBK_BD", "Content/BtnGoTo/BK_BD", &P::actBtnGoBK_BD);
    s.Field("actBtnRedeemBK", "Content/BtnRedeem/BK", &P::actBtnRedeemBK);
    s.Field("actBtnRedeemBK_BD", "Content/BtnRedeem/BK_BD", &P::actBtnRedeemBK_BD);
    s.Field("actCloseAutoShowSelected", "Content/CloseAutoShow/BtnCloseAutoShow/Selected", &P::actCloseAutoShowSelected);
}

void Window_CDKey::OnLoad() {
    GameWindow::OnLoad();
    BindButton("Mask", &Window_CDKey::BtnMask);
    BindButton("Content/BtnClose", &Window_CDKey::BtnClose);
    BindButton("Content/BtnGoTo", &Window_CDKey::BtnGoTo);
    BindButton("Content/BtnRedeem", &Window_CDKey::BtnRedeem);
    BindButton("Content/CloseAutoShow/BtnCloseAutoShow", &Window_CDKey::BtnCloseAutoShow);
}

void Window_CDKey::OnOpen(const Engine::UIMessage* message) {
    // An opening without this message type keeps the previous source.
    if (const auto* msg = Engine::MessageAs<Msg_Window_CDKey>(message)) source_ = msg->Source;
    ModCDKey* campaign = Campaign();
    // Without a campaign the country is empty: no artwork flag is set and the default button
    // backgrounds are used.
    const std::string country = campaign ? campaign->CountryCode : "";
    if (campaign) campaign->HasShow = true;
    props.actBK_BD = country == "BD";
    props.actBK_ID = country == "ID";
    props.actBK_PK = country == "PK";
    props.actBK_EG = country == "EG";
    // BD has its own button backgrounds. For "ID" the artwork is actBK_ID, but the buttons keep
    // the default look.
    props.actBtnGoBK_BD = props.actBtnRedeemBK_BD = country == "BD";
    props.actBtnGoBK = props.actBtnRedeemBK = country != "BD";
    props.actCloseAutoShowSelected = campaign && campaign->CloseAutoShow;
    Commit();
    // OnClose resets isOpen_, so a repeated OnOpen before that refreshes the props without a
    // second show report.
    if (!isOpen_) {
        isOpen_ = true;
        ReportCampaign("activity_common_show", "ad_pp", source_);
    }
}

void Window_CDKey::BtnCloseAutoShow() {
    props.actCloseAutoShowSelected = !props.actCloseAutoShowSelected;
    // The new choice must be in the module before SaveInfo runs. Without a module the tick changes
    // on screen only.
    if (ModCDKey* campaign = Campaign()) {
        campaign->CloseAutoShow = props.actCloseAutoShowSelected;
        campaign->SaveInfo(true);
    }
    Commit();
    ReportCampaign("activity_common_click", "ad_pp", source_, "is_select", props.actCloseAutoShowSelected ? 1 : 0);
}

// Closes just as BtnClose does; only the reported button_type tells them apart, 2 here and 0
// there.
void Window_CDKey::BtnMask() {
    ReportCampaign("activity_common_click", "ad_pp", source_, "button_type", 2);
    Close();
}

void Window_CDKey::BtnClose() {
    ReportCampaign("activity_common_click", "ad_pp", source_, "button_type", 0);
    Close();
}

void Window_CDKey::BtnGoTo() {
    // Reported before the checks, so a tap counts even when no page can be opened.
    ReportCampaign("activity_common_click", "ad_pp", source_, "button_type", 1);
    GameClient::Client* client = Flow::ClientInst();
    if (client && client->Vask && Campaign()) client->Vask->OpenURL(Campaign()->GoToUrl());
}

void Window_CDKey::BtnRedeem() {
    ReportCampaign("activity_common_click", "ad_pp", source_, "button_type", 5);
    Msg_Window_Redeem msg;
    msg.Source = source_;
    Manager().ShowWindow(ToInt(WindowEnum::Redeem), &msg);
}

}  // namespace Tovalen::GameUI
