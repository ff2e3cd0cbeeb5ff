#pragma once
// The desktop SDK: the native object behind the transport on desktop
// builds. It answers every call of the SDK contract for real: remote
// configuration from a local file, adverts as overlays in the game window,
// a store sheet over a local purchase ledger, an account dialog, cloud
// files in a local folder served over loopback HTTP, a leaderboard file and
// a call log for analytics, notifications and the rest.
//
// Answers and events never arrive inside a call: they are posted to the
// transport's queue (after the delays of the behaviour, on the App's
// unscaled clock) and delivered on the main thread once a frame.
//
// Files in the data folder: remote-config.json (the default configuration
// file), purchases.json, leaderboard.json, sdk-account.json, sdk-log.jsonl,
// cloud/ (see CloudFolder.h). Details and the behaviour file: docs/desktop-sdk.md.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Tovalen/Engine/Core/App.h"
#include "Tovalen/Engine/Native/Desktop/CloudFolder.h"
#include "Tovalen/Engine/Native/Desktop/CloudServer.h"
#include "Tovalen/Engine/Native/Desktop/LocalFiles.h"
#include "Tovalen/Engine/Native/Desktop/SdkBehaviour.h"
#include "Tovalen/Engine/Native/Desktop/SdkOverlay.h"
#include "Tovalen/Engine/Native/Transport.h"
#include "Tovalen/Engine/Scene/Scene.h"

namespace Tovalen::Engine::Native::Desktop {

struct DesktopSdkDef {
    std::filesystem::path dataDir;  // empty: the App's data folder
    // Where the overlays go. Null: a scene of the SDK's own that is never
    // drawn, so the same dialogs run and answer by the behaviour.
    Scene* scene = nullptr;
    // Dialogs and adverts answer by the behaviour (headless runs). False:
    // they wait for the player's taps. Always true without a scene.
    bool autoAnswer = true;
    SdkBehaviour behaviour;
};

class DesktopSdk final : public Transport {
public:
    DesktopSdk(App& app, DesktopSdkDef def);
    ~DesktopSdk() override;

    Result Call(std::string_view method, std::span<const Arg> args, Returns returns) override;

    // Rereads the configuration file now and pushes "Config.Update" with
    // the keys that changed; false when nothing changed or it is unreadable.
    bool ReloadConfig();

    SdkOverlay& Overlay() { return *overlay_; }
    const CloudFolder& Cloud() const { return cloud_; }
    const PurchaseLedger& Ledger() const { return ledger_; }
    const CallLog& Log() const { return log_; }
    const Leaderboard& Board() const { return board_; }
    // The loopback server's port once a download address was handed out (-1 before).
    int CloudPort() const { return server_ ? server_->Port() : -1; }

private:
    struct Method;
    using Args = std::span<const Arg>;

    static const std::map<std::string_view, Method>& Methods();

    // Answers and events through the queue, after `delay` seconds.
    void Answer(int32_t cb, std::string content, double delay);
    void AnswerObject(int32_t cb, const Plugin::Json::JObject& object, double delay);
    void Event(std::string name, const Plugin::Json::JObject& object, double delay = 0);
    void After(double seconds, std::function<void()> fn);
    void Record(std::string_view call, const Plugin::Json::JObject& fields) const;
    int64_t Now() const;
    bool Auto() const { return autoAnswer_; }

    Plugin::Json::JObjectPtr ReadConfigFile(bool logErrors);
    Plugin::Json::JObjectPtr CurrentConfig() const;
    void WatchConfig();

    // The calls, one handler each (see Methods()).
    Result Init(Args a);
    Result Exit(Args a);
    Result GetConfig(Args a);
    Result UpdateAdsConfig(Args a);
    Result IsAdReady(Args a, AdKind kind);
    Result ShowAd(Args a, AdKind kind);
    Result ShowBanner(Args a);
    Result HideBanner(Args a);
    Result ShowPanel(Args a, PanelKind kind);
    Result HidePanel(Args a, PanelKind kind);
    Result SignIn(Args a);
    Result SignOut(Args a);
    Result CloudMetadata(Args a);
    Result CloudUpload(Args a);
    Result CloudUrl(Args a);
    Result CloudDelete(Args a);
    Result Purchase(Args a);
    Result Consume(Args a);
    Result QueryPurchases(Args a);
    Result UpdatePrice(Args a);
    Result ReportLeaderboard(Args a);
    Result Logged(std::string_view method, Args a);

    // The account dialog, answered by the behaviour in automatic runs.
    void OpenAccount(AccountRequest request, int32_t cb, DialogAnswer answer);
    void ShowSplash();
    Plugin::Json::JObjectPtr Account();

    App& app_;
    std::filesystem::path dataDir_;
    SdkBehaviour behaviour_;
    bool autoAnswer_;
    std::unique_ptr<Scene> ownScene_;
    std::unique_ptr<SdkOverlay> overlay_;
    CloudFolder cloud_;
    std::unique_ptr<CloudServer> server_;  // started with the first download address
    PurchaseLedger ledger_;
    Leaderboard board_;
    CallLog log_;

    UpdateHandle update_;
    std::vector<TimerHandle> timers_;
    Plugin::Json::JObjectPtr fileConfig_;     // the configuration file as last read
    Plugin::Json::JObjectPtr pushedConfig_;   // scheduled updates folded in
    std::filesystem::file_time_type configStamp_{};
    bool initAnswered_ = false;
    bool adsRemoved_ = false;
    int32_t bannerFinish_ = -1;
    int32_t panelFinish_[3] = {-1, -1, -1};
    std::map<std::string, int> catalogue_;  // store id -> product type, from "updatePrice"
};

}  // namespace Tovalen::Engine::Native::Desktop
