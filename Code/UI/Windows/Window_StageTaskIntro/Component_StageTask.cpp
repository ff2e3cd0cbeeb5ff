/*
 * Keeps one shared challenge panel and plays its entry as a queue of small steps. Show checks the
 * unlock level, builds the node or moves it to the new host, and calls Open, which sets the
 * starting values and lets StartEntry fill the queue. A ticker component on the node calls Tick,
 * which runs the front step until it returns true and then goes on to the next. Steps may queue
 * more steps, which is how a claimed reward leads on to the next task. Close empties the queue, so
 * an entry cut short does not resume.
 */
#include "UI/Windows/Window_StageTaskIntro/Component_StageTask.h"

#include <cmath>
#include <sstream>

#include "Client/Client.h"
#include "Client/Modules/Item/ItemInfo.h"
#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Engine/Scene/Button.h"
#include "Tovalen/Engine/Scene/OpacityGroup.h"
#include "Tovalen/Engine/Scene/ParticleEmitter.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "Tovalen/Plugin/Util/Format.h"
#include "Tovalen/Plugin/Util/Utility.h"
#include "UI/Components/Component_Block.h"
#include "UI/WindowEnum.h"
#include "UI/Windows/Flow/FlowKit.h"

namespace Tovalen::GameUI {

using GameClient::ModStageTask;
using Plugin::Util::Format;
using P = Props_Component_StageTask;

// Made by the first Show that passes its checks and kept from then on; hiding only deactivates its
// node.
std::unique_ptr<Component_StageTask> Component_StageTask::mStageTask;

namespace {

// Steps run long after they were queued, so they call this again instead of holding the pointer.
ModStageTask* Stage() {
    GameClient::Client* client = Flow::ClientInst();
    return client ? client->StageTask : nullptr;
}

// Drives the panel's steps while its node is shown.
class StageTaskTicker final : public Engine::Component {
public:
    using Component::Component;
    void Update(float dt) override {
        if (Component_StageTask* panel = Component_StageTask::Instance()) panel->Tick(dt);
    }
};

// value is a share of the goal: 0.5 of 5 is 2.5 and shows "2/5", 0.5 of 7 is 3.5 and shows "4/7".
std::string Shown(float value, int32_t goal) {
    // Halves go to the even count, as the bar's own rounding does.
    const auto count = static_cast<int64_t>(std::nearbyint(static_cast<double>(goal) * value));
    return Format("{0}/{1}", std::to_string(count), std::to_string(goal));
}

// 1.5 as "1.5", 2.0 as "2".
std::string Number(double v) {
    // The stream's default of six significant digits also hides float noise: 0.3f times 10 is
    // slightly over 3 and still prints "3".
    std::ostringstream out;
    out << v;
    return out.str();
}

}  // namespace

void P::Describe(Engine::PropsSchema<P>& s) {
    s.Field("actStageContent", "Content", &P::actStageContent);
    s.Field("actStageNetNotReachable", "Content/NetNotReachable", &P::actStageNetNotReachable);
    s.Field("actStageDesc", "Content/Desc", &P::actStageDesc);
    s.Field("txtStageDesc", "Content/Desc", &P::txtStageDesc);
    s.Field("actStageFinished", "Finished", &P::actStageFinished);
    s.Field("sliStageProgress", "Content/Progress", &P::sliStageProgress);
    s.Field("txtStageProgress", "Content/Progress/Text", &P::txtStageProgress);
    s.Field("sprStageGoal", "Content/Goal", &P::sprStageGoal);
    s.Field("sprStageReward", "Content/Reward", &P::sprStageReward);
    s.Field("txtStageReward", "Content/Reward/Amount", &P::txtStageReward);
}

Component_StageTask* Component_StageTask::Instance() { return mStageTask.get(); }

bool Component_StageTask::IsShow() { return mStageTask && mStageTask->isOpen; }

// Close clears the queue, and a finished entry leaves it empty, so a waiting host is released in
// both cases.
bool Component_StageTask::IsBusy() { return IsShow() && !mStageTask->steps_.empty(); }

void Component_StageTask::Show(Engine::UIWindow& host, const std::string& nodePath) {
    const GameClient::Client* client = Flow::ClientInst();
    if (!client || !client->Level || !client->Config || !Stage()) return;
    // The level must be past the limit, not at it: with a limit of 10, level 10 shows nothing and
    // level 11 shows the panel.
    if (client->Level->UnlockedLevel <= client->Config->unlock_stage_task) return;
    Engine::Node* parent = Flow::Part(host, nodePath);
    Engine::UIManager* ui = CurrentUI("Component_StageTask");
    if (!parent || !ui) return;
    if (!mStageTask) mStageTask.reset(new Component_StageTask());
    Component_StageTask& panel = *mStageTask;
    Engine::Node* root = panel.slot_.Get(*ui);
    if (!root) {
        // A new window framework (or the first use): the panel is built afresh.
        panel.isOpen = false;
        panel.firstOpen_ = true;
        // Steps left from the old node are dropped, or they would play on the new one.
        panel.steps_.clear();
        if (!panel.Build(*ui, *parent)) return;
        root = panel.Root();
    }
    if (root->Parent() != parent) {
        // Closing before the move clears isOpen, so Open below plays the entry again for the new
        // host. Under the same host an open panel is left alone and its running entry goes on.
        if (root->Parent() != nullptr) panel.Close();
        root->SetParent(parent, false);
    }
    // Close deactivates the node, and the ticker needs it active for the queue to run.
    root->SetActive(true);
    panel.Open();
}

void Component_StageTask::Hide() {
    if (mStageTask) mStageTask->Close();
}

bool Component_StageTask::Build(Engine::UIManager& ui, Engine::Node& parent) {
    Engine::Node* root = ui.GetAssets().Instantiate(kLayout, parent.GetScene(), &parent);
    if (!root) return false;
    slot_.Set(ui, root);
    view_.BindView(*root, "Component_StageTask", &ui.GetAssets());
    root->AddComponent<StageTaskTicker>();
    root->AddComponent<Component_Block>(&ui.Tweens());
    // A missing node is skipped, so a layout without the reset button still builds. A node without
    // a Button gets one here.
    auto bind = [&ui](Engine::Node* node, std::function<void()> fn) {
        if (!node) return;
        auto* button = node->GetComponent<Engine::Button>();
        if (!button) button = &node->AddComponent<Engine::Button>();
        button->onClick = std::move(fn);
        if (ui.onButtonBound) ui.onButtonBound(*node);
    };
    bind(root, [this] { BtnStageTask(); });
    bind(root->Find("Finished/BtnReset"), [this] { BtnStageReset(); });
    return true;
}

void Component_StageTask::Open() {
    // Tick first checks the network after a full second; this shows the right state from the
    // start.
    if (firstOpen_) {
        firstOpen_ = false;
        RefreshNetwork();
    }
    if (isOpen) return;
    // SetUp must come before StartEntry, because the fill starts from whatever the bar shows.
    SetUp();
    StartEntry();
    isOpen = true;
}

void Component_StageTask::Close() {
    isOpen = false;
    steps_.clear();
    // The cleared queue may have held the step that lifts the block, so it is lifted here.
    Block(false);
    if (Engine::Node* root = Root()) root->SetActive(false);
}

void Component_StageTask::RefreshNetwork() {
    const GameClient::Client* client = Flow::ClientInst();
    // A missing client or player counts as offline. The notice and the description are never shown
    // together.
    const bool online = client && client->Player && client->Player->IsNetReached();
    view_.props.actStageNetNotReachable = !online;
    view_.props.actStageDesc = online;
    view_.Commit();
}

void Component_StageTask::SetUp() {
    // Refresh writes the current progress to the bar, and the lines below put the last shown value
    // over it, so this call has to come first.
    Refresh(false);
    ModStageTask* stage = Stage();
    if (!stage) return;
    view_.props.sliStageProgress = stage->TaskProgress;
    if (stage->TaskInfo) {
        const int32_t goal = stage->TaskInfo->Goal();
        view_.props.txtStageProgress =
            Format("{0}/{1}", Number(static_cast<double>(stage->TaskProgress) * goal), std::to_string(goal));
        // Stored only after the old value has gone into the bar and the text. With 0.4 shown last
        // time, 0.6 now and a goal of 5, the bar starts at 0.4 with "2/5", and 0.6 is kept as the
        // start for the next showing.
        stage->TaskProgress = stage->TaskInfo->ProgressValue();
    }
    view_.Commit();
}

void Component_StageTask::Refresh(bool animate) {
    ModStageTask* stage = Stage();
    if (!stage || !stage->TaskInfo) return;
    GameClient::TaskInfo& task = *stage->TaskInfo;
    P& p = view_.props;
    const bool finished = stage->IsFinished();
    p.actStageFinished = finished;
    p.actStageContent = !finished;
    const float value = task.ProgressValue();
    if (animate) {
        // Fill only queues the movement, at the back, so it plays after the steps already waiting;
        // the other fields change at once.
        Fill(value);
    } else {
        p.sliStageProgress = value;
    }
    p.txtStageProgress = task.ProgressStr();
    Engine::UIManager* ui = Engine::UIManager::Current();
    if (ui) {
        if (auto sprite = ui->GetAssets().LoadSprite("Atlas/UI/" + stage->GoalSpriteName())) p.sprStageGoal = *sprite;
    }
    bool coin = true;
    // Emptied first so that a task with no reward does not keep the last task's amount. Only the
    // first reward is pictured.
    p.txtStageReward.clear();
    if (task.Checker && !task.Checker->Rewards().empty()) {
        GameClient::ItemInfo first(task.Checker->Rewards().front());
        if (const auto& icon = first.Icon()) p.sprStageReward = *icon;
        coin = first.GetItemEnum() == GameClient::ItemEnum::Coin;
        p.txtStageReward = Format("+{0}", first.Amount());
    }
    p.txtStageDesc = Format(Plugin::Util::Utility::Kit_Local(task.Data.Name), task.Goal());
    view_.Commit();
    if (Engine::Node* root = Root()) {
        // Prop pictures carry more margin than the coin, so they get a larger box.
        const float side = coin ? kRewardCoin : kRewardProp;
        if (Engine::Node* reward = root->Find("Content/Reward")) reward->SetSizeDelta({side, side});
    }
}

void Component_StageTask::Progress(float value) {
    ModStageTask* stage = Stage();
    view_.props.sliStageProgress = value;
    if (stage && stage->TaskInfo) view_.props.txtStageProgress = Shown(value, stage->TaskInfo->Goal());
    view_.Commit();
}

// Releasing is harmless when nothing is held, which lets Close and the steps call it without
// checking.
void Component_StageTask::Block(bool on) {
    Engine::Node* root = Root();
    auto* block = root ? root->GetComponent<Component_Block>() : nullptr;
    if (!block) return;
    if (on) {
        block->Block(15);
    } else if (block->IsBlocking()) {
        block->Unblock();
    }
}

void Component_StageTask::Wait(double seconds) {
    // The time left is shared because Tick runs a copy of the step: a plain captured number would
    // be reduced in the copy and start again each frame. Wait(0) passes on its first call.
    auto left = std::make_shared<double>(seconds);
    Then([left](float dt) {
        *left -= dt;
        return *left <= 0;
    });
}

void Component_StageTask::WaitUntil(std::function<bool()> cond) {
    Then([cond = std::move(cond)](float) { return cond(); });
}

void Component_StageTask::Do(std::function<void()> fn) {
    Then([fn = std::move(fn)](float) {
        fn();
        return true;
    });
}

// The bar moves from where it is to `to` over kFill seconds, eased out.
void Component_StageTask::Fill(float to) {
    // A start below zero means "not begun". The bar is read on the first run, not when queued,
    // since earlier steps may still move it.
    auto from = std::make_shared<float>(-1.f);
    auto t = std::make_shared<double>(0);
    Then([this, from, t, to](float dt) {
        if (*from < 0) *from = view_.props.sliStageProgress;
        *t += dt;
        // Capped at 1 so a long frame cannot overshoot. From 0.2 to 0.6, after 0.25 seconds the
        // share is 0.5, eased to about 0.71, and the bar stands near 0.48.
        const double f = std::min(1.0, *t / kFill);
        const double eased = std::sin(f * 3.14159265358979 / 2);
        Progress(*from + static_cast<float>((to - *from) * eased));
        return f >= 1;
    });
}

void Component_StageTask::StartEntry() {
    steps_.clear();
    ModStageTask* stage = Stage();
    if (!stage || !stage->TaskInfo) return;
    Wait(0);
    Do([this] {
        if (Engine::Node* root = Root())
            if (Engine::Node* fx = root->Find("Content/Effect"))
                if (auto* emitter = fx->GetComponent<Engine::ParticleEmitter>()) emitter->Burst(24);
    });
    // The host fades its panel spot in; the fill starts once it shows.
    WaitUntil([this] {
        Engine::Node* root = Root();
        Engine::Node* parent = root ? root->Parent() : nullptr;
        const auto* group = parent ? parent->GetComponent<Engine::OpacityGroup>() : nullptr;
        // A host without an opacity group has no fade to wait for.
        return !group || group->alpha > 0.9f;
    });
    // The case is chosen when this step is reached, not when the panel opens.
    Do([this] {
        ModStageTask* s = Stage();
        if (!s || !s->TaskInfo) return steps_.clear();
        GameClient::TaskInfo& task = *s->TaskInfo;
        if (task.ProgressValue() < 1) {
            // The block starts now, while its release is queued behind the fill, so taps are held
            // for the whole movement.
            Block(true);
            Fill(task.ProgressValue());
            Do([this] { Block(false); });
            return;
        }
        if (task.RewardCount() > 0) return;
        Claim();
        // Refresh queues its fill behind the check below. If that check claims again, the new
        // claim's steps come after that fill, so the next task's bar moves first. One entry takes
        // two rewards at most.
        Do([this] { Refresh(true); });
        Do([this] {
            ModStageTask* now = Stage();
            if (!now || !now->CanGetTaskReward()) return;
            Claim();
            Do([this] { Refresh(true); });
        });
    });
}

// Fill to the goal, take the reward, wait for the award window to go.
void Component_StageTask::Claim() {
    ModStageTask* stage = Stage();
    if (!stage || !stage->TaskInfo) return;
    Block(true);
    Fill(stage->TaskInfo->ProgressValue());
    Wait(0.1);
    Do([this] {
        Block(false);
        // Asked again here because the fill and the pause have passed since Claim was called.
        if (ModStageTask* s = Stage(); s && s->CanGetTaskReward()) s->GetTaskReward(true);
    });
    Wait(0);
    WaitUntil([] { return !Flow::IsWindowOpen(ToInt(WindowEnum::AwardShow)); });
}

void Component_StageTask::Tick(float dt) {
    if (!isOpen) return;
    netTimer_ += dt;
    if (netTimer_ >= 1) {
        netTimer_ = 0;
        RefreshNetwork();
    }
    while (!steps_.empty()) {
        // The step is copied so that it can clear the queue, and with it its own entry, while it
        // runs.
        Step step = steps_.front();
        if (!step(dt)) break;
        // A step may have cleared or extended the queue; only its own entry goes.
        if (!steps_.empty()) steps_.pop_front();
        // The frame's time goes to the first step only; later ones in the same frame get zero, so
        // no time is counted twice.
        dt = 0;
    }
}

void Component_StageTask::BtnStageTask() {
    ModStageTask* stage = Stage();
    if (!stage || !Flow::CheckNetwork() || stage->IsFinished()) return;
    if (auto* ui = Engine::UIManager::Current()) ui->ShowWindow(ToInt(WindowEnum::StageTaskIntro));
}

void Component_StageTask::BtnStageReset() {
    ModStageTask* stage = Stage();
    if (!stage || !Flow::CheckNetwork()) return;
    stage->PlayResetVideo([](bool started) {
        // The answer may come later, so it looks up the shared panel instead of capturing this. If
        // the video did not start, nothing changes.
        if (started && mStageTask) mStageTask->Refresh(false);
    });
}

}  // namespace Tovalen::GameUI
