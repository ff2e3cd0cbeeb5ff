#pragma once
// Advertising: the game's one door to adverts. Decides whether an
// interstitial may show, asks the SDK for banners, interstitials, rewarded
// videos and the rectangle-placed kinds, turns the SDK's answers into
// true/false callbacks, keeps the remove-ads state and a few counters,
// silences the game while a full-screen advert plays and reports every step
// to analytics.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "Client/IModBase.h"
#include "Client/Modules/Event/EventEnum.h"
#include "Client/Modules/Event/ModEvent.h"
#include "Tovalen/Engine/Render/CanvasMapping.h"
#include "Tovalen/Plugin/Json/Json.h"

namespace Tovalen::Engine {
class Node;
}  // namespace Tovalen::Engine

namespace Tovalen::GameClient {

// Values are the analytics numbering; Float and Box share theirs.
enum class AdType : int32_t {
    None = 0,
    Banner = 1000,
    Inter = 2000,
    Video = 3000,
    Native = 4000,
    Float = 5000,
    Box = 5000,
};
// The analytics name: "Float" for both 5000 kinds.
std::string_view AdTypeName(AdType type);

enum class AdTip : int32_t { NotReady = 0, NotFinish = 1 };

// The window's pixel fit of the canvas: what turns a world point into a
// screen point. Without one, world units count as screen units.
struct AdCamera {
    Engine::Render::CanvasMapping fit;
    Engine::Render::Vec2 window{1080, 1920};  // window size in pixels
};

// What the rules need from modules outside advertising. ModAd fills each
// entry with the real module when the roster's class offers the member
// (tested at compile time) and with a stand-in otherwise; tests replace
// entries one by one.
struct AdLinks {
    std::function<bool()> IsConsuming;            // purchases: a purchase is being completed
    std::function<bool()> IsNewPlayer;            // player: new-player protection still on
    std::function<int32_t()> PlayGameCount;       // player: levels started since the last interstitial
    std::function<void()> ResetPlayGameCount;     // player: PlayGameCount = 0
    std::function<bool()> CheckNetwork;           // player: online, else the network tip
    std::function<bool()> HasRemoveAdDailyShow;   // shop: the remove-ads offer was shown today
    std::function<void()> SetRemoveAdDailyShow;   // shop: mark it shown today
    std::function<bool()> HasRemoveAdItem;        // shop: still sells the remove-ads goods
};

class ModAd : public IModBase {
public:
    using AdCallback = std::function<void(bool)>;

    ModAd();
    ~ModAd() override;

    // Saved.
    bool isRemoveAd = false;
    int32_t VideoFinishCount = 0;       // rewarded videos completed, lifetime
    int32_t NativeFinishCount = 0;      // native adverts started, lifetime
    int32_t InterDailyFinishCount = 0;  // interstitials finished today
    // Not saved.
    bool TryShowBannerAd = false;  // a banner was asked for and not hidden since
    bool IsShowSplashAd = false;   // the SDK showed a splash advert at start-up
    // The next interstitial check fails once. Set around anything that sends
    // the app to the background, so coming back shows no advert.
    bool IsBlockInterAd = false;
    int64_t LastShowInterAdsTime = 0;  // Unix seconds; the load time at start
    int64_t PauseStartTime = 0;

    AdLinks Links;

    bool IsRemoveAd() const { return isRemoveAd; }
    void RemoveAd();
    void RecoverAd();

    // The SDK's display values.
    bool IsShowBannerAd();
    float BannerAdHeight();
    float FloatAdHeight();

    void ShowBanner(const std::string& placement, AdCallback start = {}, AdCallback finish = {},
                    AdCallback click = {});
    void HideBanner();
    // Sends BannerAdRefresh with IsShowBannerAd (the argument is not used).
    void RefreshBanner(bool isShow = false);

    bool IsInterReady(const std::string& placement);
    bool CanShowInter(const std::string& placement, bool isResume);
    void ShowInter(const std::string& placement, AdCallback start = {}, AdCallback finish = {},
                   AdCallback click = {}, bool isResume = false, bool isCheck = true);

    bool IsVideoReady(const std::string& placement);
    // finish(true): the reward is earned.
    void ShowVideo(const std::string& placement, AdCallback start = {}, AdCallback finish = {},
                   AdCallback click = {});
    // A video with one answer: finished(true) when the reward is earned,
    // finished(false) when it did not start or did not finish; never twice.
    void ShowVideoOnce(const std::string& placement, AdCallback finished);

    // rect null: an error line and nothing shown.
    void ShowNative(const Engine::Node* rect, const AdCamera* mainCamera, const std::string& placement,
                    AdCallback start = {}, AdCallback finish = {}, AdCallback click = {});
    void ShowFloat(const Engine::Node* rect, const AdCamera* mainCamera, const std::string& placement,
                   AdCallback start = {}, AdCallback finish = {}, AdCallback click = {});
    void ShowBox(const Engine::Node* rect, const AdCamera* mainCamera, const std::string& placement,
                 AdCallback start = {}, AdCallback finish = {}, AdCallback click = {});
    void HideNative();
    void HideFloat();
    void HideBox();
    // "left|top|width|height" as screen fractions, top measured from the top.
    static std::string GetCornerInfo(const Engine::Node& rect, const AdCamera* mainCamera);

    void OnShowTip(AdTip tip);

    // The remove-ads window is due after an interstitial a level restart
    // asked for: not shown today, the shop sells it, enough interstitials today.
    bool RemoveAdsOfferDue();
    void MarkRemoveAdsOfferShown();

    void PreLoad(Callback onDone) override;
    void InitData(Callback onDone) override;
    void InitInfo(const Plugin::Json::JObjectPtr& info, Callback onDone) override;
    void ResetInfo() override;
    std::string ToName() const override { return "ModAd"; }
    Plugin::Json::JObjectPtr ToJson() override;
    void OnApplicationPause(bool pauseState) override;

    void OnDailyRefresh(EventEnum type, const EventArgs& args);
    // Counts a level start while the player module cannot (the game's
    // AddPlayGameCount link reaches it then).
    void CountGameStarted();

private:
    enum class RectKind { Native, Float, Box };
    void ShowRect(RectKind kind, const Engine::Node* rect, const AdCamera* mainCamera, const std::string& placement,
                  AdCallback start, AdCallback finish, AdCallback click);
    void FillLinks();
    void ConnectGameLinks();
    void RegisterSdkEvents();
    void Silence(bool silence);

    // Stand-ins while the player module lacks them.
    int32_t standInPlayGameCount_ = 0;
    bool standInProtectionOver_ = false;
    bool sdkEventsOn_ = false;
};

}  // namespace Tovalen::GameClient
