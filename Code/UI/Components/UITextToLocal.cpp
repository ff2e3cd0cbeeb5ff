/*
 * Keeps a label translated by polling: Update works out start, re-enabling and language changes
 * from frame numbers and the module's version. Translate records which module and version it used,
 * and later updates compare against that record.
 */
#include "UI/Components/UITextToLocal.h"

#include "Client/Client.h"
#include "Tovalen/Engine/Scene/Node.h"
#include "Tovalen/Engine/Scene/Text.h"
#include "Tovalen/Plugin/Util/Utility.h"

namespace Tovalen::GameUI {

using GameClient::Client;

namespace {

int64_t AppFrame() { return Client::Inst != nullptr ? Client::Inst->GetApp().GetTime().FrameCount() : -1; }

const GameClient::ModLocalization* Module() {
    return Client::Inst != nullptr ? Client::Inst->Localization : nullptr;
}

}  // namespace

void UITextToLocal::Start() { Translate(); }

void UITextToLocal::OnEnable() { Translate(); }

void UITextToLocal::Update(float /*dt*/) {
    const int64_t frame = AppFrame();
    // After an update in frame 10, frame 11 is no gap but frame 12 is. A frame of -1 on either
    // side never counts as one.
    const bool gap = frame >= 0 && lastFrame_ >= 0 && frame > lastFrame_ + 1;
    lastFrame_ = frame;
    if (!started_) {
        started_ = true;
        Start();
    } else if (gap) {
        // The module pointer is compared as well, since a replacement module could carry the same
        // version number.
        OnEnable();
    } else if (const auto* module = Module(); module != module_ || (module && module->LanguageVersion() != languageVersion_)) {
        Translate();
    }
}

void UITextToLocal::Translate() {
    if (mText == nullptr) mText = GetNode().GetComponent<Engine::Text>();
    if (mText == nullptr) return;
    // A key left empty is taken from the label rather than blanking it.
    if (mKey.empty()) mKey = mText->GetText();
    const auto* module = Module();
    module_ = module;
    languageVersion_ = module ? module->LanguageVersion() : 0;
    mText->SetText(Plugin::Util::Utility::Kit_Local(mKey));
}

}  // namespace Tovalen::GameUI
