/*
 * Previews one skin and puts it in use when the button is pressed. OnOpen takes the item id from
 * the message into item_, looks up the skin's type and sprite and commits the props; BtnApply
 * later works from that same id. It closes the window first, then checks ownership, selects the
 * skin and announces the change through ShopRefresh.
 */
#include "UI/Windows/Window_Apply/Window_Apply.h"

#include "Client/Client.h"
#include "UI/Windows/Flow/FlowKit.h"

namespace Tovalen::GameUI {

using GameClient::Client;
using P = Props_Window_Apply;

void P::Describe(Engine::PropsSchema<P>& s) { s.Field("sprItemIcon", "Content/Item", &P::sprItemIcon); }

void Window_Apply::OnLoad() {
    GameWindow::OnLoad();
    BindButton("Content/BtnApply", &Window_Apply::BtnApply);
}

void Window_Apply::OnOpen(const Engine::UIMessage* message) {
    // A message that is null or of another type leaves item_ alone, so a repeated Open without one
    // shows the same skin again.
    if (const auto* m = Engine::MessageAs<Msg_Window_Apply>(message)) item_ = m->Info.Item;
    const int32_t type = SkinType(item_);
    if (Client::Inst && Client::Inst->Theme)
        if (auto sprite = Client::Inst->Theme->GetSprite(type, item_, true)) props.sprItemIcon = *sprite;
    // A wallpaper fills the frame; a swatch or a bottle sits inside it.
    if (Engine::Node* icon = Flow::Part(*this, "Content/Item")) {
        const float scale = type == 6000 ? 1.0f : 0.7f;
        icon->SetLocalScale({scale, scale});
    }
    Commit();
}

void Window_Apply::BtnApply() {
    // Close clears isOpen at once while the pop-out still runs, so a second press in that time
    // ends here.
    if (!isOpen) return;
    const int32_t item = item_;
    Close();
    if (!OwnsSkin(item)) {
        Client::LogError("[Window_Apply] skin " + std::to_string(item) + " is not owned: nothing applied");
        return;
    }
    SelectSkin(item);
    // Sent after SelectSkin, so that listeners rebuilding their lists already find the new skin
    // selected.
    if (Client::Inst && Client::Inst->Event)
        Client::Inst->Event->SendEvent(GameClient::EventEnum::ShopRefresh, {true, item});
}

}  // namespace Tovalen::GameUI
