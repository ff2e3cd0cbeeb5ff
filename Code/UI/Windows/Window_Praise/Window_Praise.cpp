/*
 * Collects a star rating and sends the player on by its value. BtnStar stores the count and lights
 * the stars, and BtnLove either asks for a review or marks the closing as a way to the feedback
 * form. OnClose does the final work for each route: it opens the form or reports the result, then
 * runs the opener's callback.
 */
#include "UI/Windows/Window_Praise/Window_Praise.h"

#include <array>
#include <string>

#include "Client/Client.h"
#include "Client/Modules/Analytics/LogEvent.h"
#include "Client/Modules/Player/ModPlayer.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "UI/WindowEnum.h"

namespace Tovalen::GameUI {

using GameClient::Client;
using P = Props_Window_Praise;

namespace {

// Position i holds star i + 1; Describe and BtnStar both rely on this order.
constexpr std::array<bool P::*, Window_Praise::kStars> kStarFields{&P::actStar1, &P::actStar2, &P::actStar3,
                                                                   &P::actStar4, &P::actStar5};

}  // namespace

void P::Describe(Engine::PropsSchema<P>& s) {
    for (size_t i = 0; i < kStarFields.size(); ++i) {
        // Builds names and paths from the star number: i = 0 ties "actStar1" to
        // "Content/Stars/BtnStar1/On".
        const std::string n = std::to_string(i + 1);
        s.Field("actStar" + n, "Content/Stars/BtnStar" + n + "/On", kStarFields[i]);
    }
}

void Window_Praise::OnLoad() {
    GameWindow::OnLoad();
    for (int n = 1; n <= kStars; ++n)
        BindButton("Content/Stars/BtnStar" + std::to_string(n), [this, n] { BtnStar(n); });
    BindButton("Content/BtnLove", &Window_Praise::BtnLove);
    BindButton("Content/BtnLater", &Window_Praise::BtnLater);
}

void Window_Praise::OnOpen(const Engine::UIMessage* message) {
    if (const auto* msg = Engine::MessageAs<Msg_Window_Praise>(message)) onDone_ = msg->OnDone;
    stars_ = 0;
    toFeedback_ = false;
    for (auto field : kStarFields) props.*field = false;
    Commit();
}

void Window_Praise::BtnStar(int n) {
    if (n < 1 || n > kStars) return;
    stars_ = n;
    // Stars beyond the chosen one are switched off as well, so going from 5 to 3 leaves indexes 0
    // to 2 lit.
    for (int i = 0; i < kStars; ++i) props.*kStarFields[static_cast<size_t>(i)] = i < n;
    Commit();
}

void Window_Praise::BtnLove() {
    if (!isOpen) return;
    if (stars_ == kStars) {
        if (Client::Inst) {
            Client::Inst->Vask->Review();
            // Must come before the closing below, since OnClose reads HasPraise to choose between
            // "good" and "later".
            if (Client::Inst->Player) Client::Inst->Player->SetHasPraise(true);
        }
        BtnLater();
        return;
    }
    // Reached with fewer than five stars, none at all included.
    toFeedback_ = true;
    Close();
}

void Window_Praise::BtnLater() {
    if (isOpen) Close();
}

void Window_Praise::OnClose() {
    // Later, the close button and five stars report here; a lower rating is
    // reported by the feedback form it leads to.
    auto done = std::move(onDone_);
    // A moved-from std::function has an unspecified value, so it is emptied by hand; the callback
    // then can't run again at a later closing.
    onDone_ = {};
    if (toFeedback_) {
        toFeedback_ = false;
        Manager().ShowWindow(ToInt(WindowEnum::Feedback));
    } else {
        const bool rated = Client::Inst && Client::Inst->Player && Client::Inst->Player->HasPraise();
        GameClient::LogEvent::Feedback_Rate.Report({std::string("result"), std::string(rated ? "good" : "later")});
    }
    // Runs last and from a local copy, so it may open this window again without its new callback
    // being overwritten.
    if (done) done();
}

}  // namespace Tovalen::GameUI
