#pragma once
// The skin shop's two cells: the normal cell (a skin sold for coins or free)
// and the premium cell (a skin sold in the store, with its badge while it is
// not owned). Each shows the skin's preview, the in-use mark and the unlock
// button with the price while the player does not own it; a tap on an
// owned skin puts it in use at once.

#include <cstdint>
#include <functional>
#include <string>

#include "Tovalen/Engine/Scene/NodeHandle.h"
#include "Tovalen/Engine/Scene/Sprite.h"
#include "Tovalen/Engine/UI/UIWindow.h"
#include "UI/Windows/Window_Shop/ShopGoods.h"

namespace Tovalen::GameUI {

struct Msg_Component_Shop_Normal {
    int32_t Index = 0;
    ShopGood Info;
    std::string FromPath;
    std::function<void()> OnIAPSuccess;
};

struct Msg_Component_Shop_Vip : Msg_Component_Shop_Normal {
    bool ShowEnter = false;
};

struct Props_Component_Shop_Normal {
    Engine::Sprite sprItemIcon;
    bool actInUse = false;
    bool actBtnUnlock = true;
    std::string txtBtnUnlock;

    static void Describe(Engine::PropsSchema<Props_Component_Shop_Normal>& s);
};

struct Props_Component_Shop_Vip {
    Engine::Sprite sprItemIcon;
    bool actInUse = false;
    bool actBtnUnlock = true;
    std::string txtBtnUnlock;
    bool actVip = true;

    static void Describe(Engine::PropsSchema<Props_Component_Shop_Vip>& s);
};

// What both cells do; the window keeps them by this face.
class ShopCell {
public:
    virtual ~ShopCell();
    // Shows the good and names the cell with its skin's id.
    virtual void Open(const Msg_Component_Shop_Normal& msg) = 0;
    // The in-use mark, the lock and the price again.
    virtual void Refresh() = 0;
    void BtnGet();
    Engine::Node* Root() const;
    int32_t Item() const { return msg_.Info.Item; }
    const Msg_Component_Shop_Normal& Msg() const { return msg_; }
    // Buys the good; on success the apply prompt opens with it.
    static void Buy(const Msg_Component_Shop_Normal& msg);

protected:
    ShopCell(Engine::Node& parent, const char* layout);
    // Fills the shared fields; the icon's place and scale of the normal cell.
    void Fill(Props_Component_Shop_Normal& p, bool placeIcon);
    Engine::Scene* scene_ = nullptr;
    Engine::NodeHandle root_;
    Msg_Component_Shop_Normal msg_;
};

// A cell over its layout and props record.
template <class P>
class ShopCellView : public ShopCell {
public:
    void Open(const Msg_Component_Shop_Normal& msg) override {
        msg_ = msg;
        if (Engine::Node* root = Root()) root->SetName(std::to_string(msg.Info.Item));
        Refresh();
    }
    const P& Props() const { return view_.props; }

protected:
    ShopCellView(Engine::Node& parent, const char* layout, const char* owner);
    Engine::UIView<P> view_;
};

class Component_Shop_Normal final : public ShopCellView<Props_Component_Shop_Normal> {
public:
    static constexpr const char* kLayout = "Windows/Component_Shop_Normal";
    explicit Component_Shop_Normal(Engine::Node& parent);
    void Refresh() override;
};

class Component_Shop_Vip final : public ShopCellView<Props_Component_Shop_Vip> {
public:
    static constexpr const char* kLayout = "Windows/Component_Shop_Vip";
    explicit Component_Shop_Vip(Engine::Node& parent);
    void Refresh() override;
};

}  // namespace Tovalen::GameUI
