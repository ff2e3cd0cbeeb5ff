/*
 * Builds one skin's cell under a parent node, shows its state and carries out the tap. Open stores
 * the message in msg_, and Refresh then reads bag and theme afresh through Fill and commits the
 * view, so a cell must be opened before its button is of use. A tap on an unowned skin goes to
 * Buy, on an owned one to SelectSkin; both report the change with a ShopRefresh event.
 */
#include "UI/Windows/Window_Shop/Component_Shop.h"

#include "Client/Client.h"
#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Engine/Scene/Button.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "UI/Components/UIOverlay.h"
#include "UI/WindowEnum.h"
#include "UI/Windows/Window_Apply/Window_Apply.h"

namespace Tovalen::GameUI {

using GameClient::Client;
using N = Props_Component_Shop_Normal;
using V = Props_Component_Shop_Vip;

namespace {

constexpr int32_t kWallPaper = 6000;
constexpr int32_t kBall = 7000;
constexpr int32_t kBottle = 8000;

}  // namespace

void N::Describe(Engine::PropsSchema<N>& s) {
    s.Field("sprItemIcon", "Mask/Item", &N::sprItemIcon);
    s.Field("actInUse", "InUse", &N::actInUse);
    // The flag belongs to the button's Content child, while the tap handler sits on BtnUnlock
    // itself. An owned cell can therefore drop its price and still take the tap that puts the skin
    // in use.
    s.Field("actBtnUnlock", "BtnUnlock/Content", &N::actBtnUnlock);
    s.Field("txtBtnUnlock", "BtnUnlock/Content/Layout/Count", &N::txtBtnUnlock);
}

void V::Describe(Engine::PropsSchema<V>& s) {
    s.Field("sprItemIcon", "Mask/Item", &V::sprItemIcon);
    s.Field("actInUse", "InUse", &V::actInUse);
    s.Field("actBtnUnlock", "BtnUnlock/Content", &V::actBtnUnlock);
    s.Field("txtBtnUnlock", "BtnUnlock/Content/Layout/Count", &V::txtBtnUnlock);
    s.Field("actVip", "Vip", &V::actVip);
}

// On an early return scene_ stays null, so Root() answers null; the window tests for that and
// drops the cell.
ShopCell::ShopCell(Engine::Node& parent, const char* layout) {
    Engine::UIManager* ui = CurrentUI("ShopCell");
    if (!ui) return;
    Engine::Node* root = ui->GetAssets().Instantiate(layout, parent.GetScene(), &parent);
    if (!root) return;
    scene_ = &parent.GetScene();
    root_ = root->Handle();
    if (Engine::Node* btn = root->Find("BtnUnlock")) {
        auto* button = btn->GetComponent<Engine::Button>();
        if (!button) button = &btn->AddComponent<Engine::Button>();
        button->onClick = [this] { BtnGet(); };
        if (ui->onButtonBound) ui->onButtonBound(*btn);
    }
}

ShopCell::~ShopCell() {
    if (Engine::Node* root = Root()) root->Destroy();
}

Engine::Node* ShopCell::Root() const { return scene_ ? scene_->Resolve(root_) : nullptr; }

void ShopCell::Fill(N& p, bool placeIcon) {
    const int32_t item = msg_.Info.Item;
    const int32_t type = SkinType(item);
    Client* client = Client::Inst;
    if (client && client->Theme) {
        if (auto sprite = client->Theme->GetSprite(type, item, true)) p.sprItemIcon = *sprite;
        p.actInUse = client->Theme->CurrentThemeId(type) == item;
    }
    const bool owned = OwnsSkin(item);
    p.actBtnUnlock = !owned;
    p.txtBtnUnlock = msg_.Info.Price;
    Engine::Node* root = Root();
    Engine::Node* icon = root ? root->Find("Mask/Item") : nullptr;
    if (!icon) return;
    // Wallpapers fill their frame; balls and bottles sit smaller, lifted
    // above the unlock button while it shows.
    const bool lift = placeIcon && type != kWallPaper && !owned;
    // In a normal cell an unowned 7003 is a ball: y 45, scale 0.8. Once owned it drops to y 0 and
    // keeps its scale. A wallpaper such as 6001 stays at 0 and 1, as does the icon of a premium
    // cell.
    icon->SetAnchoredPosition({0, lift ? 45.0f : 0.0f});
    const float scale = !placeIcon ? 1.0f : type == kBall ? 0.8f : type == kBottle ? 0.6f : 1.0f;
    icon->SetLocalScale({scale, scale});
}

void ShopCell::BtnGet() {
    const int32_t item = msg_.Info.Item;
    if (!OwnsSkin(item)) return Buy(msg_);
    SelectSkin(item);
    // Updates this cell even without an event module; the event below makes the open shop refresh
    // its other cells, which moves the in-use mark off the previous skin.
    Refresh();
    if (Client::Inst && Client::Inst->Event)
        Client::Inst->Event->SendEvent(GameClient::EventEnum::ShopRefresh, {false, item});
}

void ShopCell::Buy(const Msg_Component_Shop_Normal& msg) {
    if (!msg.Info.Get) {
        Client::LogError("[Window_Shop] skin " + std::to_string(msg.Info.Item) + " has no way to be bought");
        return;
    }
    // The cell may be gone when a store purchase answers; the message is kept.
    msg.Info.Get(
        [msg](bool ok) {
            if (!ok) return;
            if (Engine::UIManager* ui = Engine::UIManager::Current()) {
                Msg_Window_Apply apply;
                apply.Info = msg.Info;
                ui->ShowWindow(ToInt(WindowEnum::Apply), &apply);
            }
            if (msg.OnIAPSuccess) msg.OnIAPSuccess();
            // The false asks for a refresh in place: the bought cell loses its lock but stays in
            // the sale list until the lists are rebuilt.
            if (Client::Inst && Client::Inst->Event)
                Client::Inst->Event->SendEvent(GameClient::EventEnum::ShopRefresh, {false, msg.Info.Item});
        },
        "Shop", msg.FromPath);
}

template <class P>
ShopCellView<P>::ShopCellView(Engine::Node& parent, const char* layout, const char* owner) : ShopCell(parent, layout) {
    // A root exists only if the base constructor found a UI manager, which is why CurrentUI is
    // dereferenced here without a test.
    if (Engine::Node* root = Root()) view_.BindView(*root, owner, &CurrentUI(owner)->GetAssets());
}

Component_Shop_Normal::Component_Shop_Normal(Engine::Node& parent)
    : ShopCellView(parent, kLayout, "Component_Shop_Normal") {}

void Component_Shop_Normal::Refresh() {
    Fill(view_.props, true);
    view_.Commit();
}

Component_Shop_Vip::Component_Shop_Vip(Engine::Node& parent) : ShopCellView(parent, kLayout, "Component_Shop_Vip") {}

void Component_Shop_Vip::Refresh() {
    // Fill takes the normal record, so the premium cell fills a temporary one and copies it over.
    // A field added to Fill needs its own copy line here.
    N p;
    Fill(p, false);
    view_.props.sprItemIcon = p.sprItemIcon;
    view_.props.actInUse = p.actInUse;
    view_.props.actBtnUnlock = p.actBtnUnlock;
    view_.props.txtBtnUnlock = p.txtBtnUnlock;
    view_.props.actVip = !OwnsSkin(msg_.Info.Item);
    view_.Commit();
}

}  // namespace Tovalen::GameUI
