/*
 * Collects reasons for a low rating from five toggles and reports them when the window goes. The
 * toggles live in chosen_; Show copies them to the check mark props. Submitting turns them into a
 * code string in text_ and closes, and OnClose sends that string, which is empty if the player
 * left without submitting.
 */
#include "UI/Windows/Window_Feedback/Window_Feedback.h"

#include "Client/Client.h"
#include "Client/Modules/Analytics/LogEvent.h"
#include "UI/Components/Component_CommonTip.h"
#include "Util/KitLocal.h"

namespace Tovalen::GameUI {

using P = Props_Window_Feedback;

namespace {

// Both tables are indexed by option number minus one and must keep the same order. A missing entry
// would still compile, as a null pointer, so a change to kOptions needs both extended.
constexpr std::array<bool P::*, Window_Feedback::kOptions> kCheckFields{&P::actCheck1, &P::actCheck2, &P::actCheck3,
                                                                        &P::actCheck4, &P::actCheck5};
constexpr std::array<const char*, Window_Feedback::kOptions> kCodes{"AppFreeze/", "NotAttractive/", "TooManyAds/",
                                                                    "TooDifficultOrEasy/", "Others/"};

}  // namespace

void P::Describe(Engine::PropsSchema<P>& s) {
    for (size_t i = 0; i < kCheckFields.size(); ++i) {
        // Nodes and field names count from 1: index 0 binds "actCheck1" to
        // "Content/BtnOption1/Check".
        const std::string n = std::to_string(i + 1);
        s.Field("actCheck" + n, "Content/BtnOption" + n + "/Check", kCheckFields[i]);
    }
}

// Joins the codes in option order, not in order of tapping. Options 1 and 3 give
// "AppFreeze/TooManyAds/"; none gives an empty string.
std::string Window_Feedback::Codes(const std::array<bool, kOptions>& chosen) {
    std::string text;
    for (size_t i = 0; i < chosen.size(); ++i)
        if (chosen[i]) text += kCodes[i];
    return text;
}

void Window_Feedback::OnLoad() {
    GameWindow::OnLoad();
    for (int n = 1; n <= kOptions; ++n)
        BindButton("Content/BtnOption" + std::to_string(n), [this, n] { BtnOption(n); });
    BindButton("Content/BtnSubmit", &Window_Feedback::BtnSubmit);
}

void Window_Feedback::OnOpen(const Engine::UIMessage*) {
    // Choices from an earlier opening are not carried over.
    chosen_.fill(false);
    text_.clear();
    Show();
}

void Window_Feedback::Show() {
    for (size_t i = 0; i < chosen_.size(); ++i) props.*kCheckFields[i] = chosen_[i];
    Commit();
}

void Window_Feedback::BtnOption(int n) {
    // Keeps the index below within the array, as this method is public and takes any number.
    if (n < 1 || n > kOptions) return;
    chosen_[static_cast<size_t>(n - 1)] = !chosen_[static_cast<size_t>(n - 1)];
    Show();
}

void Window_Feedback::BtnSubmit() {
    if (!isOpen) return;
    const std::string text = Codes(chosen_);
    // Nothing chosen: the hint appears and the window stays open, with no report sent.
    if (text.empty()) {
        Component_CommonTip::Show(GameClient::KitLocal("Please choose at least 1 option"));
        return;
    }
    // Must be stored before Close, because OnClose reports it.
    text_ = text;
    Close();
}

void Window_Feedback::OnClose() {
    // Submitted or not, the low rating is reported once, as the window goes.
    GameClient::LogEvent::Feedback_Rate.Report(
        {std::string("result"), std::string("not5-star"), std::string("feedback"), text_});
    text_.clear();
}

}  // namespace Tovalen::GameUI
