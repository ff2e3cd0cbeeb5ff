/*
 * Edits the player's nickname in a text field and hands it to the tournament module for approval.
 * Opening fills the field and installs a change handler that trims the text and clears an old
 * refusal. OK either closes the window or shows the translated reason and leaves it open. Closing
 * removes the handler and may lead on to the ranking window.
 */
#include "UI/Windows/Window_ChangeNickname/Window_ChangeNickname.h"

#include "Client/Client.h"
#include "Tovalen/Engine/Scene/TextInput.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "Tovalen/Plugin/Util/Utility.h"
#include "UI/Windows/Flow/FlowKit.h"

namespace Tovalen::GameUI {

using GameClient::NicknameCheck;
using P = Props_Window_ChangeNickname;

void P::Describe(Engine::PropsSchema<P>& s) { s.Field("txtTip", "Content/Tip", &P::txtTip); }

// Looks the field up afresh on each call and gives null if the node or its component is missing.
// The const_cast lets const methods such as Text use Flow::Part on this window.
Engine::TextInput* Window_ChangeNickname::Input() const {
    Engine::Node* node = Flow::Part(const_cast<Window_ChangeNickname&>(*this), "Content/Input");
    return node ? node->GetComponent<Engine::TextInput>() : nullptr;
}

void Window_ChangeNickname::OnLoad() {
    GameWindow::OnLoad();
    BindButton("Content/BtnOK", &Window_ChangeNickname::BtnOK);
    BindButton("Content/Top/BtnClose", [this] { Close(); });
    if (Engine::TextInput* input = Input()) input->characterLimit = static_cast<int>(NicknameCheck::MaxLength);
}

void Window_ChangeNickname::OnOpen(const Engine::UIMessage*) {
    GameClient::Client* client = Flow::ClientInst();
    props.txtTip.clear();
    Commit();
    Engine::TextInput* input = Input();
    if (!input) return;
    // The text is set before this opening's handler is installed. Without a client or tournament
    // module the field starts empty.
    input->SetText(client && client->StarTournament ? client->StarTournament->MyNickname : "");
    input->onValueChanged = [this](const std::string& text) {
        // Leading spaces never start a name.
        const std::string trimmed = NicknameCheck::TrimLeading(text);
        if (trimmed != text)
            if (Engine::TextInput* in = Input()) in->SetText(trimmed);
        // The refusal was about the earlier text, so the first edit removes it; the check avoids a
        // Commit on each further change.
        if (!props.txtTip.empty()) {
            props.txtTip.clear();
            Commit();
        }
    };
}

void Window_ChangeNickname::Type(const std::string& text) {
    if (Engine::TextInput* input = Input()) {
        input->SetText(text);
        // Runs the handler on what the field holds after SetText, so trimming applies here too: "
        // Ann" ends as "Ann".
        if (input->onValueChanged) input->onValueChanged(input->GetText());
    }
}

std::string Window_ChangeNickname::Text() const {
    const Engine::TextInput* input = Input();
    return input ? input->GetText() : "";
}

void Window_ChangeNickname::BtnOK() {
    const std::string text = Text();
    if (NicknameCheck::TrimLeading(text).empty()) return;  // nothing typed: the window waits
    GameClient::Client* client = Flow::ClientInst();
    if (!client || !client->StarTournament) return;
    std::string why;
    // The field's text goes in as it stands; trimming above serves only the emptiness test. On
    // refusal, why holds the key of the message to translate.
    if (!client->StarTournament->ChangeNickname(text, &why)) {
        props.txtTip = Plugin::Util::Utility::Kit_Local(why);
        Commit();
        return;
    }
    Close();
}

void Window_ChangeNickname::OnClose() {
    // The handler captures this window, so it must not outlive the opening.
    if (Engine::TextInput* input = Input()) input->onValueChanged = {};
    GameClient::Client* client = Flow::ClientInst();
    // Tests the module's flag, not how the window was closed, so the close button can lead to the
    // ranking too.
    if (client && client->StarTournament && client->StarTournament->HasChangeNickname)
        Manager().ShowWindow(ToInt(WindowEnum::StarTournament));
}

}  // namespace Tovalen::GameUI
