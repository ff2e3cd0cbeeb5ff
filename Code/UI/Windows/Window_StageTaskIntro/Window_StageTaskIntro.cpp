/*
 * Shows the day's challenge: the current task, a bar with a point for each task before the last,
 * the time left, and either Play or Reset. Refresh turns the stage module's counts into props, and
 * RefreshTime, which also runs each second while the window is open, commits them. steps_ carries
 * that timer and an epoch that is bumped on opening and closing, so a late answer from the reset
 * video can be told from a current one.
 */
#include "UI/Windows/Window_StageTaskIntro/Window_StageTaskIntro.h"

#include <cmath>

#include "Client/Client.h"
#include "Client/Modules/Game/GameLinks.h"
#include "UI/WindowEnum.h"
#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "Tovalen/Plugin/Util/Format.h"
#include "Tovalen/Plugin/Util/Utility.h"
#include "UI/Components/Component_AlphaBG.h"
#include "UI/Windows/Window_StageTaskIntro/Component_StageTask.h"

namespace Tovalen::GameUI {

using GameClient::ModStageTask;
using Plugin::Util::Format;
using Plugin::Util::Utility;
using P = Props_Window_StageTaskIntro;

namespace {

ModStageTask* Stage() {
    GameClient::Client* client = Flow::ClientInst();
    return client ? client->StageTask : nullptr;
}

// Empty when there is no UI or no such picture; callers then keep the sprite they have.
std::optional<Engine::Sprite> UiSprite(const std::string& name) {
    Engine::UIManager* ui = Engine::UIManager::Current();
    return ui ? ui->GetAssets().LoadSprite("Atlas/UI/" + name) : std::nullopt;
}

}  // namespace

void Item_StageProgress::Describe(Engine::PropsSchema<Item_StageProgress>& s) {
    s.Field("actSelf", "", &Item_StageProgress::actSelf);
    s.Field("sprIcon", "", &Item_StageProgress::sprIcon);
    s.Field("actCheck", "Check", &Item_StageProgress::actCheck);
}

// The last task has no point, as the prize stands there. With 5 tasks and at 2, points 0 and 1 are
// green and checked, 2 is yellow, 3 is purple and index 4 is hidden. When finished, every point
// counts as done.
void Item_StageProgress::Set(int index, int taskCount, int at, bool finished) {
    actSelf = index < taskCount - 1;
    const bool done = index < at || finished;
    actCheck = done;
    const char* name = done ? "icon_point_green" : index == at ? "icon_point_yellow" : "icon_point_purple";
    if (auto sprite = UiSprite(name)) sprIcon = *sprite;
}

void P::Describe(Engine::PropsSchema<P>& s) {
    s.Field("txtStageTime", "Content/Info/Time/Text", &P::txtStageTime);
    s.Field("actGoal", "Content/Info/Goal", &P::actGoal);
    s.Field("sprGoal", "Content/Info/Goal", &P::sprGoal);
    s.Field("txtGoal", "Content/Info/Goal/Amount", &P::txtGoal);
    s.Field("txtTip", "Content/Info/Goal/Tip", &P::txtTip);
    s.Field("actFinished", "Content/Info/Finished", &P::actFinished);
    s.Field("sliStageRewardProgress", "Content/Info/RewardProgress/Slider", &P::sliStageRewardProgress);
    s.Field("stageProgressRewards", "Content/Info/RewardProgress/Slider/Rewards", &P::stageProgressRewards,
            Window_StageTaskIntro::PointLayout);
    s.Field("txtRewardTip", "Content/Info/RewardProgress/Tip", &P::txtRewardTip);
    s.Field("actBtnPlay", "Content/BtnPlay", &P::actBtnPlay);
    s.Field("actBtnReset", "Content/BtnReset", &P::actBtnReset);
}

bool Window_StageTaskIntro::ShowIfDue(Engine::UIManager& ui) {
    const auto& due = GameClient::Links().StageTaskIntroDue;
    if (!due || !due()) return false;
    ui.ShowWindow(ToInt(WindowEnum::StageTaskIntro));
    // The answer is whether the window is really open, so a request that opened nothing gives
    // false and the caller can go on.
    return ui.IsOpen(ToInt(WindowEnum::StageTaskIntro));
}

Window_StageTaskIntro::Window_StageTaskIntro(std::string assetPath)
    : GameWindow(std::move(assetPath)), steps_(*this) {}

void Window_StageTaskIntro::OnLoad() {
    GameWindow::OnLoad();
    BindButton("Content/Top/BtnClose", [this] { Close(); });
    BindButton("Content/BtnPlay", &Window_StageTaskIntro::BtnPlay);
    BindButton("Content/BtnReset", &Window_StageTaskIntro::BtnReset);
}

void Window_StageTaskIntro::OnFirstOpen() {
    steps_.Bump();
    busy_ = false;
    steps_.Every(1.0, [this] { RefreshTime(); });
}

void Window_StageTaskIntro::OnOpen(const Engine::UIMessage*) {
    Refresh();
    if (ModStageTask* stage = Stage()) stage->SetShowIntro();
}

void Window_StageTaskIntro::OnClose() {
    steps_.Bump();
    busy_ = false;
}

void Window_StageTaskIntro::RefreshTime() {
    const ModStageTask* stage = Stage();
    // A missing stage is shown as zero time left.
    props.txtStageTime = Utility::Kit_NumToTime(stage ? stage->CountDown() : int64_t{0}, false);
    Commit();
}

void Window_StageTaskIntro::Refresh() {
    ModStageTask* stage = Stage();
    // A count of zero must stop here, because the remainder below divides by it.
    if (!stage || stage->TaskCount <= 0) {
        GameClient::Client::LogError("[Window_StageTaskIntro] no daily challenge to show");
        Commit();
        return;
    }
    if (stage->TaskInfo) {
        props.txtGoal = stage->TaskInfo->ProgressStr();
        if (auto sprite = UiSprite(stage->GoalSpriteName())) props.sprGoal = *sprite;
        props.txtTip = Format(Utility::Kit_Local(stage->TaskInfo->Data.Name), stage->TaskInfo->Goal());
    }
    const int count = stage->TaskCount;
    // Rewards taken in the current round: 7 rewards with 5 tasks give 2. The bar then divides by
    // count - 2, the gaps between count - 1 points, so it fills to 2/3, just where PlacePoints
    // puts the third point. At 4 the share would be 4/3 and is cut to 1.
    const int at = stage->RewardCount % count;
    const bool finished = stage->IsFinished();
    // A stage of fewer than three tasks has no bar to walk along.
    props.sliStageRewardProgress =
        finished ? 1.f : count > 2 ? std::min(1.f, static_cast<float>(at) / static_cast<float>(count - 2)) : 0.f;
    props.actFinished = finished;
    props.actBtnReset = finished;
    props.txtRewardTip = finished ? Utility::Kit_Local("Great, you completed all your challenges for today.")
                                  : Format(Utility::Kit_Local("After <color=#ffce2d>{0}</color> tasks to get big-prizes!"),
                                           count - 1 - at);
    props.actBtnPlay = !finished;
    props.actGoal = !finished;
    // The list keeps a fixed length, and points beyond the task count hide themselves in Set.
    props.stageProgressRewards.resize(kPoints);
    for (int i = 0; i < kPoints; ++i) props.stageProgressRewards[static_cast<std::size_t>(i)].Set(i, count, at, finished);
    // This also commits the props set above, so it comes after all of them and before PlacePoints,
    // which works on the row's children.
    RefreshTime();
    PlacePoints(count);
}

// The points sit on the bar from its left end (the first task) to its
// right end (the last before the prize).
void Window_StageTaskIntro::PlacePoints(int taskCount) {
    Engine::Node* row = Flow::Part(*this, "Content/Info/RewardProgress/Slider/Rewards");
    if (!row) return;
    const int shown = std::min(kPoints, taskCount - 1);
    const float w = row->SizeDelta().x;
    for (int i = 0; i < shown && i < row->ChildCount(); ++i) {
        // Positions are measured from the row's middle. A width of 300 with 4 points gives -150,
        // -50, 50 and 150; a single point goes to the middle, which also avoids dividing by zero.
        const float f = shown > 1 ? static_cast<float>(i) / static_cast<float>(shown - 1) : 0.5f;
        row->Child(i)->SetAnchoredPosition({-w / 2 + w * f, 0});
    }
}

void Window_StageTaskIntro::BtnPlay() {
    // Straight back to the board: no pop-out.
    isOpen = false;
    // Run by hand because this path skips the window's usual Close; it stops the timer and makes a
    // pending video answer stale.
    OnClose();
    Component_AlphaBG::Hide();
    Engine::UIWindowT<P>::Close();
}

void Window_StageTaskIntro::BtnReset() {
    ModStageTask* stage = Stage();
    if (busy_ || !isOpen || !stage || !Flow::CheckNetwork()) return;
    // Holds off further taps until the video answers or the window is closed or opened again.
    busy_ = true;
    stage->PlayResetVideo([this, epoch = steps_.Epoch()](bool) {
        // An answer from before a close has an older epoch and is dropped, so it cannot clear
        // busy_ for a newer request. Otherwise Refresh reads the stage again whatever the result,
        // and a video that did not play simply frees the button.
        if (epoch != steps_.Epoch()) return;
        busy_ = false;
        Refresh();
    });
}

}  // namespace Tovalen::GameUI
