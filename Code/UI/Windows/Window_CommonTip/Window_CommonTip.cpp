/*
 * Shows a question with up to two buttons and runs the callback that matches the answer. OnOpen
 * copies texts, button visibility and callbacks from the message. A button only records its choice
 * and closes; OnClose then does the dispatch, so there is a single place where callbacks run.
 */
#include "UI/Windows/Window_CommonTip/Window_CommonTip.h"

#include "Tovalen/Plugin/Util/Utility.h"

namespace Tovalen::GameUI {

using P = Props_Window_CommonTip;
using Plugin::Util::Utility;

void P::Describe(Engine::PropsSchema<P>& s) {
    s.Field("txtInfo", "Content/Info/Text", &P::txtInfo);
    s.Field("txtYes", "Content/Bottom/BtnYes/Text", &P::txtYes);
    s.Field("txtNo", "Content/Bottom/BtnNo/Text", &P::txtNo);
    s.Field("actYes", "Content/Bottom/BtnYes", &P::actYes);
    s.Field("actNo", "Content/Bottom/BtnNo", &P::actNo);
}

void Window_CommonTip::OnLoad() {
    GameWindow::OnLoad();
    BindButton("Content/Bottom/BtnYes", &Window_CommonTip::BtnYes);
    BindButton("Content/Bottom/BtnNo", &Window_CommonTip::BtnNo);
}

void Window_CommonTip::OnOpen(const Engine::UIMessage* message) {
    const auto* msg = Engine::MessageAs<Msg_Window_CommonTip>(message);
    // Without a message the texts, callbacks and choice stay as they were.
    if (!msg) return;
    choice_ = Choice::None;
    props.txtInfo = msg->Info;
    props.txtYes = msg->TxtYes.empty() ? Utility::Kit_Local("Yes") : msg->TxtYes;
    props.txtNo = msg->TxtNo.empty() ? Utility::Kit_Local("No") : msg->TxtNo;
    props.actYes = msg->IsShowYes;
    props.actNo = msg->IsShowNo;
    onYes_ = msg->OnYes;
    onNo_ = msg->OnNo;
    Commit();
}

void Window_CommonTip::BtnYes() {
    if (!isOpen) return;
    // Must be set before Close, since OnClose reads it to pick the callback.
    choice_ = Choice::Yes;
    Close();
}

void Window_CommonTip::BtnNo() {
    if (!isOpen) return;
    choice_ = Choice::No;
    Close();
}

void Window_CommonTip::OnClose() {
    // The callbacks may open the next box: take them before running one.
    auto yes = std::move(onYes_);
    auto no = std::move(onNo_);
    onYes_ = {};
    onNo_ = {};
    // The choice is copied and reset for the same reason. With None, both callbacks are dropped
    // without running.
    const Choice choice = choice_;
    choice_ = Choice::None;
    if (choice == Choice::Yes && yes) yes();
    if (choice == Choice::No && no) no();
}

}  // namespace Tovalen::GameUI
