/*
 * Lists the tournament's players, keeps the remaining time up to date and scrolls to the player's
 * own row. OnOpen fetches the ranking and passes it to UpdateData, which fills the props, commits
 * them, lays out the cells and only then moves the list. A tap on a prize box fills that one row's
 * icons and starts its fade. The scroll and the fades are kept as tweens so that OnClose can stop
 * them, while the countdown timer stays until the window is destroyed.
 */
#include "UI/Windows/Window_StarTournament/Window_StarTournament.h"

#include <algorithm>

#include "Audio/AudioClipPath.h"
#include "Client/Client.h"
#include "Tovalen/Engine/Scene/Button.h"
#include "Tovalen/Engine/Scene/ScrollRect.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "Tovalen/Plugin/Util/Utility.h"

namespace Tovalen::GameUI {

using GameClient::ModStarTournament;
using P = Props_Window_StarTournament;

namespace {

ModStarTournament* Tournament() {
    GameClient::Client* client = Flow::ClientInst();
    return client ? client->StarTournament : nullptr;
}

}  // namespace

void P::Describe(Engine::PropsSchema<P>& s) {
    s.Field("txtCountDown", "Content/Time/Text", &P::txtCountDown);
    s.Field("itemsRank", Window_StarTournament::ListPath, &P::itemsRank, Item_TournamentPlayer::Layout);
}

Window_StarTournament::Window_StarTournament(std::string assetPath) : GameWindow(std::move(assetPath)), steps_(*this) {}

Window_StarTournament::~Window_StarTournament() {
    // The timer's callback holds this window, so it must go before the window does. The interval,
    // owner and name match those given in OnFirstOpen.
    if (timerMade_ && GameClient::Client::Inst && GameClient::Client::Inst->System)
        GameClient::Client::Inst->System->RemoveUpdateTimer(1, GameClient::TimerAction::Of(this, "CountDown", {}));
}

void Window_StarTournament::OnLoad() {
    GameWindow::OnLoad();
    BindButton("Content/Top/BtnClose", [this] { Close(); });
}

void Window_StarTournament::OnFirstOpen() {
    // The flag keeps a single timer for the window's life; OnClose leaves it running, so a later
    // opening must not add a second.
    if (!timerMade_) {
        timerMade_ = true;
        OnRefreshCountDown();
        if (GameClient::Client::Inst && GameClient::Client::Inst->System)
            GameClient::Client::Inst->System->AddUpdateTimer(
                1, GameClient::TimerAction::Of(this, "CountDown", [this] { OnRefreshCountDown(); }));
    }
}

void Window_StarTournament::OnRefreshCountDown() {
    const ModStarTournament* t = Tournament();
    props.txtCountDown = Plugin::Util::Utility::Kit_NumToDay(t ? t->CountDown() : int64_t{0}, true);
    Commit();
}

void Window_StarTournament::OnOpen(const Engine::UIMessage*) {
    steps_.Bump();
    ModStarTournament* t = Tournament();
    if (!t) {
        GameClient::Client::LogError("[Window_StarTournament] no tournament module: the ranking is empty");
        return;
    }
    int32_t myRank = 0;
    // The call also fills in myRank, which stays 0 if the player has no place, and then no scroll
    // follows.
    const auto list = t->GetRankingList(myRank);
    OnRefreshCountDown();
    UpdateData(list, myRank);
}

void Window_StarTournament::UpdateData(const std::vector<GameClient::StarTournamentRankingInfo>& items, int32_t myRank) {
    Engine::Assets* assets = &Manager().GetAssets();
    // Rows already there are kept by the resize, so UpdateContent can compare each with its new
    // line and skip those that are the same.
    props.itemsRank.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) props.itemsRank[i].UpdateContent(items[i], assets);
    Commit();
    // The layout works on the list's child nodes, so it follows the commit that brings them in
    // line with the props.
    PlaceRows();
    scroll_.Kill();
    ScrollTo(OffsetFor(1));
    // Ranks count from 1 and rows from 0, so rank 6 scrolls to row 5. The time grows with the
    // distance: 0.24 s for rank 6, 2 s for rank 50.
    if (myRank > 5) {
        const float to = OffsetFor(myRank - 1);
        const double seconds = myRank * 0.04;
        steps_.After(0.7, [this, to, seconds] {
            // The start is read when the step runs, not when it is queued, so a list dragged in
            // the meantime moves on from where it is.
            const float from = ContentOffset();
            scroll_ = Manager()
                          .Tweens()
                          .Value(from, to, seconds, [this](float y) { ScrollTo(y); })
                          .SetUnscaledTime();
        });
    }
}

void Window_StarTournament::PlaceRows() {
    Engine::Node* list = Flow::Part(*this, ListPath);
    if (!list) return;
    Engine::Assets* assets = &Manager().GetAssets();
    const int n = std::min(list->ChildCount(), static_cast<int>(props.itemsRank.size()));
    // The content is as high as its rows together: 50 rows of 165 make 8250.
    list->SetSizeDelta({list->SizeDelta().x, cellSize * static_cast<float>(n)});
    for (int i = 0; i < n; ++i) {
        Engine::Node* cell = list->Child(i);
        cell->SetAnchors({0.5f, 1}, {0.5f, 1});
        // With the anchors at the top centre, positions run downwards: row 0 sits at -82.5 and row
        // 1 at -247.5.
        cell->SetAnchoredPosition({0, -cellSize * (static_cast<float>(i) + 0.5f)});
        PlaceRow(*cell, props.itemsRank[static_cast<std::size_t>(i)], assets);
        HideGift(*cell);
        auto* row = cell->GetComponent<Engine::Button>();
        // A cell that already has a button keeps it and only its handler is replaced, so laying
        // out the rows again does not pile up components.
        if (!row) row = &cell->AddComponent<Engine::Button>();
        row->onClick = [this, i] { BtnClick(i); };
        if (Engine::Node* box = cell->Find("Box")) {
            auto* gift = box->GetComponent<Engine::Button>();
            if (!gift) gift = &box->AddComponent<Engine::Button>();
            gift->onClick = [this, i] { BtnGift(i); };
        }
    }
}

// Gives the content offset that puts the row's middle in the middle of the view. In a view 600
// high, row 5 gives 907.5 - 300 = 607.5. Near the top the result can be negative; it is not
// clamped here.
float Window_StarTournament::OffsetFor(int32_t row) const {
    Engine::Node* view = Flow::Part(const_cast<Window_StarTournament&>(*this), "Content/Ranks/Viewport");
    const float h = view ? view->SizeDelta().y : 0;
    return cellSize * (static_cast<float>(row) + 0.5f) - h / 2;
}

float Window_StarTournament::ContentOffset() const {
    Engine::Node* list = Flow::Part(const_cast<Window_StarTournament&>(*this), ListPath);
    return list ? list->AnchoredPosition().y : 0;
}

void Window_StarTournament::ScrollTo(float offset) {
    Engine::Node* view = Flow::Part(*this, "Content/Ranks/Viewport");
    if (!view) return;
    // The scroll component is told of the position where there is one; the list node is moved
    // directly only without it.
    if (auto* scroll = view->GetComponent<Engine::ScrollRect>()) {
        scroll->SetContentPosition({0, offset});
    } else if (Engine::Node* list = Flow::Part(*this, ListPath)) {
        list->SetAnchoredPosition({0, offset});
    }
}

void Window_StarTournament::BtnClick(int32_t row) {
    if (row < 0 || row >= static_cast<int32_t>(props.itemsRank.size()) || !props.itemsRank[static_cast<std::size_t>(row)].Info.IsMe)
        return;
    Flow::PlaySound(Audio::AudioClipPath::Button_Tap);
    Close();
    Manager().ShowWindow(ToInt(WindowEnum::ChangeNickname));
}

void Window_StarTournament::BtnGift(int32_t row) {
    if (row < 0 || row >= static_cast<int32_t>(props.itemsRank.size())) return;
    Engine::Assets* assets = &Manager().GetAssets();
    props.itemsRank[static_cast<std::size_t>(row)].FillGift(assets);
    // The order matters: the commit brings the new icons to the cell, and PlaceRow then sizes and
    // shows them.
    Commit();
    Engine::Node* list = Flow::Part(*this, ListPath);
    Engine::Node* cell = list ? list->Child(row) : nullptr;
    if (!cell) return;
    PlaceRow(*cell, props.itemsRank[static_cast<std::size_t>(row)], assets);
    if (gifts_.size() < props.itemsRank.size()) gifts_.resize(props.itemsRank.size());
    // An earlier fade on this row is stopped first, or two tweens would write the same opacity
    // after a quick second tap.
    gifts_[static_cast<std::size_t>(row)].Kill();
    gifts_[static_cast<std::size_t>(row)] = ShowGift(Manager(), *cell);
}

void Window_StarTournament::OnClose() {
    steps_.Bump();
    scroll_.Kill();
    for (auto& g : gifts_) g.Kill();
}

}  // namespace Tovalen::GameUI
