/*
 * Takes a typed code, has the campaign module check it and redeems it once accepted. OnOpen
 * empties the field and installs a handler that trims the text as it changes; OnClose removes that
 * handler. BtnRedeem either leaves a tip in lastTip_ and stays open, or closes and passes on the
 * code that the check produced.
 */
#include "UI/Windows/Window_Redeem/Window_Redeem.h"

#include "Client/Client.h"
#include "Client/Modules/StarTournament/ModStarTournament.h"
#include "Tovalen/Engine/Scene/TextInput.h"
#include "Tovalen/Plugin/Util/Utility.h"
#include "UI/Components/Component_CommonTip.h"
#include "UI/Windows/Flow/FlowKit.h"
#include "UI/Windows/Window_CDKey/Window_CDKey.h"

namespace Tovalen::GameUI {

using GameClient::ModCDKey;

Engine::TextInput* Window_Redeem::Input() const {
    // Flow::Part wants a window it may change, hence the cast; this method itself just reads.
    Engine::Node* node = Flow::Part(const_cast<Window_Redeem&>(*this), "Content/Center/Input");
    return node ? node->GetComponent<Engine::TextInput>() : nullptr;
}

void Window_Redeem::OnLoad() {
    GameWindow::OnLoad();
    BindButton("Content/Center/BtnClose", &Window_Redeem::BtnClose);
    BindButton("Content/Center/BtnRedeem", &Window_Redeem::BtnRedeem);
}

void Window_Redeem::OnOpen(const Engine::UIMessage* message) {
    if (const auto* msg = Engine::MessageAs<Msg_Window_Redeem>(message)) source_ = msg->Source;
    // A repeated open updates the source and stops here, so text the player is typing isn't wiped.
    if (isOpen_) return;
    isOpen_ = true;
    lastTip_.clear();
    if (Engine::TextInput* input = Input()) {
        input->SetText("");
        input->onValueChanged = [this](const std::string& text) {
            const std::string trimmed = GameClient::NicknameCheck::TrimLeading(text);
            // Writing back just on a difference keeps a change event raised by SetText from going
            // round in circles.
            if (trimmed != text)
                if (Engine::TextInput* in = Input()) in->SetText(trimmed);
        };
    }
    ReportCampaign("activity_common_show", "re_pp", source_);
}

void Window_Redeem::OnClose() {
    isOpen_ = false;
    if (Engine::TextInput* input = Input()) input->onValueChanged = {};
}

void Window_Redeem::Type(const std::string& text) {
    if (Engine::TextInput* input = Input()) {
        input->SetText(text);
        // Calls the handler directly, so text set from code goes through the same trimming as
        // typed text.
        if (input->onValueChanged) input->onValueChanged(input->GetText());
    }
}

void Window_Redeem::BtnClose() {
    ReportCampaign("activity_common_click", "re_pp", source_, "button_type", 0);
    Close();
}

void Window_Redeem::BtnRedeem() {
    ReportCampaign("activity_common_click", "re_pp", source_, "button_type", 1);
    // Cleared before the early returns, so LastTip doesn't repeat the tip of an earlier press.
    lastTip_.clear();
    const Engine::TextInput* input = Input();
    const std::string typed = input ? input->GetText() : "";
    // An empty field is tested first, so the network check isn't run for it.
    if (typed.empty() || !Flow::CheckNetwork()) return;
    GameClient::Client* client = Flow::ClientInst();
    ModCDKey* campaign = client ? client->CDKey : nullptr;
    if (!campaign) return;
    std::string code;
    lastTip_ = campaign->Check(typed, code);
    if (!lastTip_.empty()) {
        Component_CommonTip::Show(Plugin::Util::Utility::Kit_Local(lastTip_));
        return;
    }
    // The code and the campaign pointer are locals, so the redeeming below doesn't depend on the
    // window's state after it closes.
    Close();
    campaign->Redeem(code);
}

}  // namespace Tovalen::GameUI
