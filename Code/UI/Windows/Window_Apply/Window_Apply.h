#pragma once
// The prompt after a skin is bought: its preview and one button that puts
// it in use, rebuilds the shop's lists and scrolls to it. Closing keeps the
// skin owned and the current one in use.

#include "Tovalen/Engine/UI/UIProps.h"
#include "UI/Windows/GameWindow.h"
#include "UI/Windows/Window_Shop/ShopGoods.h"

namespace Tovalen::GameUI {

struct Msg_Window_Apply : Engine::UIMessage {
    ShopGood Info;
};

struct Props_Window_Apply {
    Engine::Sprite sprItemIcon;

    static void Describe(Engine::PropsSchema<Props_Window_Apply>& s);
};

class Window_Apply final : public GameWindow<Props_Window_Apply> {
public:
    using GameWindow::GameWindow;

    void BtnApply();
    int32_t Item() const { return item_; }

protected:
    void OnLoad() override;
    void OnOpen(const Engine::UIMessage* message) override;

private:
    int32_t item_ = 0;
};

}  // namespace Tovalen::GameUI
