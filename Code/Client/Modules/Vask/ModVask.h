#pragma once
// The game's only door to the native platform SDK: typed calls of the
// modules become calls of named native methods; answers and SDK events come
// back through the bridge as JSON objects.
//
// The transport is the App's (Tovalen/Engine/Native/Platform.h), taken on
// each call, so a test or tool may install its own before start-up.

#include <cstdint>
#include <memory>
#include <string>

#include "Client/IModBase.h"
#include "Client/Modules/Vask/VaskBridge.h"
#include "Tovalen/Engine/Core/App.h"
#include "Tovalen/Engine/Native/Transport.h"

namespace Tovalen::GameClient {

class VaskBackClick;

class ModVask : public IModBase {
public:
    ModVask();
    ~ModVask() override;

    // The native callback interface: forwards to Client::Inst's bridge, or
    // logs when there is none yet (or any more).
    class AndroidBridge final : public Engine::Native::ICallbackProxy {
    public:
        void onCallback(int32_t id, const std::string& content) override;
        void onEvent(const std::string& eventName, const std::string& content) override;
    };

    std::unique_ptr<VaskBridge> mBridge;

    // Creates the bridge, hands the SDK the callback proxy and the receiver,
    // and starts listening for the back key.
    void PreLoad(Callback onDone) override;
    // Holds start-up until the SDK answers "init"; the answer's "Config"
    // becomes the native configuration tier.
    void InitData(Callback onDone) override;

    using JObjectPtr = Plugin::Json::JObjectPtr;

    void RunFunction(const std::string& funName, const JObjectPtr& param, VaskCallback cb);
    std::string GetChannelName();
    std::string GetConfig(const std::string& configName);
    void Exit();
    void ReportEvent(const std::string& actionId, const JObjectPtr& parameters);
    void Review();
    void UpdateAdsConfig(const JObjectPtr& info);
    bool IsVideoAdsReady(const std::string& placement);
    bool IsInterAdsReady(const std::string& placement);
    void ShowVideoAds(const std::string& placement, VaskCallback start, VaskCallback finish, VaskCallback click);
    void ShowInterAds(const std::string& placement, VaskCallback start, VaskCallback finish, VaskCallback click);
    void ShowBannerAds(const std::string& placement, VaskCallback start, VaskCallback finish, VaskCallback click);
    void ShowNativeAds(const std::string& placement, const JObjectPtr& info, VaskCallback start,
                       VaskCallback finish, VaskCallback click);
    void ShowFloatAds(const std::string& placement, const JObjectPtr& info, VaskCallback start,
                      VaskCallback finish, VaskCallback click);
    void ShowBoxAds(const std::string& placement, const JObjectPtr& info, VaskCallback start,
                    VaskCallback finish, VaskCallback click);
    void HideBannerAds();
    void HideNativeAds();
    void HideFloatAds();
    void HideBoxAds();
    void InitLeaderboard();
    void ShowLeaderboard(const std::string& id);
    void ReportLeaderboard(const std::string& id, const std::string& score);
    void Vibrator(int32_t duration, int32_t amplitude);
    // time: milliseconds since 1970.
    void LocalNotification(const std::string& title, const std::string& message, int64_t time, bool isRepeatDay);
    void CleanNotification();
    void OpenWifiSetting();
    void SignIn(const std::string& type, VaskCallback cb);
    void SignOut(VaskCallback cb);
    void GetCloudFileMetadata(const std::string& fileName, VaskCallback cb);
    void UploadCloudFile(const std::string& fileName, const std::string& filePath, const JObjectPtr& param,
                         VaskCallback cb);
    void GetCloudFileUrl(const std::string& fileName, VaskCallback cb);
    void DeleteCloudFile(const std::string& fileName, VaskCallback cb);
    void Purchases(const JObjectPtr& info, VaskCallback cb);
    void QueryPurchases(const JObjectPtr& info, VaskCallback cb);
    void Consumable(const JObjectPtr& info, VaskCallback cb);
    void UpdatePrice(const JObjectPtr& info);

    void RegisterEvent(const std::string& evt, VaskListener cb);
    void RemoveEvent(const std::string& evt, const VaskListener& cb);
    void OnEvent(const std::string& evt, const std::string& content);

    // No native call: tracking needs no prompt on these platforms, so the
    // answer is {"Status": true} at once.
    void RequestTracking(const VaskCallback& cb);
    // The platform's browser or mail program (http, https, mailto only).
    void OpenURL(const std::string& url);

private:
    Engine::App& GetApp();
    Engine::Native::Transport& Native();
    int32_t Wrap(VaskCallback cb);
    // Three-callback advert calls with and without an info object.
    void ShowAds(const char* method, const std::string& placement, const JObjectPtr* info, VaskCallback start,
                 VaskCallback finish, VaskCallback click);

    class RemoteConfig;
    Engine::App* app_ = nullptr;
    std::unique_ptr<VaskBackClick> backClick_;
    std::unique_ptr<RemoteConfig> remoteConfig_;
};

}  // namespace Tovalen::GameClient
