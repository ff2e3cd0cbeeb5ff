/*
 * Acts out an app's SDK on the desktop: adverts, sign-in, purchases, cloud files, remote
 * configuration and leaderboards. Call finds the named method in a table, checks the argument
 * types against its signature and runs the handler, which typically records the call in a log file
 * and replies through a numbered callback or a named event. Adverts and dialogs go to the overlay,
 * and the callbacks given to it send the later answers; in automatic mode, times set beforehand
 * stand in for the player. Delayed work runs on scheduler timers that hold this object, so the
 * destructor cancels them.
 */
#include "Tovalen/Engine/Native/Desktop/DesktopSdk.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <random>
#include <system_error>

#include "Tovalen/Plugin/Json/JArray.h"
#include "Tovalen/Plugin/Json/JValue.h"
#include "Tovalen/Plugin/Util/DeviceClock.h"
#include "Tovalen/Plugin/Util/FileIO.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Engine::Native::Desktop {
namespace fs = std::filesystem;
namespace Json = Plugin::Json;
namespace Util = Plugin::Util;

namespace {

constexpr double kConfigPollSeconds = 1;
// A finished video is closed this long after "Reward earned" shows, as a player would.
constexpr double kCloseAfterReward = 0.5;
// The splash comes at least this long after the "init" answer: the start-up
// stages after the bridge's register their listeners for "Ad.Splash" first.
constexpr double kSplashAfterInit = 0.25;
// Indexed by the number of the AdKind, so the order must follow that enum.
constexpr const char* kAdTypeNames[] = {"Video", "Inter", "Splash"};
// Indexed by the number of the PanelKind. The names also form the log entries, such as "hide" +
// "Float" + "Ads".
constexpr const char* kPanelNames[] = {"Native", "Float", "Box"};

// Argument access after the signature check (see Method).
const std::string& S(std::span<const Arg> a, std::size_t i) { return std::get<std::string>(a[i]); }
// std::get throws on a wrong type; for handlers reached through Call the signature check has ruled
// that out.
int32_t I(std::span<const Arg> a, std::size_t i) { return std::get<int32_t>(a[i]); }

// Relies on the order of the alternatives in Arg: the letter at each position must stand for the
// type at the same position, and a new alternative needs a letter here.
char Letter(const Arg& arg) {
    static constexpr char kLetters[] = {'s', 'i', 'l', 'b', 'p'};
    return kLetters[arg.index()];
}

// A JSON object argument; null (logged) when the text is not one.
Json::JObjectPtr ObjectArg(std::string_view method, const std::string& text) {
    // A parse that throws and one that gives null end the same way, so callers have just the null
    // to test. The log line shows at most 120 characters of the text.
    try {
        if (Json::JObjectPtr o = Json::JObject::Parse(text)) return o;
    } catch (const std::exception&) {
    }
    Util::LogError("[DesktopSdk] " + std::string(method) + ": not a JSON object: " + text.substr(0, 120));
    return nullptr;
}

// The value text of a configuration entry: texts as they are, anything else as JSON.
std::string ValueText(const Json::JToken& value) {
    if (value.IsString()) return value.AsString();
    if (value.IsBool()) return value.AsBool() ? "true" : "false";
    if (value.IsNone() || value.IsNull()) return {};
    return value.ToString();  // numbers as written, objects and lists as compact JSON
}

// "left|top|width|height" as fractions of the screen -> canvas units.
std::optional<Rect> CornerRect(std::string_view info, Vec2 c) {
    // With a canvas of 1000 by 2000, "0.1|0.2|0.5|0.25" gives left 100, top 400, width 500 and
    // height 500. The fourth part runs to the end of the text, so a fifth field leaves a '|' in it
    // and the whole text is refused.
    float v[4];
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t end = i < 3 ? info.find('|', start) : info.size();
        if (end == std::string_view::npos) return std::nullopt;
        const std::string part(info.substr(start, end - start));
        char* stop = nullptr;
        v[i] = std::strtof(part.c_str(), &stop);
        if (part.empty() || *stop != '\0' || !std::isfinite(v[i])) return std::nullopt;
        start = end + 1;
    }
    // The rectangle may lie partly or wholly off screen, within one screen size on each side. A
    // left of 1.6 with a width of 0.5 ends at 2.1 and is refused.
    if (v[2] <= 0 || v[3] <= 0 || v[0] < -1 || v[1] < -1 || v[0] + v[2] > 2 || v[1] + v[3] > 2) return std::nullopt;
    return Rect{v[0] * c.x, v[1] * c.y, v[2] * c.x, v[3] * c.y};
}

Json::JObjectPtr Obj(std::initializer_list<std::pair<const char*, Json::JTokenPtr>> entries) {
    Json::JObjectPtr o = Json::JObject::New();
    for (const auto& [k, v] : entries) o->Set(k, v->Copy());  // a stored node takes its key's name: never share
    return o;
}
Json::JTokenPtr V(std::string s) { return Json::JValue::From(std::move(s)); }
// Needed beside the std::string overload: a literal would otherwise convert to bool, which C++
// prefers over building a string, and "Video" would be stored as true.
Json::JTokenPtr V(const char* s) { return Json::JValue::From(s); }
Json::JTokenPtr V(bool b) { return Json::JValue::From(b); }
Json::JTokenPtr V(int32_t n) { return Json::JValue::From(n); }
Json::JTokenPtr V(double n) { return Json::JValue::From(n); }

}  // namespace

// A call: its argument types ('s' string, 'i' int32, 'l' int64, 'b' bool,
// 'p' the callback proxy) and its handler.
struct DesktopSdk::Method {
    // One letter per argument, in order. Handlers pick arguments by position without further
    // checks, so a changed signature means changed indexes in the handler.
    const char* signature;
    std::function<Result(DesktopSdk&, Args)> run;
};

// Without a scene to draw in, the SDK makes its own and answers dialogs automatically, as no
// player could press them. The overlay is built from ownScene_, so ownScene_ must be declared
// before overlay_ in the class.
DesktopSdk::DesktopSdk(App& app, DesktopSdkDef def)
    : app_(app),
      dataDir_(def.dataDir.empty() ? app.Data().Root() : def.dataDir),
      behaviour_(std::move(def.behaviour)),
      autoAnswer_(def.autoAnswer || !def.scene),
      ownScene_(def.scene ? nullptr : std::make_unique<Scene>()),
      overlay_(std::make_unique<SdkOverlay>(def.scene ? *def.scene : *ownScene_)),
      cloud_(dataDir_),
      ledger_(dataDir_ / "purchases.json"),
      board_(dataDir_ / "leaderboard.json"),
      log_(dataDir_ / "sdk-log.jsonl") {
    // Unscaled time here matches the unscaled timers of After, so an advert's clock and the
    // planned presses keep the same pace. A scene passed in from outside is left for its owner to
    // update.
    update_ = app_.GetScheduler().AddUpdate([this](const Time& time) {
        overlay_->Update(time.UnscaledDeltaTime());
        if (ownScene_) ownScene_->Update(time.UnscaledDeltaTime());
    });
}

// The update function and the timers hold this object, so none of them may fire once it is gone.
DesktopSdk::~DesktopSdk() {
    Scheduler& scheduler = app_.GetScheduler();
    scheduler.RemoveUpdate(update_);
    for (TimerHandle t : timers_) scheduler.Cancel(t);
}

const std::map<std::string_view, DesktopSdk::Method>& DesktopSdk::Methods() {
    using D = DesktopSdk;
    // Keeps the bare pointer, so the name must be a string literal or something else that lives as
    // long as the table.
    auto logged = [](const char* name) {
        return [name](D& sdk, Args a) { return sdk.Logged(name, a); };
    };
    // Built once, at the first call. In the signatures the trailing 'i' letters are mostly
    // callback numbers: "siii" on an advert is the placement followed by the start, finish and
    // click callbacks.
    static const std::map<std::string_view, Method> methods = {
        {"setCallback", {"p", [](D& sdk, Args a) { sdk.AdoptProxy(std::get<ProxyArg>(a[0])); return Result{}; }}},
        {"init", {"i", &D::Init}},
        {"getConfig", {"s", &D::GetConfig}},
        {"getChannelName", {"", [](D& sdk, Args) { return Result{sdk.behaviour_.channel, false}; }}},
        {"exit", {"", &D::Exit}},
        {"review", {"", logged("review")}},
        {"openWifiSetting", {"", logged("openWifiSetting")}},
        {"cleanNotification", {"", logged("cleanNotification")}},
        {"initLeaderboard", {"", logged("initLeaderboard")}},
        {"showLeaderboard", {"s", logged("showLeaderboard")}},
        {"reportLeaderboard", {"ss", &D::ReportLeaderboard}},
        {"reportEvent", {"ss", logged("reportEvent")}},
        {"vibrator", {"ii", logged("vibrator")}},
        {"localNotification", {"sslb", logged("localNotification")}},
        {"updateAdsConfig", {"s", &D::UpdateAdsConfig}},
        {"isVideoAdsReady", {"s", [](D& sdk, Args a) { return sdk.IsAdReady(a, AdKind::Video); }}},
        {"isInterAdsReady", {"s", [](D& sdk, Args a) { return sdk.IsAdReady(a, AdKind::Inter); }}},
        {"showVideoAds", {"siii", [](D& sdk, Args a) { return sdk.ShowAd(a, AdKind::Video); }}},
        {"showInterAds", {"siii", [](D& sdk, Args a) { return sdk.ShowAd(a, AdKind::Inter); }}},
        {"showBannerAds", {"siii", &D::ShowBanner}},
        {"hideBannerAds", {"", &D::HideBanner}},
        {"showNativeAds", {"ssiii", [](D& sdk, Args a) { return sdk.ShowPanel(a, PanelKind::Native); }}},
        {"showFloatAds", {"ssiii", [](D& sdk, Args a) { return sdk.ShowPanel(a, PanelKind::Float); }}},
        {"showBoxAds", {"ssiii", [](D& sdk, Args a) { return sdk.ShowPanel(a, PanelKind::Box); }}},
        {"hideNativeAds", {"", [](D& sdk, Args a) { return sdk.HidePanel(a, PanelKind::Native); }}},
        {"hideFloatAds", {"", [](D& sdk, Args a) { return sdk.HidePanel(a, PanelKind::Float); }}},
        {"hideBoxAds", {"", [](D& sdk, Args a) { return sdk.HidePanel(a, PanelKind::Box); }}},
        {"signIn", {"si", &D::SignIn}},
        {"signOut", {"i", &D::SignOut}},
        {"getCloudFileMetadata", {"si", &D::CloudMetadata}},
        {"uploadCloudFile", {"sssi", &D::CloudUpload}},
        {"getCloudFileUrl", {"si", &D::CloudUrl}},
        {"deleteCloudFile", {"si", &D::CloudDelete}},
        {"purchases", {"si", &D::Purchase}},
        {"consumable", {"si", &D::Consume}},
        {"queryPurchases", {"si", &D::QueryPurchases}},
        {"updatePrice", {"s", &D::UpdatePrice}},
        {"runFunction", {"ssi", [](D& sdk, Args a) {
             // The game defines no generic functions: a clear "no" rather than silence.
             sdk.Record("runFunction", *Obj({{"name", V(S(a, 0))}}));
             sdk.Answer(I(a, 2), "", sdk.behaviour_.callDelay);
             return Result{};
         }}},
    };
    return methods;
}

Result DesktopSdk::Call(std::string_view method, std::span<const Arg> args, Returns) {
    const auto& methods = Methods();
    const auto it = methods.find(method);
    if (it == methods.end()) {
        Util::LogError("[DesktopSdk] unknown method " + std::string(method));
        return {};
    }
    const std::string_view want = it->second.signature;
    // A string and three int32 values give "siii". Since whole texts are compared, a missing or an
    // extra argument is refused just like a wrong type, and the handler does not run.
    std::string got;
    for (const Arg& a : args) got += Letter(a);
    if (got != want) {
        Util::LogError("[DesktopSdk] " + std::string(method) + ": arguments (" + got + ") where (" + std::string(want) +
                       ") are expected; call ignored");
        return {};
    }
    return it->second.run(*this, args);
}

// --- plumbing ---------------------------------------------------------------

void DesktopSdk::After(double seconds, std::function<void()> fn) {
    // Drops handles of timers that have already fired. WatchConfig alone adds one every second, so
    // the list would otherwise grow for as long as the program runs.
    std::erase_if(timers_, [this](TimerHandle t) { return !app_.GetScheduler().IsPending(t); });
    timers_.push_back(app_.GetScheduler().After(seconds, std::move(fn), TimeKind::Unscaled));
}

void DesktopSdk::Answer(int32_t cb, std::string content, double delay) {
    // A negative number means that nobody waits for this answer.
    if (cb < 0) return;
    if (delay <= 0) {
        PostCallback(cb, std::move(content));
        return;
    }
    // The lambda is mutable so that the text can be moved out again when the timer fires.
    After(delay, [this, cb, content = std::move(content)]() mutable { PostCallback(cb, std::move(content)); });
}

void DesktopSdk::AnswerObject(int32_t cb, const Json::JObject& object, double delay) {
    Answer(cb, object.ToString(), delay);
}

void DesktopSdk::Event(std::string name, const Json::JObject& object, double delay) {
    // Turned into text now, so changes made to the object during the delay do not reach the event.
    std::string content = object.ToString();
    if (delay <= 0) {
        PostEvent(std::move(name), std::move(content));
        return;
    }
    After(delay, [this, name = std::move(name), content = std::move(content)]() mutable {
        PostEvent(std::move(name), std::move(content));
    });
}

void DesktopSdk::Record(std::string_view call, const Json::JObject& fields) const { log_.Append(Now(), call, fields); }

int64_t DesktopSdk::Now() const { return Util::DeviceClock::NowUnixSeconds(); }

Result DesktopSdk::Logged(std::string_view method, Args a) {
    Json::JObjectPtr fields = Json::JObject::New();
    if (method == "reportEvent") {
        // Analytics: the event and its parameters; user properties are events of their own name.
        fields->Set("event", S(a, 0));
        Json::JObjectPtr params = ObjectArg(method, S(a, 1));
        // Parameters that do not parse are kept as raw text, so the log still shows what was sent.
        fields->Set("params", params ? Json::JTokenPtr(params) : V(S(a, 1)));
        Record(S(a, 0) == "UserProperty" ? "userProperty" : "event", *fields);
        return {};
    }
    // Methods without a branch of their own fall through to Record with no fields.
    if (method == "vibrator") {
        fields->Set("duration", I(a, 0));
        fields->Set("amplitude", I(a, 1));
    } else if (method == "localNotification") {
        fields->Set("title", S(a, 0));
        fields->Set("message", S(a, 1));
        fields->Set("at", std::get<int64_t>(a[2]));
        fields->Set("repeatDaily", std::get<bool>(a[3]));
    } else if (method == "showLeaderboard") {
        fields->Set("board", S(a, 0));
        // Without a stored board the "scores" field is left out.
        if (Json::JObjectPtr board = board_.Board(S(a, 0))) fields->Set("scores", board);
    }
    Record(method, *fields);
    return {};
}

Result DesktopSdk::Exit(Args a) {
    // The back key closes what the SDK shows first, as it does on a phone:
    // a dialog is cancelled, an advert closed (a video without its reward).
    std::string closed;
    // One call closes one thing, with dialogs taken before an advert. Pressing "no" runs the same
    // onAnswer as a player's refusal, so the game still gets its reply.
    if (overlay_->StoreShowing()) {
        overlay_->PressStore(false);
        closed = "store";
    } else if (overlay_->AccountShowing()) {
        overlay_->PressAccount(false);
        closed = "account";
    } else if (overlay_->AdShowing()) {
        overlay_->PressAdClose();  // an interstitial stays until it can be closed
        closed = "advert";
    }
    // Only with nothing on show does the call count as a real exit. An interstitial that refuses
    // to close still uses up the call, and it is logged as "advert".
    if (closed.empty()) return Logged("exit", a);
    Record("exit", *Obj({{"closed", V(closed)}}));
    return {};
}

// --- configuration ------------------------------------------------------------

Json::JObjectPtr DesktopSdk::ReadConfigFile(bool logErrors) {
    const fs::path file = fs::path(behaviour_.configFile).is_absolute() ? fs::path(behaviour_.configFile)
                                                                        : dataDir_ / behaviour_.configFile;
    std::error_code ec;
    // Taken before the read: if the file is saved in between, the stamp is the older one and
    // WatchConfig loads the file again. A broken file keeps its stamp too, so it is not parsed and
    // logged anew every second, just after the next save.
    configStamp_ = fs::last_write_time(file, ec);
    const Util::FileRead read = Util::ReadWholeFile(file);
    // No file is a normal state and gives an empty object; null is kept for a file that is there
    // but cannot be used.
    if (read.status == Util::FileRead::Status::Missing) return Json::JObject::New();
    if (read.status == Util::FileRead::Status::Ok) {
        try {
            if (Json::JObjectPtr o = Json::JObject::Parse(read.data)) return o;
        } catch (const std::exception& e) {
            if (logErrors) Util::LogError("[DesktopSdk] remote configuration " + file.string() + ": " + e.what());
            return nullptr;
        }
    }
    if (logErrors) Util::LogError("[DesktopSdk] remote configuration " + file.string() + " is not readable");
    return nullptr;
}

Json::JObjectPtr DesktopSdk::CurrentConfig() const {
    // Starts from a copy so that merging leaves the behaviour's own values alone. The file's
    // values go in next and those pushed by timed updates last.
    Json::JObjectPtr config = behaviour_.configValues ? behaviour_.configValues->CopyObject() : Json::JObject::New();
    if (fileConfig_) config->Merge(*fileConfig_);
    if (pushedConfig_) config->Merge(*pushedConfig_);
    return config;
}

Result DesktopSdk::Init(Args a) {
    const int32_t cb = I(a, 0);
    // Read afresh at each init. A file that cannot be used counts as empty here, because at the
    // first init there may be no earlier state to keep.
    fileConfig_ = ReadConfigFile(true);
    if (!fileConfig_) fileConfig_ = Json::JObject::New();
    Json::JObjectPtr answer = Json::JObject::New();
    answer->Set("Config", CurrentConfig());
    Record("init", *Obj({{"config", answer->At("Config")}}));
    AnswerObject(cb, *answer, behaviour_.initDelay);
    if (initAnswered_) return {};  // a second init answers, but schedules nothing twice
    initAnswered_ = true;
    for (const ConfigUpdate& update : behaviour_.configUpdates) {
        // Counted from the answer, not from the call: with an initDelay of 0.5 and an update after
        // 2, it fires at 2.5 seconds. The values are merged into pushedConfig_ before the event
        // goes out, so a getConfig made in response already sees them.
        After(behaviour_.initDelay + update.after, [this, values = update.values] {
            if (!pushedConfig_) pushedConfig_ = Json::JObject::New();
            pushedConfig_->Merge(*values);
            Record("configUpdate", *Obj({{"values", values}}));
            Event("Config.Update", *values);
        });
    }
    if (behaviour_.watchConfig) After(behaviour_.initDelay + kConfigPollSeconds, [this] { WatchConfig(); });
    // A splashDelay of 0 becomes 0.25 and one of 3 stays 3, both on top of initDelay.
    if (behaviour_.splash)
        After(behaviour_.initDelay + std::max(behaviour_.splashDelay, kSplashAfterInit), [this] { ShowSplash(); });
    return {};
}

void DesktopSdk::WatchConfig() {
    const fs::path file = fs::path(behaviour_.configFile).is_absolute() ? fs::path(behaviour_.configFile)
                                                                        : dataDir_ / behaviour_.configFile;
    std::error_code ec;
    const fs::file_time_type stamp = fs::last_write_time(file, ec);
    // An error, such as a file missing while an editor replaces it, changes nothing; the check
    // simply runs again a second later.
    if (!ec && stamp != configStamp_) ReloadConfig();
    // Each run plans the next, whatever came of this one, so the watch goes on until the
    // destructor cancels the timer.
    After(kConfigPollSeconds, [this] { WatchConfig(); });
}

// Returns true only when an update was sent to the game.
bool DesktopSdk::ReloadConfig() {
    Json::JObjectPtr fresh = ReadConfigFile(true);
    if (!fresh) return false;  // a half-saved or broken file keeps what was in effect
    Json::JObjectPtr changed = Json::JObject::New();
    // Compares with the previous content of the file, not with the merged configuration. Going
    // from {"a":1,"b":2} to {"a":1,"b":3} sends just {"b":3}. A key taken out of the file drops
    // out of later getConfig answers but is not part of the event.
    for (const auto& entry : fresh->Entries()) {
        const Json::JToken* before = fileConfig_ ? fileConfig_->Find(entry.node->Name()) : nullptr;
        if (!before || !before->Equals(*entry.node)) changed->Set(entry.node->Name(), entry.node->Copy());
    }
    fileConfig_ = fresh;
    if (changed->Count() == 0) return false;
    Record("configUpdate", *Obj({{"values", changed}}));
    Event("Config.Update", *changed);
    return true;
}

Result DesktopSdk::GetConfig(Args a) {
    const std::string& key = S(a, 0);
    // Facts of the advert layer itself, not remote settings.
    if (key == "IsShowBannerAd") return {overlay_->BannerShowing() ? "1" : "0", false};
    const Json::JObjectPtr config = CurrentConfig();
    if (const Json::JToken* v = config->Find(key)) return {ValueText(*v), false};
    auto units = [](float v) {
        char text[32];
        // %g drops needless zeros: 50 gives "50" and 62.5 gives "62.5".
        std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
        return std::string(text);
    };
    if (key == "BannerAdHeight") return {units(behaviour_.bannerHeight), false};
    if (key == "FloatAdHeight") return {units(behaviour_.floatHeight), false};
    return {};
}

// --- adverts --------------------------------------------------------------------

Result DesktopSdk::UpdateAdsConfig(Args a) {
    const Json::JObjectPtr info = ObjectArg("updateAdsConfig", S(a, 0));
    if (!info) return {};
    Record("updateAdsConfig", *info);
    // A missing entry or one that is not a bool leaves the earlier setting as it was.
    if (const Json::JToken* removed = info->Find("IsRemoveAds"); removed && removed->IsBool()) {
        adsRemoved_ = removed->AsBool();
        // Goes through the normal handler, so the game also gets the banner's finish answer and
        // its event. HideBanner ignores its arguments, so an empty list will do.
        if (adsRemoved_ && overlay_->BannerShowing()) HideBanner({});
    }
    return {};
}

Result DesktopSdk::IsAdReady(Args, AdKind kind) {
    // One advert at a time: while any is up, neither kind is ready.
    if (overlay_->AdShowing()) return {{}, false};
    // Removing adverts stops interstitials but not videos, which give the player a reward.
    const bool ready = kind == AdKind::Video ? behaviour_.videoReady : behaviour_.interReady && !adsRemoved_;
    return {{}, ready};
}

Result DesktopSdk::ShowAd(Args a, AdKind kind) {
    const std::string placement = S(a, 0);
    const int32_t start = I(a, 1), finish = I(a, 2), click = I(a, 3);
    const Json::JObjectPtr payload =
        Obj({{"Status", V(true)}, {"Type", V(kAdTypeNames[static_cast<int>(kind)])}, {"Placement", V(placement)}});
    // Checked again here because the game may call show without asking first, or the state may
    // have changed since it asked.
    if (!IsAdReady(a, kind).flag) {
        Record("adNotReady", *payload);
        Answer(start, "", behaviour_.callDelay);  // no payload: the game reports "not shown"
        return {};
    }
    AdRequest r;
    r.kind = kind;
    r.placement = placement;
    r.seconds = kind == AdKind::Video ? behaviour_.videoSeconds : behaviour_.interSeconds;
    // For a video of 30 seconds the click comes at 0.5 and the close at 30.5, after the reward; an
    // interstitial of 5 closes at 5. An advert of 0.6 seconds is clicked at 0.3, so the click
    // stays within its running time.
    if (Auto()) {
        if (behaviour_.adClick) r.clickAt = std::min(0.5, r.seconds / 2);
        const bool abort = kind == AdKind::Video && behaviour_.video == VideoAnswer::Abort;
        // An abort always comes before the reward: at abortAfter, or halfway for a longer abortAfter.
        if (abort)
            r.closeAt = behaviour_.abortAfter < r.seconds ? behaviour_.abortAfter : r.seconds / 2;
        else
            r.closeAt = kind == AdKind::Video ? r.seconds + kCloseAfterReward : r.seconds;
    }
    // Held through a shared pointer so that copies of the callback share one flag. Every click is
    // logged, but just the first is answered.
    auto clicked = std::make_shared<bool>(false);
    r.onClick = [this, click, clicked, payload] {
        Record("adClick", *payload);
        if (*clicked) return;  // one click answer per advert
        *clicked = true;
        AnswerObject(click, *payload, 0);
    };
    r.onClose = [this, finish, payload](bool rewarded) {
        // A copy, because the click callback and the events use the same payload. In the finish
        // answer Status tells whether the reward was earned, while "Ad.End" keeps Status true in
        // either case.
        Json::JObjectPtr done = payload->CopyObject();
        done->Set("Status", rewarded);
        Record("adClose", *done);
        AnswerObject(finish, *done, 0);
        Event("Ad.End", *payload);
    };
    overlay_->ShowAd(std::move(r));
    Record("adShow", *payload);
    Event("Ad.Start", *payload);
    AnswerObject(start, *payload, 0);
    return {};
}

void DesktopSdk::ShowSplash() {
    // A splash that finds another advert showing is skipped, not put off.
    if (overlay_->AdShowing() || adsRemoved_) return;
    const Json::JObjectPtr payload = Obj({{"Status", V(true)}, {"Type", V("Splash")}, {"Placement", V("Splash")}});
    AdRequest r;
    r.kind = AdKind::Splash;
    r.placement = "Splash";
    r.seconds = behaviour_.splashSeconds;
    // The game did not ask for the splash, so there are no callback numbers; it learns of it
    // through events alone.
    r.onClick = [this, payload] { Record("adClick", *payload); };
    r.onClose = [this, payload](bool) {
        Record("adClose", *payload);
        Event("Ad.End", *payload);
    };
    overlay_->ShowAd(std::move(r));
    Record("adShow", *payload);
    Event("Ad.Start", *payload);
    Event("Ad.Splash", *payload);
}

Result DesktopSdk::ShowBanner(Args a) {
    const std::string placement = S(a, 0);
    const int32_t start = I(a, 1), finish = I(a, 2), click = I(a, 3);
    const Json::JObjectPtr payload = Obj({{"Status", V(true)}, {"Type", V("Banner")}, {"Placement", V(placement)}});
    if (adsRemoved_ || !behaviour_.bannerFill) {
        Record("adNotReady", *payload);
        Answer(start, "", behaviour_.callDelay);
        return {};
    }
    if (bannerFinish_ >= 0) AnswerObject(bannerFinish_, *payload, 0);  // the old banner is replaced
    // Remembers whom to tell when this banner goes, be it through HideBanner or a newer banner. A
    // value of -1 means nobody is waiting.
    bannerFinish_ = finish;
    auto clicked = std::make_shared<bool>(false);
    overlay_->ShowBanner(behaviour_.bannerHeight, [this, click, clicked, payload] {
        Record("adClick", *payload);
        if (!*clicked) AnswerObject(click, *payload, 0);
        *clicked = true;
    });
    Record("adShow", *payload);
    AnswerObject(start, *payload, 0);
    Event("Ad.Banner", *Obj({{"Show", V(true)}, {"Height", V(static_cast<double>(behaviour_.bannerHeight))}}));
    return {};
}

Result DesktopSdk::HideBanner(Args) {
    // Read before hiding, so that "Ad.Banner" is sent only when a banner really went away.
    const bool was = overlay_->BannerShowing();
    overlay_->HideBanner();
    Record("hideBannerAds", *Json::JObject::New());
    if (bannerFinish_ >= 0) AnswerObject(bannerFinish_, *Obj({{"Status", V(true)}, {"Type", V("Banner")}}), 0);
    // Cleared after the answer, so hiding twice does not answer the same callback twice.
    bannerFinish_ = -1;
    if (was) Event("Ad.Banner", *Obj({{"Show", V(false)}, {"Height", V(0.0)}}));
    return {};
}

Result DesktopSdk::ShowPanel(Args a, PanelKind kind) {
    const std::string placement = S(a, 0);
    // The second argument is the rectangle text, so the callback numbers start at index 2 here,
    // not at 1 as for the banner.
    const int32_t start = I(a, 2), finish = I(a, 3), click = I(a, 4);
    const int k = static_cast<int>(kind);
    const Json::JObjectPtr payload = Obj({{"Status", V(true)}, {"Type", V(kPanelNames[k])}, {"Placement", V(placement)}});
    const std::optional<Rect> rect = CornerRect(S(a, 1), overlay_->CanvasSize());
    // A bad rectangle is an error and is logged; removed adverts are a normal refusal. In both
    // cases the game gets the empty answer that means "not shown".
    if (!rect || adsRemoved_) {
        if (!rect) Util::LogError("[DesktopSdk] show" + std::string(kPanelNames[k]) + "Ads: bad rectangle '" + S(a, 1) + "'");
        Answer(start, "", behaviour_.callDelay);
        return {};
    }
    // Each kind has its own slot, so panels of different kinds can be up together, and a new one
    // ends just the earlier one of its kind.
    if (panelFinish_[k] >= 0) AnswerObject(panelFinish_[k], *payload, 0);
    panelFinish_[k] = finish;
    auto clicked = std::make_shared<bool>(false);
    overlay_->ShowPanel(kind, *rect, [this, click, clicked, payload] {
        Record("adClick", *payload);
        if (!*clicked) AnswerObject(click, *payload, 0);
        *clicked = true;
    });
    Record("adShow", *payload);
    AnswerObject(start, *payload, 0);
    return {};
}

Result DesktopSdk::HidePanel(Args, PanelKind kind) {
    const int k = static_cast<int>(kind);
    overlay_->HidePanel(kind);
    Record(std::string("hide") + kPanelNames[k] + "Ads", *Json::JObject::New());
    if (panelFinish_[k] >= 0) AnswerObject(panelFinish_[k], *Obj({{"Status", V(true)}, {"Type", V(kPanelNames[k])}}), 0);
    panelFinish_[k] = -1;
    return {};
}

// --- accounts -------------------------------------------------------------------

Json::JObjectPtr DesktopSdk::Account() {
    const fs::path file = dataDir_ / "sdk-account.json";
    Json::JObjectPtr account = ReadJsonFile(file);
    // The identity is made up once and written to disk, so later runs find the same player.
    if (account->At("UserID")->OptString().empty()) {
        // A plain name: it becomes a folder name and a cloud-file prefix on the game's side.
        std::random_device rd;
        char id[16];
        // "player" and eight hex digits make 14 characters, which with the terminator fit into the
        // 16.
        std::snprintf(id, sizeof id, "player%08x", static_cast<unsigned>(rd()));
        account->Set("UserID", std::string(id));
        // The .invalid domain is reserved and belongs to nobody, so no mail can reach a real
        // person.
        account->Set("Email", std::string(id) + "@desktop.invalid");
        std::string name = "Player ";
        // Takes the first four hex digits in capitals: "player3fa90c12" becomes "Player 3FA9".
        for (int i = 6; i < 10; ++i) name += static_cast<char>(std::toupper(static_cast<unsigned char>(id[i])));
        account->Set("Name", name);
        WriteJsonFile(file, *account);
    }
    // Applied after the file is written, so the configured name is used in this run without
    // replacing the stored one.
    if (!behaviour_.accountName.empty()) account->Set("Name", behaviour_.accountName);
    return account;
}

Result DesktopSdk::SignIn(Args a) {
    const std::string provider = S(a, 0);
    const int32_t cb = I(a, 1);
    const Json::JObjectPtr account = Account();
    AccountRequest r;
    r.provider = provider;
    r.name = account->At("Name")->OptString();
    r.email = account->At("Email")->OptString();
    r.onAnswer = [this, cb, provider, account](bool accepted) {
        // A refusal carries Status false and nothing about the account.
        Json::JObjectPtr answer = Obj({{"Status", V(accepted)}});
        if (accepted) {
            answer->Set("UserID", account->At("UserID")->OptString());
            answer->Set("Email", account->At("Email")->OptString());
            answer->Set("Name", account->At("Name")->OptString());
        }
        Record("signIn", *Obj({{"provider", V(provider)}, {"accepted", V(accepted)}}));
        AnswerObject(cb, *answer, 0);
    };
    OpenAccount(std::move(r), cb, behaviour_.signIn);
    return {};
}

Result DesktopSdk::SignOut(Args a) {
    const int32_t cb = I(a, 0);
    // Read for display in the dialog. Signing out does not touch the account file, so the next
    // sign-in brings back the same UserID.
    const Json::JObjectPtr account = Account();
    AccountRequest r;
    r.signOut = true;
    r.name = account->At("Name")->OptString();
    r.email = account->At("Email")->OptString();
    r.onAnswer = [this, cb](bool accepted) {
        Record("signOut", *Obj({{"accepted", V(accepted)}}));
        AnswerObject(cb, *Obj({{"Status", V(accepted)}}), 0);
    };
    OpenAccount(std::move(r), cb, behaviour_.signOut);
    return {};
}

void DesktopSdk::OpenAccount(AccountRequest request, int32_t cb, DialogAnswer answer) {
    // When the overlay refuses the request, its onAnswer will not do the job, so the reply is sent
    // from here; otherwise the game would wait without end.
    if (!overlay_->ShowAccount(std::move(request))) {
        AnswerObject(cb, *Obj({{"Status", V(false)}}), behaviour_.callDelay);  // a dialog is already up
        return;
    }
    if (Auto()) {
        // The timed press goes through the overlay like a player's, so both ways end in the same
        // onAnswer.
        const bool accept = answer == DialogAnswer::Accept;
        After(behaviour_.accountDelay, [this, accept] { overlay_->PressAccount(accept); });
    }
}

// --- cloud files ------------------------------------------------------------------

Result DesktopSdk::CloudMetadata(Args a) {
    const Json::JObjectPtr meta = cloud_.Metadata(S(a, 0));
    Record("getCloudFileMetadata", *Obj({{"name", V(S(a, 0))}, {"found", V(meta != nullptr)}}));
    // An unknown file is answered with an empty text, not with an object.
    Answer(I(a, 1), meta ? meta->ToString() : "", behaviour_.cloudDelay);
    return {};
}

Result DesktopSdk::CloudUpload(Args a) {
    const std::string& name = S(a, 0);
    // Metadata that is not an object is dropped, the file still goes up.
    const Json::JObjectPtr meta = ObjectArg("uploadCloudFile", S(a, 2));
    // Upload returns the reason for a failure, and an empty text means success.
    const std::string error = cloud_.Upload(name, S(a, 1), meta.get(), Now());
    if (!error.empty()) Util::LogError("[DesktopSdk] uploadCloudFile " + name + ": " + error);
    Record("uploadCloudFile", *Obj({{"name", V(name)}, {"ok", V(error.empty())}}));
    AnswerObject(I(a, 3), *Obj({{"Status", V(error.empty())}}), behaviour_.cloudDelay);
    return {};
}

Result DesktopSdk::CloudUrl(Args a) {
    const std::string& name = S(a, 0);
    std::string url;
    if (cloud_.Exists(name)) {
        // The server starts with the first URL asked for an existing file and is then kept. If it
        // cannot start it is dropped again, so the next call makes a new attempt, and this one
        // answers with an empty Url.
        if (!server_) {
            server_ = std::make_unique<CloudServer>(cloud_);
            if (!server_->Start()) server_.reset();
        }
        if (server_) url = server_->UrlFor(*CloudFolder::StoredName(name));
    }
    Record("getCloudFileUrl", *Obj({{"name", V(name)}, {"found", V(!url.empty())}}));
    AnswerObject(I(a, 1), *Obj({{"Url", V(url)}}), behaviour_.cloudDelay);
    return {};
}

Result DesktopSdk::CloudDelete(Args a) {
    const bool ok = cloud_.Delete(S(a, 0));
    Record("deleteCloudFile", *Obj({{"name", V(S(a, 0))}, {"ok", V(ok)}}));
    AnswerObject(I(a, 1), *Obj({{"Status", V(ok)}}), behaviour_.cloudDelay);
    return {};
}

// --- purchases --------------------------------------------------------------------

Result DesktopSdk::Purchase(Args a) {
    const int32_t cb = I(a, 1);
    const Json::JObjectPtr product = ObjectArg("purchases", S(a, 0));
    // A text that is no object and an object without a store id both end as an empty id, so one
    // check covers the two.
    const std::string storeId = product ? product->At("storeID")->OptString() : "";
    if (storeId.empty()) {
        Util::LogError("[DesktopSdk] purchases: no product store id");
        Answer(cb, "", behaviour_.callDelay);
        return {};
    }
    const int type = product->At("type")->OptInt(0);
    StoreRequest r;
    r.name = product->At("name")->OptString(std::string_view(storeId));
    r.description = product->At("desc")->OptString();
    // A price set in the behaviour is shown as written. Otherwise usPrice is formatted, so 1.99
    // gives "$1.99" and a missing value "$0.00".
    if (const auto it = behaviour_.prices.find(storeId); it != behaviour_.prices.end()) {
        r.price = it->second;
    } else {
        char price[32];
        std::snprintf(price, sizeof price, "$%.2f", product->At("usPrice")->OptDouble(0));
        r.price = price;
    }
    // Copies the few values it needs, as the player may answer long after this call has returned.
    r.onAnswer = [this, cb, storeId, type, id = product->At("id")->OptInt(0)](bool bought) {
        if (!bought) {
            Record("purchase", *Obj({{"storeID", V(storeId)}, {"bought", V(false)}}));
            Answer(cb, "", 0);  // a cancel is an answer without an object
            return;
        }
        // The order is in the ledger before the answer goes out, so a queryPurchases made in
        // response can find it.
        const PurchaseLedger::Order& order = ledger_.Record(storeId, type, Now());
        Record("purchase", *Obj({{"storeID", V(storeId)}, {"bought", V(true)}, {"orderId", V(order.orderId)}}));
        AnswerObject(cb,
                     *Obj({{"Status", V(true)}, {"OrderId", V(order.orderId)}, {"StoreID", V(storeId)}, {"Id", V(id)}}),
                     0);
    };
    if (!overlay_->ShowStore(std::move(r))) {
        Answer(cb, "", behaviour_.callDelay);  // one purchase at a time
        return {};
    }
    if (Auto()) {
        const bool buy = behaviour_.purchase == DialogAnswer::Accept;
        After(behaviour_.purchaseDelay, [this, buy] { overlay_->PressStore(buy); });
    }
    return {};
}

Result DesktopSdk::Consume(Args a) {
    const int32_t cb = I(a, 1);
    const Json::JObjectPtr product = ObjectArg("consumable", S(a, 0));
    const std::string storeId = product ? product->At("storeID")->OptString() : "";
    // Stays empty when there is no store id, when the behaviour forbids consuming or when the
    // ledger has nothing to consume. The game sees the same empty answer for all three, and the
    // log notes ok as false.
    std::optional<PurchaseLedger::Order> order;
    if (!storeId.empty() && behaviour_.consumeOk) order = ledger_.Consume(storeId);
    Record("consumable", *Obj({{"storeID", V(storeId)}, {"ok", V(order.has_value())}}));
    if (!order) {
        Answer(cb, "", behaviour_.callDelay);
        return {};
    }
    AnswerObject(cb, *Obj({{"Status", V(true)}, {"OrderId", V(order->orderId)}, {"StoreID", V(storeId)}}),
                 behaviour_.callDelay);
    return {};
}

Result DesktopSdk::QueryPurchases(Args a) {
    const int32_t cb = I(a, 1);
    const Json::JObjectPtr query = ObjectArg("queryPurchases", S(a, 0));
    if (!query) {
        Answer(cb, "", behaviour_.callDelay);
        return {};
    }
    Json::JArrayPtr result = Json::JArray::New();
    // A query without a type asks for type 0.
    for (const std::string& id : ledger_.Owned(query->At("type")->OptInt(0))) result->Add(id);
    Record("queryPurchases", *Obj({{"type", query->At("type")}, {"result", result}}));
    // The same array goes into the log entry and the answer; Obj copies what it is given, so
    // neither changes the other.
    AnswerObject(cb, *Obj({{"Result", result}}), behaviour_.callDelay);
    return {};
}

Result DesktopSdk::UpdatePrice(Args a) {
    const Json::JObjectPtr products = ObjectArg("updatePrice", S(a, 0));
    if (!products) return {};
    // The catalogue grows over the calls: products named earlier stay in it, and a repeated one
    // takes its newest type.
    for (const auto& entry : products->Entries()) catalogue_[std::string(entry.node->Name())] = entry.node->OptInt(0);
    // Prices of the whole catalogue known so far; products without one show the game's own price.
    Json::JObjectPtr prices = Json::JObject::New();
    for (const auto& [id, type] : catalogue_)
        if (const auto it = behaviour_.prices.find(id); it != behaviour_.prices.end()) prices->Set(id, it->second);
    Record("updatePrice", *Obj({{"products", products}, {"prices", prices}}));
    // This call has no callback number, so the prices travel as an event. It is sent even when no
    // product has a configured price.
    Event("IAP.Update", *prices, behaviour_.priceDelay);
    return {};
}

Result DesktopSdk::ReportLeaderboard(Args a) {
    const Leaderboard::Reported reported = board_.Report(S(a, 0), S(a, 1), Now());
    // Anything other than Saved is recorded with ok as false. The game gets no reply, since the
    // call carries no callback number.
    const bool ok = reported == Leaderboard::Reported::Saved;
    if (reported == Leaderboard::Reported::NotANumber)
        Util::LogError("[DesktopSdk] reportLeaderboard " + S(a, 0) + ": score '" + S(a, 1) + "' is not a whole number");
    if (reported == Leaderboard::Reported::NotWritten)  // the write's own line gave the reason
        Util::LogError("[DesktopSdk] reportLeaderboard " + S(a, 0) + ": score '" + S(a, 1) + "' not saved");
    Record("reportLeaderboard", *Obj({{"board", V(S(a, 0))}, {"score", V(S(a, 1))}, {"ok", V(ok)}}));
    return {};
}

}  // namespace Tovalen::Engine::Native::Desktop

namespace Tovalen::Engine::Native {

// Every App's default transport on desktop builds: no window to draw in, so
// every dialog answers by the behaviour, and without delays, so start-up is
// as prompt as without an SDK. The program installs its own, drawn in the
// game window (app/src/SdkSetup.cpp).
std::unique_ptr<Transport> CreateDesktopTransport(App& app) {
    Desktop::DesktopSdkDef def;
    Desktop::SdkBehaviour& b = def.behaviour;
    // With a delay of zero, Answer and Event post within the call itself. The automatic presses on
    // dialogs still go through After, so they stay with the scheduler even at zero.
    b.initDelay = b.callDelay = b.purchaseDelay = b.priceDelay = b.accountDelay = b.cloudDelay = 0;
    return std::make_unique<Desktop::DesktopSdk>(app, std::move(def));
}

}  // namespace Tovalen::Engine::Native
