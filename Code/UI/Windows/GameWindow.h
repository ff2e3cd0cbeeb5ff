#pragma once
// The game's habits on top of the framework's window: a pop-up pops in with
// a dimmed backdrop behind it the first time it opens and pops out when it
// closes; a full-screen window (start, gameplay) simply appears. Open may
// run again while the window is shown: the entry animation and other
// one-time set-up are guarded by isOpen, which Close clears. Labels named
// "Title" or "Label..." are put into the player's language.

#include "Tovalen/Engine/UI/UIWindow.h"

namespace Tovalen::GameUI {

class GameWindowBase {
public:
    virtual ~GameWindowBase() = default;

protected:
    // Shared steps, apart from the props type.
    static void LocalizeLabels(Engine::UIWindow& window);
    static void PopIn(Engine::UIWindow& window, float backdropAlpha);
    static void PopOut(Engine::UIWindow& window, std::function<void()> hidden);
};

template <class P>
class GameWindow : public Engine::UIWindowT<P>, protected GameWindowBase {
public:
    using Engine::UIWindowT<P>::UIWindowT;

    void Open(const Engine::UIMessage* message) override {
        if (!isOpen) {
            isOpen = true;
            if (!IsFullScreen()) PopIn(*this, BackdropAlpha());
            OnFirstOpen();
        }
        OnOpen(message);
    }
    void Close() override {
        if (!isOpen || IsFullScreen()) {
            isOpen = false;
            OnClose();
            Engine::UIWindowT<P>::Close();
            return;
        }
        isOpen = false;
        OnClose();
        PopOut(*this, [this] { Engine::UIWindowT<P>::Close(); });
    }
    void BtnClose() { Close(); }
    bool IsOpenFlag() const { return isOpen; }

protected:
    bool isOpen = false;

    // Pop-ups dim what is behind them (0.75); level-complete windows use 0.
    virtual float BackdropAlpha() const { return 0.75f; }
    virtual bool IsFullScreen() const { return false; }
    virtual bool HasCloseButton() const { return !IsFullScreen(); }
    // Once per opening (subscriptions, entry animations of parts).
    virtual void OnFirstOpen() {}
    // Every Open, with the message (null or of another type when none).
    virtual void OnOpen(const Engine::UIMessage* /*message*/) {}
    // As Close starts (unsubscribe here).
    virtual void OnClose() {}

    void OnLoad() override {
        LocalizeLabels(*this);
        if (HasCloseButton()) this->BindButton("Content/BtnClose", [this] { BtnClose(); });
    }
};

}  // namespace Tovalen::GameUI
