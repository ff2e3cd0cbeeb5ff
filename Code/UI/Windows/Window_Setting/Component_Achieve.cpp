/*
 * Shows one achievement tier in a cell built from its layout and lets a tap claim the reward. The
 * constructor builds and binds the cell, Open() points it at a tier, and Refresh() copies the
 * tier's state into the props and commits them. Only a pointer to the tier is kept, so the tier
 * must outlive its use here. A successful claim refreshes the cell first and then tells the owner
 * through the callback.
 */
#include "UI/Windows/Window_Setting/Component_Achieve.h"

#include <algorithm>

#include "Client/Modules/Achieve/ModAchieve.h"
#include "Client/Modules/Item/ItemInfo.h"
#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Engine/Scene/Button.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "Tovalen/Plugin/Util/Format.h"
#include "UI/Components/UIOverlay.h"

namespace Tovalen::GameUI {

using P = Props_Component_Achieve;

void P::Describe(Engine::PropsSchema<P>& s) {
    s.Field("colBK", "", &P::colBK);
    s.Field("sprIcon", "Icon", &P::sprIcon);
    s.Field("actTitle", "Title", &P::actTitle);
    s.Field("txtTitle", "Title", &P::txtTitle);
    s.Field("txtDesc", "Desc", &P::txtDesc);
    s.Field("actProgress", "Progress", &P::actProgress);
    s.Field("progress", "Progress", &P::progress);
    s.Field("txtProgress", "Progress/Text", &P::txtProgress);
    s.Field("actTimes", "Times", &P::actTimes);
    s.Field("txtTimes", "Times/Text", &P::txtTimes);
    s.Field("actRedPoint", "RedPoint", &P::actRedPoint);
    s.Field("sprReward", "Reward", &P::sprReward);
    s.Field("txtReward", "Reward/Num", &P::txtReward);
}

Component_Achieve::Component_Achieve(Engine::Node& parent, std::function<void()> onClaimed)
    : onClaimed_(std::move(onClaimed)) {
    Engine::UIManager* ui = CurrentUI("Component_Achieve");
    if (!ui) return;
    Engine::Node* root = ui->GetAssets().Instantiate(kLayout, parent.GetScene(), &parent);
    if (!root) return;
    view_.BindView(*root, "Component_Achieve", &ui->GetAssets());
    auto& button = root->AddComponent<Engine::Button>();
    // The handler captures this, so a cell must keep its address; the settings window therefore
    // holds its cells through unique_ptr.
    button.onClick = [this] { BtnClick(); };
    if (ui->onButtonBound) ui->onButtonBound(*root);
}

int32_t Component_Achieve::TierId() const { return info_ ? info_->Data.Id : 0; }

void Component_Achieve::Open(GameClient::AchieveLevelInfo& info) {
    info_ = &info;
    // A reused cell takes the name of its new tier.
    if (Engine::Node* root = Root()) root->SetName(std::to_string(info.Data.Id));
    Refresh();
}

void Component_Achieve::Refresh() {
    if (!info_) return;
    const GameClient::AchieveLevelInfo& t = *info_;
    const bool loop = t.Owner->Data.IsLoop;
    const bool rewarded = t.RewardedTimes > 0;
    P& p = view_.props;
    p.colBK = rewarded ? Engine::Color{0.32f, 0.15f, 0.5f, 1} : Engine::Color{0.16f, 0.14f, 0.32f, 1};
    Engine::UIManager* ui = Engine::UIManager::Current();
    // An achievement with id 3 uses "Atlas/Achieve/3_grey" before the first claim and
    // "Atlas/Achieve/3" after it.
    const std::string icon = "Atlas/Achieve/" + std::to_string(t.Owner->Data.Id) + (rewarded ? "" : "_grey");
    // When the sprite does not load, the cell keeps the icon it had.
    if (ui)
        if (auto sprite = ui->GetAssets().LoadSprite(icon)) p.sprIcon = *sprite;
    p.txtTitle = t.Title();
    p.actTitle = !p.txtTitle.empty();
    p.txtDesc = t.Desc();
    // Only a claimed tier that does not repeat loses its bar; a repeating one keeps it and also
    // shows its count of claims.
    p.actProgress = loop || !rewarded;
    p.progress = std::clamp(t.Progress(), 0.f, 1.f);
    p.txtProgress = t.ProgressStr();
    p.actTimes = loop && rewarded;
    p.txtTimes = Plugin::Util::Format("x{0}", t.RewardedTimes);
    p.actRedPoint = t.CanGetReward();
    const std::vector<int32_t> pair = t.RewardPair();
    p.txtReward.clear();
    // The pair is item id and amount: {7, 50} shows item 7's icon and "+50". With any other size
    // the text stays empty.
    if (pair.size() == 2) {
        GameClient::ItemInfo item(static_cast<GameClient::ItemEnum>(pair[0]), pair[1]);
        if (const auto& sprite = item.Icon()) p.sprReward = *sprite;
        p.txtReward = Plugin::Util::Format("+{0}", pair[1]);
    }
    view_.Commit();
    // Without a title the text moves up beside the bar; without a bar it moves down under the title.
    if (Engine::Node* desc = Root() ? Root()->Find("Desc") : nullptr) {
        // A claimed one-time tier with a title has no bar, giving -40; an untitled tier with a bar
        // gives 30; title and bar together give 0.
        const float y = !p.actTitle && p.actProgress ? 30.f : p.actTitle && !p.actProgress ? -40.f : 0.f;
        desc->SetAnchoredPosition({desc->AnchoredPosition().x, y});
    }
}

void Component_Achieve::BtnClick() {
    if (!info_ || !info_->CanGetReward()) return;
    // A claim that fails changes nothing in the cell and does not call the owner.
    if (info_->GetReward()) {
        Refresh();
        if (onClaimed_) onClaimed_();
    }
}

}  // namespace Tovalen::GameUI
