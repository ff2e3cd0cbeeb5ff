#pragma once
// The splash and loading screen at launch, on the top layer: the game's
// name, a progress bar that trails the client's start-up, the version. Half
// a second after it opens it starts the client's loading; when that is done
// the bar runs to the end over what is left of the minimum splash time (3 s
// when the splash advert already showed or adverts are removed, else 8 s,
// counted from the start of loading; 1 s when that has passed) and the
// window finishes, or at once when the splash advert ends first.

#include <cstdint>
#include <functional>
#include <string>

#include "Client/Modules/Event/ModEvent.h"
#include "Tovalen/Engine/Tween/Tween.h"
#include "Tovalen/Engine/UI/UIProps.h"
#include "Tovalen/Engine/UI/UITypes.h"
#include "UI/Windows/GameWindow.h"

namespace Tovalen::GameUI {

struct Msg_Window_Start : Engine::UIMessage {
    std::function<void()> OnDone;    // once, when the start window finishes
    std::function<void()> OnLoaded;  // once, when the client is ready (before the splash time ends)
};

struct Props_Window_Start {
    bool actProgress = false;
    float sliProgress = 0;
    std::string txtVersion;

    static void Describe(Engine::PropsSchema<Props_Window_Start>& s) {
        s.Field("actProgress", "Progress", &Props_Window_Start::actProgress);
        s.Field("sliProgress", "Progress", &Props_Window_Start::sliProgress);
        s.Field("txtVersion", "Version", &Props_Window_Start::txtVersion);
    }
};

class Window_Start final : public GameWindow<Props_Window_Start> {
public:
    using GameWindow::GameWindow;
    ~Window_Start() override;

    static constexpr double kBeginDelay = 0.5;
    static constexpr double kShortSplash = 3.0;  // the splash advert showed, or adverts are removed
    static constexpr double kLongSplash = 8.0;   // time for the splash advert to come
    static constexpr double kDotsPeriod = 2.0;

    // The splash advert has shown / adverts are removed. Read from the
    // advertising module when it is in the game; tests replace them.
    std::function<bool()> isShowSplashAd;
    std::function<bool()> isRemoveAd;
    // Runs the loading: the client's InitStart unless replaced (tests).
    std::function<void(std::function<void()> onDone, std::function<void(float)> onProgress)> load;

    // Loading finished (the client is ready) / the window finished.
    bool IsTryClose() const { return isTryClose; }
    bool IsDoClose() const { return isDoClose; }
    double StartTime() const { return startTime; }
    // The bar's value as shown (what the tweens wrote last).
    float Bar() const { return props.sliProgress; }

    void Close() override;

protected:
    bool IsFullScreen() const override { return true; }
    void OnLoad() override;
    void OnOpen(const Engine::UIMessage* message) override;

private:
    void BeginLoading();
    void OnProgress(float p);
    void OnSplashAdRefresh(GameClient::EventEnum type, const GameClient::EventArgs& args);
    void Finish();
    double Now() const;
    bool SplashAdDone() const;
    void SetBar(float value);

    std::function<void()> onDone_, onLoaded_;
    Engine::NodeHandle txtLoading;  // "LoadTip/Ing", the dots
    double startTime = 0;           // real seconds since start-up, when loading began
    Engine::Tween twnProgress, twnClose, twnDots, twnBegin;
    bool isTryClose = false;
    bool isDoClose = false;
    bool subscribed_ = false;
    bool loadingBegun_ = false;
};

}  // namespace Tovalen::GameUI
