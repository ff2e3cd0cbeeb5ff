/*
 * Presents received items as a row of cells that pop in one after another and are put away by a
 * tap. OnOpen turns the message's pairs into ItemInfo records, fits a reusable pool of cells to
 * them and lets Present choose the surroundings. BtnClose hides the cells, fades the content and,
 * once that time has passed, closes the window and runs the stored callback. The input blocker
 * covers both animations, and the epoch of steps_ lets a late cell callback notice that its
 * opening is over.
 */
#include "UI/Windows/Window_AwardShow/Window_AwardShow.h"

#include <algorithm>

#include "Audio/AudioClipPath.h"
#include "Client/Client.h"
#include "Tovalen/Engine/Scene/NodeTweens.h"
#include "Tovalen/Engine/Scene/SpriteAnimator.h"
#include "Tovalen/Engine/UI/UIBlocker.h"
#include "Tovalen/Engine/UI/UIExtensions.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "UI/Components/Component_AlphaBG.h"

namespace Tovalen::GameUI {

Window_AwardShow::Window_AwardShow(std::string assetPath) : GameWindow(std::move(assetPath)), steps_(*this) {}

void Window_AwardShow::OnLoad() {
    GameWindow::OnLoad();
    // The whole content is the button. HasCloseButton returns false, so the base class does not
    // look for a separate one.
    BindButton("Content", &Window_AwardShow::BtnClose);
}

// GameWindow::Open calls this before OnOpen, so the cell callbacks created there capture the epoch
// of the new opening.
void Window_AwardShow::OnFirstOpen() {
    steps_.Bump();
    closing_ = false;
}

void Window_AwardShow::OnOpen(const Engine::UIMessage* message) {
    const auto* msg = Engine::MessageAs<Msg_Window_AwardShow>(message);
    if (!msg) return;  // nothing to show: the window waits for a tap
    Flow::PlaySound(Audio::AudioClipPath::Award_Show);
    onDone_ = msg->OnDone;
    auto& ui = Manager();
    Engine::Node* row = Flow::Part(*this, "Content/Items");
    if (!row) return;
    // Cells keep their creation order between openings.
    if (reversed_) {
        // BtnClose leaves the pool reversed; turning it back makes cell i the same object as in
        // earlier openings.
        std::reverse(cells_.begin(), cells_.end());
        reversed_ = false;
    }
    items_.clear();
    for (const auto& [item, amount] : msg->Items) {
        auto info = std::make_unique<GameClient::ItemInfo>(static_cast<GameClient::ItemEnum>(item), amount);
        // An id without data is logged and skipped, so items_ can be shorter than the message's
        // list. Everything below counts items_, not msg->Items.
        if (!info->Data) {
            GameClient::Client::LogError("[Window_AwardShow] unknown item " + std::to_string(item));
            continue;
        }
        items_.push_back(std::move(info));
    }
    while (cells_.size() < items_.size()) cells_.push_back(std::make_unique<Component_AwardItem>(*row));
    shown_ = items_.size();
    // Input stays blocked until the last shown cell reports back. With no cells there is no such
    // callback, which is why the blocker is also hidden after the loop when shown_ is 0.
    ui.Blocker().Show(15);
    // One item gives a scale of 1.4, three give 1.2, and four or more give 1.
    row->SetLocalScale({RowScale(shown_), RowScale(shown_)});
    // The previous closing faded the content to 0, so it must be made visible again.
    Flow::SetAlpha(*this, Content(), 1);
    if (Engine::Node* light = Flow::Part(*this, "Content/Light")) {
        light->SetLocalScale({0, 0});
        Engine::DoScale(ui.Tweens(), GetScene(), light->Handle(), 1.f, 0.3).SetUnscaledTime();
    }
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        Engine::Node* cell = cells_[i]->Root();
        if (!cell) continue;
        // The pool never shrinks. After an opening with five items, one with two leaves cells 2 to
        // 4 over, and they are switched off here.
        if (i >= shown_) {
            cell->SetActive(false);
            continue;
        }
        cells_[i]->Open(*items_[i]);
        cell->SetActive(true);
        cell->SetLocalScale({0, 0});
        const bool last = i + 1 == shown_;
        // The last argument grows by 0.1 per cell (0.1, 0.2, 0.3 and so on), which staggers the
        // row. Only the last cell may release the blocker, and only while its own opening is still
        // current.
        Engine::UIExtensions::DoItemShow(
            ui, *cell,
            [this, last, epoch = steps_.Epoch()] {
                if (last && epoch == steps_.Epoch()) Manager().Blocker().Hide();
            },
            1, 0.15, 0.1 + 0.1 * static_cast<double>(i));
    }
    if (shown_ == 0) ui.Blocker().Hide();
    Present(msg->AnimIndex);
}

// Looks for a child of Content/Ani named after the number, such as "6". An index below 1, or one
// without a matching child, falls back to the plain light with the row at its centre position.
void Window_AwardShow::Present(int32_t animIndex) {
    Engine::Node* ani = Flow::Part(*this, "Content/Ani");
    Engine::Node* light = Flow::Part(*this, "Content/Light");
    Engine::Node* effect = Flow::Part(*this, "Content/Effect");
    Engine::Node* row = Flow::Part(*this, "Content/Items");
    Engine::Node* child = ani && animIndex >= 1 ? ani->Find(std::to_string(animIndex)) : nullptr;
    if (child) {
        ani->SetActive(true);
        child->SetActive(true);
        presentation_ = animIndex;
        if (light) light->SetActive(false);
        if (effect) effect->SetActive(true);
        if (row) row->SetAnchoredPosition({0, 230});
        if (animIndex == 6) {
            if (auto* animator = child->GetComponent<Engine::SpriteAnimator>()) animator->Play("open");
            // The drawn chest opens by lifting its lid.
            if (Engine::Node* lid = child->Find("Lid")) {
                // The resting place is read only once. Read again on a later opening, it would be
                // the raised position, and the lid would climb another 60 each time.
                if (!lidHome_) lidHome_ = lid->AnchoredPosition();
                lid->SetAnchoredPosition(*lidHome_);
                Engine::DoMove(Manager().Tweens(), GetScene(), lid->Handle(), *lidHome_ + Engine::Vec2{0, 60}, 0.3)
                    .SetUnscaledTime();
            }
        }
    } else {
        presentation_ = 0;
        if (ani) ani->SetActive(false);
        if (effect) effect->SetActive(false);
        if (light) light->SetActive(true);
        if (row) row->SetAnchoredPosition({0, 0});
    }
}

void Window_AwardShow::BtnClose() {
    // A second tap during the closing animation would reverse the cells again and schedule a
    // second Close.
    if (!isOpen || closing_) return;
    closing_ = true;
    auto& ui = Manager();
    ui.Blocker().Show(15);
    // Reversed so that the cell shown last goes first. Inactive pool cells are skipped below
    // without using up a delay step.
    std::reverse(cells_.begin(), cells_.end());
    reversed_ = !reversed_;
    std::size_t hidden = 0;
    for (auto& cell : cells_) {
        Engine::Node* node = cell->Root();
        if (!node || !node->ActiveSelf()) continue;
        Engine::UIExtensions::DoButtonHide(ui, *node, {}, 1, 0.1, 0.05 * static_cast<double>(hidden));
        ++hidden;
    }
    // One cell gives a pause of 0.1 and a fade of 0.1, so the window closes after 0.2; three cells
    // give no pause and a fade of 0.3. With no cells the fade still lasts 0.1.
    const double pause = hidden == 1 ? 0.1 : 0;
    const double fade = 0.1 * static_cast<double>(std::max<std::size_t>(hidden, 1));
    Flow::FadeTo(*this, Content(), 0, fade, pause);
    steps_.After(pause + fade, [this] {
        Component_AlphaBG::Hide();
        // The callback is moved into a local and run after Close, so it may open this window again
        // and store a new onDone_ without the old one getting in the way.
        auto onDone = std::move(onDone_);
        onDone_ = {};
        Manager().Blocker().Hide();
        Close();
        if (onDone) onDone();
    });
}

void Window_AwardShow::OnClose() {
    steps_.Bump();
    closing_ = false;
    // The numbered child is switched off here because Present only switches children on; otherwise
    // the next presentation would appear together with this one.
    if (presentation_ > 0) {
        if (Engine::Node* ani = Flow::Part(*this, "Content/Ani"))
            if (Engine::Node* child = ani->Find(std::to_string(presentation_))) child->SetActive(false);
        presentation_ = 0;
    }
}

}  // namespace Tovalen::GameUI
