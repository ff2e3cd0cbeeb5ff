#include "UI/Windows/GameWindow.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "Client/Client.h"
#include "Client/Modules/Localization/ModLocalization.h"
#include "Tovalen/Engine/Scene/Node.h"
#include "Tovalen/Engine/Scene/Text.h"
#include "Tovalen/Engine/UI/UIExtensions.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "UI/Components/Component_AlphaBG.h"
#include "UI/Components/UITextToLocal.h"

namespace Tovalen::GameUI {

namespace {

// Pop-ups that are open, oldest first: the backdrop goes back to the one
// below when the top one closes.
struct OpenPopup {
    Engine::UIManager* ui;
    uint64_t serial;
    int32_t id;
    float alpha;
};
std::vector<OpenPopup> popups;
// Pop-ups popping out: reopened before the end, their close animation is
// stopped and must give input back at once.
std::vector<OpenPopup> closing;

bool Alive(const OpenPopup& p) {
    return Engine::UIManager::Current() == p.ui && p.ui->Serial() == p.serial && p.ui->IsOpen(p.id);
}

// An authored text with a row of its own in the table: a fixed label
// (a button's word, a badge) that is translated wherever it sits.
bool IsTableKey(const std::string& text) {
    const auto* loc = GameClient::Client::Inst ? GameClient::Client::Inst->Localization : nullptr;
    return loc && !text.empty() && loc->LocalizationDatas.contains(text);
}

void Localize(Engine::Node& node) {
    const std::string& name = node.Name();
    const auto* text = node.GetComponent<Engine::Text>();
    if (text && (name == "Title" || name.starts_with("Label") || IsTableKey(text->GetText())) &&
        !node.GetComponent<UITextToLocal>())
        node.AddComponent<UITextToLocal>();
    for (Engine::Node* child : node.Children()) Localize(*child);
}

}  // namespace

void GameWindowBase::LocalizeLabels(Engine::UIWindow& window) {
    if (Engine::Node* root = window.Root()) Localize(*root);
}

void GameWindowBase::PopIn(Engine::UIWindow& window, float backdropAlpha) {
    Engine::Node* root = window.Root();
    if (!root) return;
    Engine::UIManager& ui = window.Manager();
    std::erase_if(popups, [&](const OpenPopup& p) { return !Alive(p) || (p.ui == &ui && p.id == window.Id()); });
    popups.push_back({&ui, ui.Serial(), window.Id(), backdropAlpha});
    const auto before = closing.size();
    std::erase_if(closing, [&](const OpenPopup& p) { return p.ui == &ui && p.serial == ui.Serial() && p.id == window.Id(); });
    if (closing.size() != before) ui.Blocker().Hide();
    Component_AlphaBG::Show(*root, backdropAlpha);
    Engine::UIExtensions::DoWindowOpen(ui, *window.Content());
}

void GameWindowBase::PopOut(Engine::UIWindow& window, std::function<void()> hidden) {
    Engine::UIManager& ui = window.Manager();
    const int32_t id = window.Id();
    Engine::UIManager* uip = &ui;
    std::erase_if(closing, [&](const OpenPopup& p) { return p.ui != &ui || p.serial != ui.Serial(); });
    closing.push_back({&ui, ui.Serial(), id, 0});
    Engine::UIExtensions::DoWindowClose(ui, *window.Content(), [uip, id, hidden = std::move(hidden)] {
        std::erase_if(closing, [&](const OpenPopup& p) { return p.ui == uip && p.id == id; });
        hidden();
        std::erase_if(popups, [&](const OpenPopup& p) { return !Alive(p) || (p.ui == uip && p.id == id); });
        if (popups.empty()) {
            Component_AlphaBG::Hide();
        } else if (Engine::UIWindow* below = uip->GetWindow(popups.back().id); below && below->Root()) {
            Component_AlphaBG::Show(*below->Root(), popups.back().alpha);
        }
    });
}

}  // namespace Tovalen::GameUI
