/*
 * Runs the start screen: it waits briefly, loads the client while a bar follows the progress, then
 * closes once a minimum time has passed. The path goes from OnOpen through BeginLoading and
 * OnProgress to Close, which may be asked for long before the window really goes. Close only
 * starts the last stretch of the bar; Finish does the real closing when that ends or when the
 * splash ad event arrives. The flags loadingBegun_, isTryClose and isDoClose mark these stages and
 * keep each from starting twice.
 */
#include "UI/Windows/Window_Start/Window_Start.h"

#include <algorithm>

#include "Client/Client.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/Scene/Text.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "Tovalen/Plugin/Util/Format.h"
#include "UI/WindowEnum.h"
#include "UI/Windows/Window_Loading/Window_Loading.h"

namespace Tovalen::GameUI {
using GameClient::Client;
using GameClient::EventEnum;
using GameClient::Listener;


Window_Start::~Window_Start() {
    // The tweens call back into this window, so they are stopped before it is gone.
    twnProgress.Kill();
    twnClose.Kill();
    twnDots.Kill();
    twnBegin.Kill();
    if (subscribed_ && Client::Inst && Client::Inst->Event)
        Client::Inst->Event->RemoveEvent(EventEnum::SplashAdRefresh, Listener::Of(this, "OnSplashAdRefresh", {}));
}

double Window_Start::Now() const { return Manager().GetApp().GetTime().RealtimeSinceStartup(); }

// Either answer is enough: the ad flag is set, or ads are removed. A check that was not supplied
// counts as no.
bool Window_Start::SplashAdDone() const {
    if (isShowSplashAd && isShowSplashAd()) return true;
    if (isRemoveAd && isRemoveAd()) return true;
    return false;
}

void Window_Start::SetBar(float value) {
    props.sliProgress = value;
    Commit();
}

void Window_Start::OnLoad() {
    GameWindow::OnLoad();
    txtLoading = BindNode("LoadTip/Ing");
#if __has_include("Client/Modules/Ad/ModAd.h")
    // Checks set before loading are kept; the client's own are only the default.
    if (!isShowSplashAd)
        isShowSplashAd = [] { return Client::Inst && Client::Inst->Ad && Client::Inst->Ad->IsShowSplashAd; };
    if (!isRemoveAd) isRemoveAd = [] { return Client::Inst && Client::Inst->Ad && Client::Inst->Ad->IsRemoveAd(); };
#endif
}

void Window_Start::OnOpen(const Engine::UIMessage* message) {
    if (Window_Loading* backdrop = Window_Loading::Inst()) backdrop->Show();
    // The callbacks are taken before the check for a running start, so a second opening can
    // replace them without starting the loading again.
    if (const auto* msg = Engine::MessageAs<Msg_Window_Start>(message)) {
        onDone_ = msg->OnDone;
        onLoaded_ = msg->OnLoaded;
    }
    if (twnBegin.IsActive() || isTryClose) return;  // opened again while it runs: nothing starts twice

    props.actProgress = false;
    props.sliProgress = 0;
    if (Client::Inst && Client::Inst->Config)
        props.txtVersion = Plugin::Util::Format("v{0}({1})", Client::Inst->Config->Version,
                                                std::to_string(Client::Inst->Config->VersionCode));
    Commit();
    startTime = Now();

    // "." ".." "..." over two seconds, for ever.
    twnDots.Kill();
    // The value is cut down to a whole number of dots: 0.5 gives none, 2.7 gives two. Ending just
    // under 4 keeps a fourth dot from appearing.
    twnDots = Manager()
                  .Tweens()
                  .Value(0, 3.999f, kDotsPeriod,
                         [this](float v) {
                             Engine::Node* n = GetScene().Resolve(txtLoading);
                             Engine::Text* text = n ? n->GetComponent<Engine::Text>() : nullptr;
                             if (text) text->SetText(std::string(static_cast<size_t>(v), '.'));
                         })
                  .SetEase(Engine::Ease::Linear)
                  .SetLoops(-1)
                  .SetUnscaledTime();

    if (!subscribed_ && Client::Inst && Client::Inst->Event) {
        subscribed_ = true;
        Client::Inst->Event->AddEvent(
            EventEnum::SplashAdRefresh,
            Listener::Of(this, "OnSplashAdRefresh",
                         [this](EventEnum type, const GameClient::EventArgs& args) { OnSplashAdRefresh(type, args); }));
    }
    twnBegin = Manager().Tweens().DelayedCall(kBeginDelay, [this] { BeginLoading(); }, true);
}

void Window_Start::BeginLoading() {
    // The clock starts again here, so the minimum time in Close counts from the start of loading
    // and leaves out the opening delay.
    startTime = Now();
    props.actProgress = true;
    Commit();
    if (!load) {
        Client* client = Client::Inst;
        if (!client) {
            Client::LogError("[Window_Start] no client to load");
            return;
        }
        load = [client](std::function<void()> onDone, std::function<void(float)> onProgress) {
            client->InitStart(std::move(onDone), std::move(onProgress));
        };
    }
    Engine::UIManager* ui = &Manager();
    // Set before the call, so that a Close made while load is still running already takes the
    // waiting path.
    loadingBegun_ = true;
    load(
        [this, ui] {
            // The callback is moved into a local first, so it stays alive while it runs even if
            // the member changes.
            if (auto loaded = std::move(onLoaded_)) loaded();
            ui->CloseWindow(ToInt(WindowEnum::Start));
        },
        [this](float p) { OnProgress(p); });
}

void Window_Start::OnProgress(float p) {
    // Once closing has begun, the last stretch owns the bar and late progress must not pull it
    // back.
    if (isTryClose) return;
    // The bar trails the true progress a little, so the end still has room to run.
    const float target = std::max(p - 0.1f, 0.0f);
    // The new tween sets out from the value now shown, so stopping the old one causes no jump.
    twnProgress.Kill();
    twnProgress = Manager()
                      .Tweens()
                      .Value(props.sliProgress, target, 0.5, [this](float v) { SetBar(v); })
                      .SetUnscaledTime();
}

void Window_Start::Close() {
    // Finish sets isDoClose before closing, so from then on a Close goes straight to the base
    // class.
    if (isDoClose) {
        GameWindow::Close();
        return;
    }
    if (isTryClose) return;
    if (!loadingBegun_) {
        // Closed before loading began (the main screen was left): nothing to wait for.
        twnBegin.Kill();
        twnDots.Kill();
        GameWindow::Close();
        return;
    }
    twnProgress.Kill();
    isTryClose = true;
    const double minimum = SplashAdDone() ? kShortSplash : kLongSplash;
    // With a minimum of 5 s and 3 s gone, the bar takes 2 s to fill. With 6 s gone the rest is
    // negative and it takes 1 s instead, so the bar still runs to its end.
    const double left = minimum - (Now() - startTime);
    twnClose = Manager()
                   .Tweens()
                   .Value(props.sliProgress, 1.0f, left > 0 ? left : 1.0, [this](float v) { SetBar(v); })
                   .SetEase(Engine::Ease::Linear)
                   .SetUnscaledTime()
                   .OnComplete([this] { Finish(); });
}

void Window_Start::OnSplashAdRefresh(EventEnum /*type*/, const GameClient::EventArgs& /*args*/) {
    // The event matters only while the bar makes its last run, which it cuts short; during loading
    // it is ignored.
    if (!isTryClose || isDoClose) return;
    twnClose.Kill();
    Finish();
}

void Window_Start::Finish() {
    if (isDoClose) return;
    // Set first, so that the tween's end and the ad event cannot both finish the window.
    isDoClose = true;
    twnDots.Kill();
    if (subscribed_ && Client::Inst && Client::Inst->Event) {
        subscribed_ = false;
        Client::Inst->Event->RemoveEvent(EventEnum::SplashAdRefresh, Listener::Of(this, "OnSplashAdRefresh", {}));
    }
    SetBar(1);
    GameWindow::Close();
    // The caller is told last, after the listener is gone, the bar is full and the base class has
    // been asked to close.
    if (auto done = std::move(onDone_)) done();
}

}  // namespace Tovalen::GameUI
