#pragma once
// The main screen: it owns the start, gameplay, level-complete, reward,
// shop and settings windows (closed when the screen is left), keeps the
// wallpaper backdrop (Window_Loading) behind every window and, the first
// time it is entered with a client, runs the launch: the client's PreLoad,
// the start window on the top layer, and when that finishes the gameplay
// screen. Later entries go straight to the gameplay screen.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "Tovalen/Engine/Scene/NodeHandle.h"
#include "Tovalen/Engine/UI/UIScreenView.h"

namespace Tovalen::GameUI {

class Window_Loading;

class ScreenView_Main : public Engine::UIScreenView {
public:
    ScreenView_Main();
    ~ScreenView_Main() override;

    // Behind every window when the wallpaper's theme picture is missing.
    static constexpr std::string_view kBackdrop = "Windows/Art/Backdrop";

    bool IsLoad = false;  // the launch ran once
    // Whether entering with a client launches the game. A host that runs the
    // client's start-up itself (the engine showcase) turns it off first.
    static inline bool launchClient = true;

    // Opens the gameplay screen (the player module's CheckEnterMain when it
    // is in the game, else the gameplay window directly).
    std::function<void(bool isFirstEnter)> enterMain;
    // When the client is ready (the start window then waits out the splash).
    std::function<void()> onClientReady;

    void OnEnter(Engine::Node& backdrop) override;
    void OnLeave() override;
    void BeginInit();
    void BeginExit();

    Window_Loading* Backdrop() const { return loading_.get(); }
    Engine::Node* WallpaperNode() const;

private:
    void EnterMain(bool isFirstEnter);
    void OnStartDone();

    std::unique_ptr<Window_Loading> loading_;
};

}  // namespace Tovalen::GameUI
