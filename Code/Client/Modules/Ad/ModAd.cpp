#include "Client/Modules/Ad/ModAd.h"

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdlib>
#include <optional>

#include "Audio/AudioManager.h"
#include "Client/Client.h"
#include "Client/SavedValue.h"
#include "Client/ConstDefine.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Tovalen/Engine/Scene/Node.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Plugin/Util/DeviceClock.h"
#include "Tovalen/Plugin/Util/Format.h"

namespace Tovalen::GameClient {

using Plugin::Json::JObject;
using Plugin::Json::JObjectPtr;
using Plugin::Util::DeviceClock;

namespace {

// Without a client or its configuration a default-built ModConfig answers, so callers read limits
// without a null check. The reference may point into the live client and should not be stored.
const ModConfig& Config() {
    static const ModConfig shipped;
    return Client::Inst && Client::Inst->Config ? *Client::Inst->Config : shipped;
}

// Looked up afresh at each call and null when there is no client, so callers test the result
// before using it.
ModVask* Vask() { return Client::Inst ? Client::Inst->Vask : nullptr; }
ModAd* Ad() { return Client::Inst ? Client::Inst->Ad : nullptr; }
int64_t Now() { return DeviceClock::NowUnixSeconds(); }

// Callers may leave callbacks out, and invoking an empty std::function throws, so results are
// passed on through here.
void Call(const ModAd::AdCallback& cb, bool value) {
    if (cb) cb(value);
}

// The fallback stands for a link nobody has set; a link that is set decides by itself, even when
// it answers false.
bool Ask(const std::function<bool()>& fn, bool fallback = false) { return fn ? fn() : fallback; }

void Report(const LogEvent& event, AdType type, const std::string& placement) {
    event.Report({"ad_adtype", std::string(AdTypeName(type)), "ad_reason", placement});
}

// A float the SDK wrote; the fallback for anything else (not finite included).
float ParseFloat(const std::string& text, float fallback) {
    float value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be a number: "165" gives 165, while "165px", " 165" and an empty text
    // give the fallback. Infinity and NaN do parse, hence the separate finite test.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return fallback;
    return value;
}

// The real module's member where the roster's class has it (checked at
// compile time: the class is a placeholder until its module lands).
namespace Detect {

// Inside a template the requires expression turns a missing member into false, where the same
// expression in ordinary code would be a compile error.
template <class M>
constexpr bool HasConsuming = requires(M* m) { { m->IsConsuming } -> std::convertible_to<bool>; };
// Tests assignment and not just reading, because ResetPlayGameCountOf writes the member.
template <class M>
constexpr bool HasPlayGameCount = requires(M* m) { m->PlayGameCount = 0; };
template <class M>
constexpr bool HasNewPlayerCall = requires(M* m) { { m->IsNewPlayer() } -> std::convertible_to<bool>; };
template <class M>
constexpr bool HasCheckNetwork = requires(M* m) { { m->CheckNetwork() } -> std::convertible_to<bool>; };
template <class M>
constexpr bool HasDailyShow = requires(M* m) { m->HasRemoveAdDailyShow = true; };
template <class M>
constexpr bool HasRemoveItemCall = requires(M* m) { { m->HasRemoveAdItem() } -> std::convertible_to<bool>; };
// Covers a shop that has the mark as a field. RemoveItemOf tries the call form first, and naming a
// member function without calling it fails this test.
template <class M>
constexpr bool HasRemoveItemField = requires(M* m) { { m->HasRemoveAdItem } -> std::convertible_to<bool>; };

// Takes a pointer to a Client member, so the module's type M follows from the member and picks the
// right instantiation of the helpers below.
template <class M>
M* Of(M* Client::*member) {
    return Client::Inst ? Client::Inst->*member : nullptr;
}

// Each answers none (or false) when the class lacks the member. Templates,
// so the member is only named where it exists.
template <class M>
bool IsConsumingOf(M* iap) {
    if constexpr (HasConsuming<M>) return iap != nullptr && static_cast<bool>(iap->IsConsuming);
    return false;
}
template <class M>
std::optional<int32_t> PlayGameCountOf(M* player) {
    if constexpr (HasPlayGameCount<M>) return player ? static_cast<int32_t>(player->PlayGameCount) : 0;
    return std::nullopt;
}
template <class M>
bool ResetPlayGameCountOf(M* player) {
    if constexpr (HasPlayGameCount<M>) {
        if (player) player->PlayGameCount = 0;
        return true;
    }
    return false;
}
template <class M>
std::optional<bool> IsNewPlayerOf(M* player) {
    if constexpr (HasNewPlayerCall<M>) return player != nullptr && player->IsNewPlayer();
    return std::nullopt;
}
template <class M>
std::optional<bool> CheckNetworkOf(M* player) {
    // A missing player counts as online, so no network fault is assumed without a module to find
    // one.
    if constexpr (HasCheckNetwork<M>) return player == nullptr || player->CheckNetwork();
    return std::nullopt;
}
template <class M>
bool DailyShowOf(M* shop) {
    if constexpr (HasDailyShow<M>) return shop != nullptr && static_cast<bool>(shop->HasRemoveAdDailyShow);
    return false;
}
template <class M>
void SetDailyShowOf(M* shop) {
    if constexpr (HasDailyShow<M>) {
        if (shop) {
            shop->HasRemoveAdDailyShow = true;
            // Written now: a restart the same day must not offer it again.
            shop->SaveInfo(true);
        }
    }
}
template <class M>
bool RemoveItemOf(M* shop) {
    if constexpr (HasRemoveItemCall<M>) return shop != nullptr && shop->HasRemoveAdItem();
    else if constexpr (HasRemoveItemField<M>) return shop != nullptr && static_cast<bool>(shop->HasRemoveAdItem);
    return false;
}

}  // namespace Detect

using PlayerT = std::remove_pointer_t<decltype(Client::Player)>;
using IapT = std::remove_pointer_t<decltype(Client::IAP)>;
using ShopT = std::remove_pointer_t<decltype(Client::Shop)>;

}  // namespace

std::string_view AdTypeName(AdType type) {
    switch (type) {
        case AdType::Banner: return "Banner";
        case AdType::Inter: return "Inter";
        case AdType::Video: return "Video";
        case AdType::Native: return "Native";
        case AdType::Float: return "Float";
        case AdType::None: break;
    }
    return "None";
}

// The links are filled on construction, so they can be called, or replaced by another module,
// before the first stage runs.
ModAd::ModAd() : IModBase("ModAd") { FillLinks(); }

ModAd::~ModAd() = default;

void ModAd::FillLinks() {
    // No purchases module: nothing is ever being completed.
    Links.IsConsuming = [] { return Detect::IsConsumingOf(Detect::Of(&Client::IAP)); };
    // This link and others below capture this, so a copy of them must not outlive the module.
    Links.PlayGameCount = [this] {
        return Detect::PlayGameCountOf(Detect::Of(&Client::Player)).value_or(standInPlayGameCount_);
    };
    Links.ResetPlayGameCount = [this] {
        if (!Detect::ResetPlayGameCountOf(Detect::Of(&Client::Player))) standInPlayGameCount_ = 0;
    };
    Links.IsNewPlayer = [this] {
        if (auto real = Detect::IsNewPlayerOf(Detect::Of(&Client::Player))) return *real;
        // The player module's rule over the first start analytics keeps:
        // protected for is_safe_level games, then until is_safe_time has
        // passed since the first start; once over, over for this run.
        if (standInProtectionOver_) return false;
        // The limit is inclusive: with is_safe_level 3, counts 0 to 3 are protected and at 4 the
        // time rule decides.
        if ((Links.PlayGameCount ? Links.PlayGameCount() : 0) <= Config().is_safe_level) return true;
        // Without analytics the first start is taken as time zero, so the elapsed time is the
        // whole Unix time and the time rule normally ends at once.
        const int64_t first = Client::Inst && Client::Inst->Analytics ? Client::Inst->Analytics->FirstLoginTime : 0;
        if (Now() - first < Config().is_safe_time) return true;
        // The end has to be remembered because a finished interstitial resets the game count.
        // Without this mark a count of 0 would fall within is_safe_level again and bring the
        // protection back.
        standInProtectionOver_ = true;
        return false;
    };
    Links.CheckNetwork = [] {
        if (auto real = Detect::CheckNetworkOf(Detect::Of(&Client::Player))) return *real;
        ModSystem* system = Detect::Of(&Client::System);
        return system == nullptr || system->CheckNetwork();
    };
    // Without a shop nothing sells the remove-ads goods, so the offer never
    // comes due; the shop keeps the once-a-day mark.
    Links.HasRemoveAdDailyShow = [] { return Detect::DailyShowOf(Detect::Of(&Client::Shop)); };
    Links.SetRemoveAdDailyShow = [] { Detect::SetDailyShowOf(Detect::Of(&Client::Shop)); };
    Links.HasRemoveAdItem = [] { return Detect::RemoveItemOf(Detect::Of(&Client::Shop)); };
}

void ModAd::CountGameStarted() { ++standInPlayGameCount_; }

// The game and level modules' advertising links, where nobody set them yet.
// They look the module up at call time, so they outlive any one client.
void ModAd::ConnectGameLinks() {
    // Qualified because a plain Links inside this class names the module's own member and not the
    // namespace's function.
    GameLinks& links = GameClient::Links();
    if (!links.CanShowInterAd) {
        links.CanShowInterAd = [](const std::string& placement) {
            return Ad() != nullptr && Ad()->CanShowInter(placement, false);
        };
    }
    if (!links.ShowInterAd) {
        // The game module has already asked CanShowInterAd.
        links.ShowInterAd = [](const std::string& placement, std::function<void()> onFinish) {
            if (Ad() == nullptr) return;
            // The last false skips CanShowInter. That check uses up the block mark and has been
            // made already, so the request goes straight on. onFinish runs when the advert has
            // finished.
            Ad()->ShowInter(placement, {}, [onFinish](bool done) { if (done && onFinish) onFinish(); }, {}, false,
                            false);
        };
    }
    if (!links.RequestInterAd) {
        links.RequestInterAd = [](const std::string& placement) {
            if (Ad() != nullptr) Ad()->ShowInter(placement);
        };
    }
    if (!links.RemoveAdsOfferDue) links.RemoveAdsOfferDue = [] { return Ad() != nullptr && Ad()->RemoveAdsOfferDue(); };
    if (!links.MarkRemoveAdsOfferShown) {
        links.MarkRemoveAdsOfferShown = [] {
            if (Ad() != nullptr) Ad()->MarkRemoveAdsOfferShown();
        };
    }
    if constexpr (!Detect::HasPlayGameCount<PlayerT>) {
        if (!links.AddPlayGameCount) {
            links.AddPlayGameCount = [] {
                if (Ad() != nullptr) Ad()->CountGameStarted();
            };
        }
    }
}

void ModAd::PreLoad(Callback onDone) {
    ConnectGameLinks();
    IModBase::PreLoad(std::move(onDone));
}

void ModAd::InitData(Callback onDone) {
    RegisterSdkEvents();
    IModBase::InitData(std::move(onDone));
}

void ModAd::RegisterSdkEvents() {
    ModVask* vask = Vask();
    // A second InitData must not register the listeners twice. When Vask is missing the mark stays
    // unset, so a later call can still register them.
    if (vask == nullptr || sdkEventsOn_) return;
    sdkEventsOn_ = true;
    auto listen = [&](std::string_view name, std::function<void()> fn) {
        // The contents carry nothing the game reads, so a bad one changes nothing.
        vask->RegisterEvent(std::string(name), VaskListener::Of(this, std::string(name),
                                                                [fn = std::move(fn)](const JObjectPtr&) { fn(); }));
    };
    listen(ConstDefine::AdStartEvent, [this] { Silence(true); });
    listen(ConstDefine::AdEndEvent, [this] { Silence(false); });
    listen(ConstDefine::AdBannerEvent, [this] { RefreshBanner(); });
    // The flag is set before the event goes out, so a listener that reads IsShowSplashAd already
    // sees true.
    listen(ConstDefine::AdSplashEvent, [this] {
        IsShowSplashAd = true;
        if (Client::Inst && Client::Inst->Event) Client::Inst->Event->SendEvent(EventEnum::SplashAdRefresh, {true});
    });
}

void ModAd::Silence(bool silence) {
    if (auto* audio = Audio::AudioManager::Instance()) audio->Silence(silence);
}

void ModAd::InitInfo(const JObjectPtr& info, Callback onDone) {
    // Null info, as with no save, starts from an empty object, so the reads below work on absent
    // values.
    const JObjectPtr saved = info ? info->At(ToName())->OptObject() : JObject::New();
    isRemoveAd = SavedValue::ReadBool(saved->At("IsRemoveAd"), false);
    VideoFinishCount = SavedValue::ReadCount(saved->At("VideoFinishCount"));
    NativeFinishCount = SavedValue::ReadCount(saved->At("NativeFinishCount"));
    InterDailyFinishCount = SavedValue::ReadCount(saved->At("InterDailyFinishCount"));
    IsBlockInterAd = false;
    // The time rule counts from start-up.
    LastShowInterAdsTime = Now();
    if (Client::Inst && Client::Inst->Analytics) Client::Inst->Analytics->ReportUserProperty("if_no_ads", isRemoveAd);
    if (Client::Inst && Client::Inst->Event) {
        const Listener daily = Listener::Member(this, &ModAd::OnDailyRefresh);
        // Removed before it is added, so running InitInfo again leaves one subscription and one
        // daily reset.
        Client::Inst->Event->RemoveEvent(EventEnum::DailyRefresh, daily);
        Client::Inst->Event->AddEvent(EventEnum::DailyRefresh, daily);
    }
    IModBase::InitInfo(info, std::move(onDone));
}

// HideBanner also drops the wish for a banner, so a later RecoverAd does not bring back one from
// before the reset.
void ModAd::ResetInfo() {
    HideBanner();
    HideNative();
    HideFloat();
    HideBox();
    IModBase::ResetInfo();
}

JObjectPtr ModAd::ToJson() {
    // Building the save also reports the property, so analytics follows isRemoveAd when RemoveAd
    // or RecoverAd changes it and the module is saved.
    if (Client::Inst && Client::Inst->Analytics) Client::Inst->Analytics->ReportUserProperty("if_no_ads", isRemoveAd);
    auto o = JObject::New();
    o->Set("IsRemoveAd", isRemoveAd);
    o->Set("VideoFinishCount", VideoFinishCount);
    o->Set("NativeFinishCount", NativeFinishCount);
    o->Set("InterDailyFinishCount", InterDailyFinishCount);
    return o;
}

void ModAd::OnDailyRefresh(EventEnum, const EventArgs&) {
    // This count feeds RemoveAdsOfferDue, so the offer has to be earned anew each day.
    InterDailyFinishCount = 0;
    SaveInfo(true);
}

void ModAd::OnApplicationPause(bool pauseState) {
    if (pauseState) {
        // CanShowInter measures the length of the pause from this moment, so it must be set on the
        // way out, before the resume request reads it.
        PauseStartTime = Now();
        return;
    }
    ShowInter("AppResume", {}, {}, {}, true, true);
    // Cleared even if ShowInter returned before CanShowInter could use the mark up, as it does
    // when adverts are removed. A block therefore lasts for one return to the game at most.
    IsBlockInterAd = false;
}

// --- remove-ads -------------------------------------------------------------

void ModAd::RemoveAd() {
    isRemoveAd = true;
    // The banner goes, but the wish for one is kept so RecoverAd can bring it
    // back where the game had one.
    const bool wanted = TryShowBannerAd;
    HideBanner();
    TryShowBannerAd = wanted;
    SaveInfo(true);
    if (ModVask* vask = Vask()) {
        auto config = JObject::New();
        config->Set("IsRemoveAds", true);
        vask->UpdateAdsConfig(config);
    }
}

void ModAd::RecoverAd() {
    // Must come before ShowBanner, which returns at once while isRemoveAd is set.
    isRemoveAd = false;
    if (TryShowBannerAd) ShowBanner("Recover");
    SaveInfo(true);
    if (ModVask* vask = Vask()) {
        auto config = JObject::New();
        config->Set("IsRemoveAds", false);
        vask->UpdateAdsConfig(config);
    }
}

// Due when it was not yet shown today, the shop's link says there is an item, and enough
// interstitials finished: with is_show_remove 3, from the third one of the day. Unset links answer
// false, so without the item link it does not come due.
bool ModAd::RemoveAdsOfferDue() {
    return !Ask(Links.HasRemoveAdDailyShow) && Ask(Links.HasRemoveAdItem) &&
           InterDailyFinishCount >= Config().is_show_remove;
}

void ModAd::MarkRemoveAdsOfferShown() {
    if (Links.SetRemoveAdDailyShow) Links.SetRemoveAdDailyShow();
}

// --- SDK display values -------------------------------------------------------

bool ModAd::IsShowBannerAd() { return Vask() != nullptr && Vask()->GetConfig("IsShowBannerAd") == "1"; }

// The fallback height is used both when there is no Vask module and when its text is not a plain
// number.
float ModAd::BannerAdHeight() { return ParseFloat(Vask() ? Vask()->GetConfig("BannerAdHeight") : "", 165.0f); }

float ModAd::FloatAdHeight() { return ParseFloat(Vask() ? Vask()->GetConfig("FloatAdHeight") : "", 450.0f); }

// --- banner -----------------------------------------------------------------

void ModAd::ShowBanner(const std::string& placement, AdCallback start, AdCallback finish, AdCallback click) {
    if (isRemoveAd) return;
    Report(LogEvent::Ad_View, AdType::Banner, placement);
    // Kept even if no Vask module is there to show the banner, because RecoverAd reads this wish.
    // With adverts removed the method has already returned and the wish stays as it was.
    TryShowBannerAd = true;
    ModVask* vask = Vask();
    if (vask == nullptr) return;
    vask->ShowBannerAds(
        placement,
        [placement, start](const JObjectPtr&) {
            Report(LogEvent::Ad_Show, AdType::Banner, placement);
            Call(start, true);
        },
        [placement, finish](const JObjectPtr&) {
            Report(LogEvent::Ad_Finish, AdType::Banner, placement);
            Call(finish, true);
        },
        [placement, click](const JObjectPtr&) {
            Report(LogEvent::Ad_Click, AdType::Banner, placement);
            Call(click, true);
        });
}

void ModAd::HideBanner() {
    TryShowBannerAd = false;
    if (ModVask* vask = Vask()) vask->HideBannerAds();
    // Sent after the hide request, so listeners get the display value as it reads afterwards;
    // without a Vask module that value is false.
    RefreshBanner();
}

void ModAd::RefreshBanner(bool) {
    if (Client::Inst && Client::Inst->Event)
        Client::Inst->Event->SendEvent(EventEnum::BannerAdRefresh, {IsShowBannerAd()});
}

// --- interstitial -------------------------------------------------------------

bool ModAd::IsInterReady(const std::string& placement) { return Vask() != nullptr && Vask()->IsInterAdsReady(placement); }

bool ModAd::CanShowInter(const std::string& placement, bool isResume) {
    // Asking has a side effect: the first question after an advert is refused and clears the mark,
    // and the next one is judged by the rules below. Callers should therefore ask once for each
    // chance to show an advert.
    if (IsBlockInterAd) {
        IsBlockInterAd = false;
        return false;
    }
    if (Ask(Links.IsConsuming) || isRemoveAd || !IsInterReady(placement) || Ask(Links.IsNewPlayer)) return false;
    const int64_t now = Now();
    const ModConfig& config = Config();
    // With is_sleep_time 30, a pause from second 100 to 120 is too short. One from 100 to 140
    // passes this test, but is still refused if the last advert was marked at 98, because the gap
    // of 2 is not above 3. The play count and is_time are not looked at on this path.
    if (isResume) {
        if (now - PauseStartTime < config.is_sleep_time) return false;
        // A pause that began right as an advert ended was the advert's own.
        return std::llabs(PauseStartTime - LastShowInterAdsTime) > 3;
    }
    // Either rule is enough. With is_time 120 and is_level 3, an advert may come 120 seconds after
    // the last one, or after 50 seconds if three games were played since the count was reset.
    if (now - LastShowInterAdsTime >= config.is_time) return true;
    return (Links.PlayGameCount ? Links.PlayGameCount() : 0) >= config.is_level;
}

void ModAd::ShowInter(const std::string& placement, AdCallback start, AdCallback finish, AdCallback click,
                      bool isResume, bool isCheck) {
    // Unchecked requests ("FirstInter") skip the pacing, never the player's
    // purchase: a removed advert is never asked for.
    if (isRemoveAd || (isCheck && !CanShowInter(placement, isResume))) {
        // A refusal is told through start with false; finish is not called, so a caller waiting
        // for an end must handle this too.
        Call(start, false);
        return;
    }
    Report(LogEvent::Ad_View, AdType::Inter, placement);
    // The background/foreground cycle of the advert itself shows no resume advert.
    IsBlockInterAd = true;
    ModVask* vask = Vask();
    if (vask == nullptr) {
        Call(start, false);
        return;
    }
    vask->ShowInterAds(
        placement,
        [placement, start](const JObjectPtr& payload) {
            // A null payload means that the advert did not start: no show is reported and the
            // caller gets false.
            if (payload) Report(LogEvent::Ad_Show, AdType::Inter, placement);
            Call(start, payload != nullptr);
        },
        [this, placement, finish](const JObjectPtr&) {
            // Time, game count and daily count change before finish is called, so a caller that
            // asks CanShowInter or RemoveAdsOfferDue from its callback sees the new values. The
            // callback uses this, so the module has to live until the advert ends.
            LastShowInterAdsTime = Now();
            if (Links.ResetPlayGameCount) Links.ResetPlayGameCount();
            InterDailyFinishCount = SavedValue::SaturatingAdd(InterDailyFinishCount, 1);
            SaveInfo(false);
            Report(LogEvent::Ad_Finish, AdType::Inter, placement);
            Call(finish, true);
        },
        [placement, click](const JObjectPtr&) {
            Report(LogEvent::Ad_Click, AdType::Inter, placement);
            Call(click, true);
        });
}

// --- rewarded video -------------------------------------------------------------

bool ModAd::IsVideoReady(const std::string& placement) { return Vask() != nullptr && Vask()->IsVideoAdsReady(placement); }

void ModAd::ShowVideoOnce(const std::string& placement, AdCallback finished) {
    // A video that cannot start reports only its start; the caller hears of
    // that as an unfinished video, and of any outcome only once.
    auto done = std::make_shared<bool>(false);
    // Both callbacks share done through the shared_ptr, because each std::function holds its own
    // copy of the captures. A successful start is passed over here, since the finish callback
    // decides the result.
    ShowVideo(
        placement,
        [finished, done](bool ok) {
            if (!ok && !*done) {
                *done = true;
                // The mark is set before the call, so a finish that arrives during or after it is
                // dropped.
                if (finished) finished(false);
            }
        },
        [finished, done](bool ok) {
            if (*done) return;
            *done = true;
            if (finished) finished(ok);
        });
}

// Unlike the banner, interstitial and rectangle paths, this one does not look at isRemoveAd, so
// rewarded videos stay available once adverts are removed.
void ModAd::ShowVideo(const std::string& placement, AdCallback start, AdCallback finish, AdCallback click) {
    Report(LogEvent::Ad_View, AdType::Video, placement);
    // Also false without a Vask module, which is why Vask() is used below without another test.
    if (!IsVideoReady(placement)) {
        OnShowTip(AdTip::NotReady);
        Call(start, false);
        return;
    }
    // The video sends the game to the background as an interstitial does, so the return from it
    // must not bring up a resume advert.
    IsBlockInterAd = true;
    Vask()->ShowVideoAds(
        placement,
        [placement, start](const JObjectPtr& payload) {
            if (payload) Report(LogEvent::Ad_Show, AdType::Video, placement);
            Call(start, payload != nullptr);
        },
        [this, placement, finish](const JObjectPtr& payload) {
            // A video delays the next interstitial as one would.
            LastShowInterAdsTime = Now();
            // A missing payload or Status counts as not finished. The timer above has moved in
            // both cases, but the count, the save and the finish report belong to a completed
            // video.
            if (payload && payload->At("Status")->OptBool(false)) {
                VideoFinishCount = SavedValue::SaturatingAdd(VideoFinishCount, 1);
                SaveInfo(false);
                if (Client::Inst && Client::Inst->Analytics)
                    Client::Inst->Analytics->ReportAdImpression(AdType::Video, VideoFinishCount);
                Report(LogEvent::Ad_Finish, AdType::Video, placement);
                Call(finish, true);
            } else {
                OnShowTip(AdTip::NotFinish);
                Call(finish, false);
            }
        },
        [placement, click](const JObjectPtr&) {
            Report(LogEvent::Ad_Click, AdType::Video, placement);
            Call(click, true);
        });
}

void ModAd::OnShowTip(AdTip tip) {
    const ItemLinks& ui = ModItem::CurrentLinks();
    if (tip == AdTip::NotFinish) {
        ui.ShowTip(ui.Localize("Ad video not finished"));
        return;
    }
    // Offline, the network check opens its own window instead.
    if (Ask(Links.CheckNetwork, true)) ui.ShowTip(ui.Localize("Ad is not Ready"));
}

// --- rectangle adverts -------------------------------------------------------------

std::string ModAd::GetCornerInfo(const Engine::Node& rect, const AdCamera* mainCamera) {
    Engine::Vec2 corners[4];
    rect.WorldCorners(corners);
    const Engine::Scene& scene = rect.GetScene();
    auto viewport = [&](Engine::Vec2 world) -> Engine::Vec2 {
        // Without a camera the world position is taken as canvas units and divided by the canvas
        // size, so this path expects the canvas origin at world zero.
        if (mainCamera == nullptr) {
            const Engine::Vec2 screen = scene.CanvasSize();
            return {world.x / screen.x, world.y / screen.y};
        }
        // Window pixels run downwards; viewport fractions upwards.
        const Engine::Vec2 px = mainCamera->fit.CanvasToWindow(scene.WorldToCanvas(world));
        return {px.x / mainCamera->window.x, 1.0f - px.y / mainCamera->window.y};
    };
    // Corner 1 is used as the top left and corner 3 as the bottom right; these two are enough for
    // an upright rectangle.
    const Engine::Vec2 topLeft = viewport(corners[1]);
    const Engine::Vec2 bottomRight = viewport(corners[3]);
    // Writes left, top, width and height as fractions of the screen, with top measured downwards.
    // Corners at (0.25, 0.75) and (0.75, 0.25) give 0.25, 1 - 0.75 = 0.25, 0.5 and 0.5.
    return Plugin::Util::Format("{0}|{1}|{2}|{3}", topLeft.x, 1.0f - topLeft.y, bottomRight.x - topLeft.x,
                                topLeft.y - bottomRight.y);
}

void ModAd::ShowRect(RectKind kind, const Engine::Node* rect, const AdCamera* mainCamera, const std::string& placement,
                     AdCallback start, AdCallback finish, AdCallback click) {
    if (isRemoveAd) return;
    // Indexed by the value of RectKind, so the order here must follow that enum's order.
    static constexpr const char* kNames[] = {"ShowNative", "ShowFloat", "ShowBox"};
    if (rect == nullptr) {
        Client::LogError(std::string("[ModAd] ") + kNames[static_cast<int>(kind)] + " Rect is NULL");
        return;
    }
    const AdType type = kind == RectKind::Native ? AdType::Native : (kind == RectKind::Float ? AdType::Float : AdType::Box);
    Report(LogEvent::Ad_View, type, placement);
    ModVask* vask = Vask();
    if (vask == nullptr) return;
    // The bridge carries JSON; the rectangle text travels under "Rect".
    auto info = JObject::New();
    info->Set("Rect", GetCornerInfo(*rect, mainCamera));
    auto onStart = [this, kind, type, placement, start](const JObjectPtr& payload) {
        // Native adverts are counted and saved when they start, while the finish callback below
        // just reports. Float and box adverts keep no count.
        if (kind == RectKind::Native) {
            if (payload) {
                NativeFinishCount = SavedValue::SaturatingAdd(NativeFinishCount, 1);
                SaveInfo(false);
            }
            if (Client::Inst && Client::Inst->Analytics)
                Client::Inst->Analytics->ReportAdImpression(AdType::Native, NativeFinishCount);
        }
        Report(LogEvent::Ad_Show, type, placement);
        Call(start, payload != nullptr);
    };
    auto onFinish = [type, placement, finish](const JObjectPtr&) {
        Report(LogEvent::Ad_Finish, type, placement);
        Call(finish, true);
    };
    auto onClick = [type, placement, click](const JObjectPtr&) {
        Report(LogEvent::Ad_Click, type, placement);
        Call(click, true);
    };
    // The kinds share the callbacks above and differ here in the Vask call alone, so a new
    // RectKind needs a case here, a name in kNames and its AdType.
    switch (kind) {
        case RectKind::Native: vask->ShowNativeAds(placement, info, onStart, onFinish, onClick); break;
        case RectKind::Float: vask->ShowFloatAds(placement, info, onStart, onFinish, onClick); break;
        case RectKind::Box: vask->ShowBoxAds(placement, info, onStart, onFinish, onClick); break;
    }
}

void ModAd::ShowNative(const Engine::Node* rect, const AdCamera* mainCamera, const std::string& placement,
                       AdCallback start, AdCallback finish, AdCallback click) {
    ShowRect(RectKind::Native, rect, mainCamera, placement, std::move(start), std::move(finish), std::move(click));
}

void ModAd::ShowFloat(const Engine::Node* rect, const AdCamera* mainCamera, const std::string& placement,
                      AdCallback start, AdCallback finish, AdCallback click) {
    ShowRect(RectKind::Float, rect, mainCamera, placement, std::move(start), std::move(finish), std::move(click));
}

void ModAd::ShowBox(const Engine::Node* rect, const AdCamera* mainCamera, const std::string& placement,
                    AdCallback start, AdCallback finish, AdCallback click) {
    ShowRect(RectKind::Box, rect, mainCamera, placement, std::move(start), std::move(finish), std::move(click));
}

// Rectangle adverts keep no wish as the banner does, so hiding one changes no state here and
// RecoverAd does not restore it; the screen has to ask again.
void ModAd::HideNative() {
    if (ModVask* vask = Vask()) vask->HideNativeAds();
}

void ModAd::HideFloat() {
    if (ModVask* vask = Vask()) vask->HideFloatAds();
}

void ModAd::HideBox() {
    if (ModVask* vask = Vask()) vask->HideBoxAds();
}

}  // namespace Tovalen::GameClient
