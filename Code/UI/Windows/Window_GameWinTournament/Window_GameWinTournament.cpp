/*
 * Shows the end of a won level while a star tournament runs, with the player's row climbing past
 * the rivals that this win's stars have overtaken. OnOpen lets BuildRows lay out the ranking, in
 * its state before the win if the rank improved. On a first open EntryAnimation then brings the
 * parts in and hands over to RankAnimation, which moves the rows and runs the numbers. The old and
 * new ranks, shown_ and meIndex_ carry BuildRows' result to the animation, so BuildRows must come
 * first. The star chest and the way on are left to flow_, whose isTweenFinish also locks the star
 * button.
 */
#include "UI/Windows/Window_GameWinTournament/Window_GameWinTournament.h"

#include <algorithm>
#include <cmath>

#include "Client/Client.h"
#include "Client/Modules/StageTask/ModStageTask.h"
#include "Tovalen/Engine/Scene/NodeTweens.h"
#include "Tovalen/Engine/UI/UIExtensions.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "Tovalen/Plugin/Util/Format.h"
#include "Tovalen/Plugin/Util/Utility.h"

namespace Tovalen::GameUI {

using GameClient::ModStarTournament;
using GameClient::StarTournamentRankingInfo;
using P = Props_Window_GameWinTournament;

namespace {

// Null without a client or a tournament module, so each caller tests the result.
ModStarTournament* Tournament() {
    GameClient::Client* client = Flow::ClientInst();
    return client ? client->StarTournament : nullptr;
}

constexpr const char* kList = "Content/Ranks/List";

}  // namespace

void P::Describe(Engine::PropsSchema<P>& s) {
    s.Field("txtCoinCount", "Content/Coin/Count", &P::txtCoinCount);
    s.Field("txtAdCoinCount", "Content/BtnStar/Layout/Count", &P::txtAdCoinCount);
    s.Field("actBtnContinue", "Content/BtnContinue", &P::actBtnContinue);
    s.Field("actBtnStar", "Content/BtnStar", &P::actBtnStar);
    // The chest fields are inherited, so &P::actStarReward points to a member of StarChestFields,
    // not of P. The value type is therefore named here instead of being deduced.
    s.Field<bool>("actStarReward", "Content/BtnStarReward", &P::actStarReward);
    s.Field<float>("fillStarReward", "Content/BtnStarReward/Progress", &P::fillStarReward);
    s.Field<bool>("actStarRewardEffect", "Content/BtnStarReward/Effect", &P::actStarRewardEffect);
    s.Field<bool>("actStarRewardNetNotReachable", "Content/BtnStarReward/NetNotReachable", &P::actStarRewardNetNotReachable);
    s.Field("itemsRank", kList, &P::itemsRank, Item_TournamentPlayer::Layout);
}

// props belongs to the base class, so it already exists when flow_ receives it.
Window_GameWinTournament::Window_GameWinTournament(std::string assetPath)
    : GameWindow(std::move(assetPath)), flow_(*this, props, [this] { Commit(); }) {}

// A climb has to show both its start and its end, so its range can grow long. Without a climb,
// five ranks around r are enough.
std::pair<int32_t, int32_t> Window_GameWinTournament::ShownRanks(int32_t r, int32_t r0, int32_t n) {
    int32_t first = 0;
    int32_t last = 0;
    if (r < r0 && r0 < 5) {
        first = 1, last = 5;
    } else if (r < r0) {
        // The second bound leaves room for five rows. Climbing from 8 to 6 among 50 lines gives
        // min(5, 9 - 4) = 5; among 8 lines it gives min(5, 8 - 4) = 4, so 4 to 8 are shown.
        first = std::min(std::max(r - 1, 1), std::min(r0 + 1, n) - 4);
        last = r0;
        // Four rows come out only when a line exists below the old rank, so that line is added: 5
        // to 8 becomes 5 to 9.
        if (last - first + 1 == 4) last = r0 + 1;
    } else if (r < 3) {
        first = 1, last = 5;
    } else if (r > n - 2) {
        // The last two places show the bottom five: rank 49 of 50 gives 46 to 50.
        first = n - 4, last = n;
    } else {
        first = r - 2, last = r + 2;
    }
    // A ranking of fewer than five lines shows what there is.
    first = std::max(first, 1);
    // An empty ranking ends up as 1 to 0, a range over which BuildRows' loop does not run.
    last = std::min(last, n);
    return {first, last};
}

// The list must run from most stars to fewest and already holds the new result. The player's new
// line is thus counted among those above, and the minus one takes it off again. With 50, 40, 30
// (the player), 20 and 10 stars and 15 before the win, the first line at or under 15 has rank 5,
// so the old rank was 4.
int32_t Window_GameWinTournament::OldRank(const std::vector<StarTournamentRankingInfo>& list, int32_t s0) {
    for (const auto& line : list)
        if (line.Star <= s0) return line.Rank - 1;
    // Every line has more than s0 stars, so the player stood last. The player's own line is in the
    // list, which makes its size that last rank.
    return static_cast<int32_t>(list.size());
}

void Window_GameWinTournament::OnLoad() {
    GameWindow::OnLoad();
    BindButton("Content/BtnStar", &Window_GameWinTournament::BtnStar);
    BindButton("Content/BtnContinue", &Window_GameWinTournament::BtnContinue);
    BindButton("Content/BtnStarReward", &Window_GameWinTournament::BtnStarReward);
}

void Window_GameWinTournament::OnFirstOpen() {
    flow_.steps.Bump();
    first_ = true;
}

void Window_GameWinTournament::OnOpen(const Engine::UIMessage* message) {
    if (const auto* msg = Engine::MessageAs<Msg_Window_GameWinTournament>(message))
        props.txtCoinCount = Plugin::Util::Format("+{0}", msg->CoinCount);
    props.txtAdCoinCount = Plugin::Util::Utility::Kit_Local("Stars x2");
    props.actBtnStar = props.actBtnContinue = true;
    props.actBtnNext = props.actBtnCoin = false;
    GameClient::Client* client = Flow::ClientInst();
    // The level is noted and saved as the window opens, before the player has decided about the
    // advert.
    if (ModStarTournament* t = Tournament(); t && client && client->Level) {
        t->DoubleStarLevel = client->Level->NowLevel;
        t->SaveInfo(false);
    }
    // OnFirstOpen sets first_ and this open uses it up, so the entry animation runs once for each
    // such call.
    const bool first = first_;
    first_ = false;
    flow_.Open(first);
    BuildRows();
    if (first) EntryAnimation();
}

void Window_GameWinTournament::BuildRows() {
    props.itemsRank.clear();
    meIndex_ = -1;
    ModStarTournament* t = Tournament();
    if (!t) return;
    int32_t r = 0;
    const auto list = t->GetRankingList(r);
    const auto n = static_cast<int32_t>(list.size());
    newStars_ = t->MyStar;
    oldStars_ = std::max(0, t->MyStar - t->GetStar);
    const int32_t r0 = OldRank(list, oldStars_);
    newRank_ = r;
    // A win without stars makes the player's own line the first match in OldRank, which then
    // answers r - 1. Taking the larger number keeps the two ranks equal, so no climb is seen.
    oldRank_ = std::max(r0, r);
    shown_ = ShownRanks(r, r0, n);
    Engine::Assets* assets = &Manager().GetAssets();
    // Before the climb: the player at the old place with the old stars, the
    // rivals between one place higher.
    std::vector<StarTournamentRankingInfo> before;
    for (const auto& line : list)
        if (!line.IsMe) before.push_back(line);
    StarTournamentRankingInfo me;
    me.IsMe = true;
    me.Star = oldStars_;
    // Ranks count from 1 and positions from 0. The clamp covers the empty ranking, where oldRank_
    // is 0.
    before.insert(before.begin() + std::clamp(oldRank_ - 1, 0, static_cast<int32_t>(before.size())), me);
    for (std::size_t i = 0; i < before.size(); ++i) before[i].Rank = static_cast<int32_t>(i + 1);
    const bool climbed = oldRank_ > newRank_;
    // Without a climb the list is shown as it came, with the new stars already in it.
    const auto& shownList = climbed ? before : list;
    for (int32_t rank = shown_.first; rank <= shown_.second; ++rank) {
        Item_TournamentPlayer row;
        row.UpdateContent(shownList[static_cast<std::size_t>(rank - 1)], assets);
        if (row.Info.IsMe) meIndex_ = static_cast<int32_t>(props.itemsRank.size());
        props.itemsRank.push_back(std::move(row));
    }
    // The player's row may lie just outside the shown ranks before the climb.
    if (climbed && meIndex_ < 0) {
        Item_TournamentPlayer row;
        row.UpdateContent(before[static_cast<std::size_t>(oldRank_ - 1)], assets);
        meIndex_ = static_cast<int32_t>(props.itemsRank.size());
        props.itemsRank.push_back(std::move(row));
    }
    // The rows are committed before their nodes are looked up, because the loops below pair child
    // i with itemsRank[i].
    Commit();
    Engine::Node* listNode = Flow::Part(*this, kList);
    if (!listNode) return;
    const int count = std::min(listNode->ChildCount(), static_cast<int>(props.itemsRank.size()));
    for (int i = 0; i < listNode->ChildCount(); ++i) listNode->Child(i)->SetActive(i < count);
    for (int i = 0; i < count; ++i) {
        Engine::Node* cell = listNode->Child(i);
        cell->SetSizeDelta({820, 85});
        cell->SetLocalScale({1, 1});
        cell->SetAnchors({0.5f, 1}, {0.5f, 1});
        const int32_t rank = props.itemsRank[static_cast<std::size_t>(i)].Info.Rank;
        // The offset is to the middle of the row: with 5 to 9 shown, rank 5 sits at -47.5 and rank
        // 6 at -142.5.
        cell->SetAnchoredPosition({0, -RowPitch * (static_cast<float>(rank - shown_.first) + 0.5f)});
        PlaceRow(*cell, props.itemsRank[static_cast<std::size_t>(i)], assets);
        HideGift(*cell);
    }
    // The comparison counts as one more row when the old rank lies below the shown range.
    const float height = RowPitch * static_cast<float>(shown_.second - shown_.first + 1 + (oldRank_ > shown_.second));
    listNode->SetSizeDelta({820, height});
    // A climb starts with the list pushed up to show its lower end, where the player's old place
    // is. Nineteen rows are 1805 high and start at 1340; RankAnimation brings the list back to 0.
    listNode->SetAnchoredPosition({0, climbed ? std::max(0.f, height - ListHeight) : 0.f});
}

// The star button appears after 0.6 s. At 1.3 s the continue button comes on and the climb starts.
void Window_GameWinTournament::EntryAnimation() {
    flow_.isTweenFinish = false;
    Engine::Node* top = Flow::Part(*this, "Content/TopBG");
    Engine::Node* ranks = Flow::Part(*this, "Content/Ranks");
    Engine::Node* coin = Flow::Part(*this, "Content/Coin");
    Engine::Node* star = Flow::Part(*this, "Content/BtnStar");
    Engine::Node* cont = Flow::Part(*this, "Content/BtnContinue");
    auto& tweens = Manager().Tweens();
    if (top) {
        top->SetLocalScale({2, 2});
        Flow::SetAlpha(*this, top, 0);
        Flow::FadeTo(*this, top, 1, 0.1, 0, true);
        Engine::DoScale(tweens, GetScene(), top->Handle(), 0.8f, 0.3).SetUnscaledTime();
    }
    Flow::SetAlpha(*this, ranks, 0);
    Flow::SetAlpha(*this, coin, 0);
    Flow::SetAlpha(*this, Flow::Part(*this, "Content/StageTaskPos"), 0);
    if (star) star->SetLocalScale({0, 0});
    if (cont) cont->SetActive(false);
    Flow::FadeTo(*this, ranks, 1, 0.3);
    Flow::FadeTo(*this, coin, 1, 0.3, 0.3);
    flow_.steps.After(0.6, [this, star, cont] {
        if (star) Engine::UIExtensions::DoButtonShow(Manager(), *star, {}, 1, 0.7);
        flow_.steps.After(0.7, [this, cont] {
            if (cont) cont->SetActive(true);
            RankAnimation();
            flow_.AfterEntry();
        });
    });
}

// Runs only for a real climb, and only when the player's row has a node.
void Window_GameWinTournament::RankAnimation() {
    Engine::Node* listNode = Flow::Part(*this, kList);
    if (!listNode || meIndex_ < 0 || oldRank_ <= newRank_ || meIndex_ >= listNode->ChildCount()) return;
    auto& tweens = Manager().Tweens();
    Engine::Scene& scene = GetScene();
    Engine::Node* me = listNode->Child(meIndex_);
    const auto slot = [this](int32_t rank) { return -RowPitch * (static_cast<float>(rank - shown_.first) + 0.5f); };
    // The rivals the player passes move one place down.
    for (int i = 0; i < static_cast<int>(props.itemsRank.size()) && i < listNode->ChildCount(); ++i) {
        if (i == meIndex_) continue;
        Item_TournamentPlayer& row = props.itemsRank[static_cast<std::size_t>(i)];
        // Climbing from 5 to 3 moves the rivals at 3 and 4 to 4 and 5. The others keep their
        // places.
        if (row.Info.Rank < newRank_ || row.Info.Rank >= oldRank_) continue;
        Engine::DoMove(tweens, scene, listNode->Child(i)->Handle(), {0, slot(row.Info.Rank + 1)}, 1.0)
            .SetEase(Engine::Ease::InOutSine)
            .SetDelay(0.1)
            .SetUnscaledTime();
        row.SetRank(row.Info.Rank + 1, &Manager().GetAssets());
        row.Info.Rank += 1;
        row.txtRank = std::to_string(row.Info.Rank);
    }
    // As the last child the row is drawn over the rivals it passes. The loop above must be done
    // first, since it finds nodes by the old child order.
    me->SetAsLastSibling();
    meIndex_ = listNode->ChildCount() - 1;
    const Engine::NodeHandle h = me->Handle();
    auto seq = tweens.MakeSequence();
    // The player's move runs from 0.1 s to 1.1 s, in step with the rivals, which have the same
    // delay, length and easing.
    seq.Append(Engine::DoScale(tweens, scene, h, 1.05f, 0.1))
        .Append(Engine::DoMove(tweens, scene, h, {0, slot(newRank_)}, 1.0).SetEase(Engine::Ease::InOutSine))
        .Append(Engine::DoScale(tweens, scene, h, 1.f, 0.25).SetEase(Engine::Ease::OutBack))
        .SetUnscaledTime();
    Engine::DoMove(tweens, scene, listNode->Handle(), {0, 0}, 1.0).SetUnscaledTime();
    // The numbers run to the new stars and rank.
    const int32_t s0 = oldStars_, s1 = newStars_, r0 = oldRank_, r1 = newRank_;
    tweens
        .Value(0, 1, 1.0,
               [this, s0, s1, r0, r1](float k) {
                   for (auto& candidate : props.itemsRank)
                       if (candidate.Info.IsMe) {
                           // Halfway from 12 to 20 stars this gives 16. The same k takes rank 8 to
                           // 6 through 7.
                           const auto stars = static_cast<int32_t>(std::lround(s0 + (s1 - s0) * k));
                           const auto rank = static_cast<int32_t>(std::lround(r0 + (r1 - r0) * k));
                           candidate.txtStar = std::to_string(stars);
                           candidate.SetRank(rank, &Manager().GetAssets());
                       }
                   Commit();
               })
        .SetEase(Engine::Ease::InOutSine)
        .SetDelay(1.25)
        .SetUnscaledTime();
}

void Window_GameWinTournament::BtnStar() {
    if (!flow_.isTweenFinish) return;
    ModStarTournament* t = Tournament();
    if (!t) return;
    // Locks the button while the advert is pending. The check for a tournament comes first, since
    // a return after this line would leave the lock on.
    flow_.isTweenFinish = false;
    t->DoubleWinStar([this](bool doubled) {
        flow_.isTweenFinish = true;
        if (!doubled) return;
        GameClient::Client* client = Flow::ClientInst();
        int32_t chestStars = 0;
        if (client && client->StarReward) {
            // The win's stars are added to the chest once more: a StarCount of 40 with a GetStar
            // of 6 becomes 46 and 12.
            GameClient::ModStarReward& chest = *client->StarReward;
            chest.StarCount += chest.GetStar;
            chest.GetStar *= 2;
            chestStars = chest.GetStar;
            chest.SaveInfo(true);
        }
        flow_.Continue();
        // The event carries the doubled GetStar, or 0 without a chest. It is sent before the
        // challenge is checked, so that its listeners can count the stars first.
        if (client && client->Event) client->Event->SendEvent(GameClient::EventEnum::CollectStar, {chestStars});
        // The doubled stars may finish a star-collecting challenge: it pays here,
        // since the window that would show its claim is closing.
        if (client && client->StageTask) {
            GameClient::ModStageTask& stage = *client->StageTask;
            if (stage.IsUnlock() && stage.TaskInfo && stage.TaskInfo->Data.Checker == "CollectStar" &&
                stage.CanGetTaskReward())
                stage.GetTaskReward(true);
        }
    });
}

void Window_GameWinTournament::BtnContinue() { flow_.Continue(); }
void Window_GameWinTournament::BtnStarReward() { flow_.BtnStarReward(); }
void Window_GameWinTournament::OnClose() { flow_.OnClose(); }

}  // namespace Tovalen::GameUI
