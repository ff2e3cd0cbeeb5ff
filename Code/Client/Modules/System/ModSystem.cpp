/*
 * Keeps the client's current time in whole seconds and runs the timers, the daily refresh and the
 * render interval from the frame update. PreLoad reads the time service's settings and offers the
 * clock to the rest of the program; InitInfo registers the module's own timers and asks for the
 * time. RefreshTimestamp sends one request at a time, whose answer passes through OnTimeAnswer and
 * ParseNetTime to FinishRefresh, with the device clock as the fallback. Between requests
 * AddTimestamp counts the seconds. A Timestamp of 0 means that no time is known.
 */
#include "Client/Modules/System/ModSystem.h"

#include <limits>
#include <algorithm>
#include <cctype>
#include <utility>

#include "Client/Client.h"
#include "Client/SavedValue.h"
#include "Client/Modules/System/FpsDisplay.h"
#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Engine/Core/App.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Plugin/Util/DateTime.h"
#include "Tovalen/Plugin/Util/DeviceClock.h"
#include "Tovalen/Plugin/Util/Utility.h"

namespace Tovalen::GameClient {

using Plugin::Json::JObject;
using Plugin::Json::JObjectPtr;
using Plugin::Util::DeviceClock;
using Plugin::Util::Utility;

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // Through unsigned char, because std::tolower is undefined for negative values, which a plain
    // char above 0x7F can be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// localhost, [::1] or a dotted IPv4 address 127.x.y.z: a name that merely
// starts with "127." is somebody else's host.
bool IsLoopbackHost(std::string_view host) {
    if (host == "localhost" || host == "[::1]") return true;
    int parts = 0;
    std::size_t start = 0;
    // The bound includes host.size() so that a trailing dot yields an empty last part and is
    // refused. After a normal last part, start is size + 1 and the loop ends.
    while (start <= host.size()) {
        const std::size_t dot = std::min(host.find('.', start), host.size());
        const std::string_view part = host.substr(start, dot - start);
        // The length and digit checks come before std::stoi, which would throw on an empty,
        // non-numeric or oversized part.
        if (part.empty() || part.size() > 3 ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            std::stoi(std::string(part)) > 255) {
            return false;
        }
        if (parts == 0 && part != "127") return false;
        ++parts;
        start = dot + 1;
    }
    return parts == 4;
}

// Encodes byte by byte, so an & inside a key becomes %26 and can't begin another query parameter.
// The unsigned char keeps c >> 4 within kHex's 16 digits.
std::string PercentEncode(std::string_view s) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

// The URL as a log line may show it: the access key's value hidden.
std::string Redacted(const std::string& url) {
    const std::size_t at = url.find("key=");
    if (at == std::string::npos) return url;
    const std::size_t end = url.find('&', at);
    // The 4 keeps "key=" itself; whatever follows the next & stays readable.
    return url.substr(0, at + 4) + "<hidden>" + (end == std::string::npos ? "" : url.substr(end));
}

// Removes the most recent registration equal to act.
void EraseLast(TimerChain& chain, const TimerAction& act) {
    for (auto a = chain.rbegin(); a != chain.rend(); ++a) {
        if (a->SameAs(act)) {
            // A reverse iterator's base() lies one element further on, so the step with std::next
            // is what makes the erase hit the match itself.
            chain.erase(std::next(a).base());
            return;
        }
    }
}

// Reads exactly n decimal digits.
bool Digits(std::string_view text, std::size_t& pos, int n, int32_t& out) {
    // pos moves only when all n digits were read, but out may hold a partial number after a
    // failure.
    if (pos + static_cast<std::size_t>(n) > text.size()) return false;
    out = 0;
    for (int i = 0; i < n; ++i) {
        const char c = text[pos + static_cast<std::size_t>(i)];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    pos += static_cast<std::size_t>(n);
    return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

TimeServiceSettings TimeServiceSettings::FromJson(const JObject& json) {
    TimeServiceSettings s;
    s.address = json.At("Address")->OptString("");
    s.key = json.At("Key")->OptString("");
    s.timeoutSeconds = json.At("TimeoutSeconds")->OptDouble(s.timeoutSeconds);
    // Written as a negated comparison so that NaN also falls back to 10 seconds, along with zero
    // and negative values.
    if (!(s.timeoutSeconds > 0)) s.timeoutSeconds = 10;
    return s;
}

// Works on two strings: base becomes the URL and keeps any port, while host is a lower-case copy
// cut down to the bare name for the checks. For host:8080/x the check sees "host" and the URL goes
// on from host:8080. A non-empty error means that url was not filled in.
TimeServiceSettings::Url TimeServiceSettings::BuildUrl() const {
    Url out;
    std::string base = address;
    while (!base.empty() && std::isspace(static_cast<unsigned char>(base.back()))) base.pop_back();
    base.erase(0, base.find_first_not_of(" \t"));
    if (base.empty()) {
        out.error = "no time service address is set";
        // Lets RefreshTimestamp log a missing address as normal and a refused one as an error.
        out.unset = true;
        return out;
    }
    std::size_t sep = base.find("://");
    if (sep == std::string::npos) {
        base = "https://" + base;
        // "https" has 5 letters, so the separator of the lengthened string starts at index 5.
        sep = 5;
    }
    const std::string scheme = Lower(std::string_view(base).substr(0, sep));
    const std::size_t hostStart = sep + 3;
    const std::size_t hostEnd = base.find_first_of("/?#", hostStart);
    // Without a path hostEnd is npos; the difference is then still larger than the rest of the
    // string, and substr stops at its end.
    std::string host = Lower(std::string_view(base).substr(hostStart, hostEnd - hostStart));
    // User information must go before the port is cut: localhost:80@other would otherwise shrink
    // to localhost and count as loopback.
    if (const std::size_t at = host.rfind('@'); at != std::string::npos) host.erase(0, at + 1);
    if (host.starts_with('[')) {
        // An IPv6 host has colons of its own, so it is cut after the bracket: [::1]:8080 gives
        // [::1]. Without a closing bracket, npos + 1 wraps to 0 and the host comes out empty,
        // which is refused below.
        host = host.substr(0, host.find(']') + 1);
    } else if (const std::size_t colon = host.find(':'); colon != std::string::npos) {
        host.erase(colon);
    }
    if (host.empty()) {
        out.error = "the time service address has no host";
        return out;
    }
    out.loopback = IsLoopbackHost(host);
    // Plain http is accepted for this machine only; any other scheme or host needs https.
    if (scheme != "https" && !(scheme == "http" && out.loopback)) {
        out.error = "the time service must be reached over https (" + scheme + "://" + host + " refused)";
        return out;
    }
    if (hostEnd != std::string::npos) base.erase(hostEnd);  // the service's own path follows
    out.url = base + "/json/?fields=" + std::to_string(ModSystem::kTimeFields);
    if (!key.empty()) out.url += "&key=" + PercentEncode(key);
    return out;
}

// Reads date, time and offset strictly from left to right and returns the instant in Unix seconds,
// or none at the first thing that doesn't fit. Seconds may be absent and then count as 0.
std::optional<int64_t> ModSystem::ParseNetTime(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    std::size_t p = 0;
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!Digits(text, p, 4, year) || !Expect(text, p, '-') || !Digits(text, p, 2, month) || !Expect(text, p, '-') ||
        !Digits(text, p, 2, day)) {
        return std::nullopt;
    }
    if (p >= text.size() || (text[p] != 'T' && text[p] != 't' && text[p] != ' ')) return std::nullopt;
    ++p;
    if (!Digits(text, p, 2, hour) || !Expect(text, p, ':') || !Digits(text, p, 2, minute)) return std::nullopt;
    if (p < text.size() && text[p] == ':') {
        ++p;
        if (!Digits(text, p, 2, second)) return std::nullopt;
        if (p < text.size() && text[p] == '.') {  // the fraction is dropped: whole seconds
            ++p;
            const std::size_t start = p;
            while (p < text.size() && text[p] >= '0' && text[p] <= '9') ++p;
            if (p == start) return std::nullopt;
        }
    }
    int64_t offset = 0;
    if (p < text.size() && (text[p] == 'Z' || text[p] == 'z')) {
        ++p;
    } else if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
        const int64_t sign = text[p] == '-' ? -1 : 1;
        ++p;
        int32_t oh = 0, om = 0;
        if (!Digits(text, p, 2, oh)) return std::nullopt;
        // The colon is optional and so are the minutes: +05:30, +0530 and +05 are all read.
        if (p < text.size() && text[p] == ':') ++p;
        if (p < text.size() && !Digits(text, p, 2, om)) return std::nullopt;
        if (oh > 14 || om > 59) return std::nullopt;
        // The sign covers hours and minutes together: -05:30 gives -19800.
        offset = sign * (oh * 3600 + om * 60);
    } else {
        return std::nullopt;  // a time without an offset names no instant
    }
    if (p != text.size()) return std::nullopt;
    // Digits checked the form only, so a month of 13 gets this far; a value that Make turns down
    // gives no time.
    const auto local = Plugin::Util::DateTime::Make(year, month, day, hour, minute, second);
    if (!local) return std::nullopt;
    // Subtracting turns local time into UTC: 08:00 at +02:00 loses 7200 seconds and is 06:00.
    return local->WallSeconds() - offset;
}

ModSystem::ModSystem() : IModBase("ModSystem") {}

// The pending request and the clock source both hold this module's address, so neither may outlive
// it. The display node is looked up by handle because the scene may have removed it already.
ModSystem::~ModSystem() {
    if (app_ && request_) app_->Http().Cancel(request_);
    if (scene_) {
        if (Engine::Node* node = scene_->Resolve(fpsNode_)) scene_->Destroy(*node);
    }
    if (clockInstalled_) DeviceClock::SetNetworkTimeSource({});
}

double ModSystem::RealTime() const { return app_ ? app_->GetTime().UnscaledTime() : 0; }

// Runs before InitInfo, whose first request needs app_ and the settings. If the settings can't be
// loaded, the error is logged and start-up goes on with timeService_ as it was.
void ModSystem::PreLoad(Callback onDone) {
    if (Client* client = Client::Inst) {
        app_ = &client->GetApp();
        const JObjectPtr settings = client->GetAssets().LoadJson(kTimeServicePath);
        if (settings) {
            timeService_ = TimeServiceSettings::FromJson(*settings);
        } else {
            Client::LogError("[ModSystem] " + std::string(kTimeServicePath) + " is missing or malformed");
        }
        if (Engine::Scene* scene = client->Host.scene) {
            scene_ = scene;
            FPS = &FpsDisplay::Create(*scene, client->Host.node, app_->GetTime());
            fpsNode_ = FPS->GetNode().Handle();
            FPS->GetNode().SetActive(client->Config->ShowFPS);
        }
    }
    // Everything that asks for the network time (Utility's Net_ stamps) gets
    // ours; before one is known, the device's.
    DeviceClock::SetNetworkTimeSource([this] { return Timestamp != 0 ? Timestamp : DeviceClock::NowUnixSeconds(); });
    clockInstalled_ = true;
    IModBase::PreLoad(std::move(onDone));
}

// Must follow ResetInfo when repeated: a second registration of AddTimestamp would make the clock
// gain two seconds at each tick.
void ModSystem::InitInfo(const JObjectPtr& info, Callback onDone) {
    const JObjectPtr saved = info ? info->At("ModSystem")->OptObject() : JObject::New();
    DailyGapTime = SavedValue::ReadLong(saved->At("DailyGapTime"), 0, 0, std::numeric_limits<int64_t>::max());
    AddUpdateTimer(1, TimerAction::Of(this, "AddTimestamp", [this] { AddTimestamp(); }));
    AddUpdateTimer(2, TimerAction::Of(this, "OnDailyRefresh", [this] { OnDailyRefresh(); }));
    RefreshTimestamp();
    IModBase::InitInfo(info, std::move(onDone));
}

void ModSystem::InitEnd() {
    // Announced during start-up to the modules that registered in InitInfo.
    OnDailyRefresh();
    IModBase::InitEnd();
}

// Drops the timers of other modules as well as this one's own, so each owner has to register
// again. Timestamp is kept.
void ModSystem::ResetInfo() {
    listTimer.clear();
    listUpdateTimer.clear();
    IModBase::ResetInfo();
}

JObjectPtr ModSystem::ToJson() {
    auto json = JObject::New();
    json->Set("DailyGapTime", DailyGapTime);
    return json;
}

void ModSystem::OnApplicationPause(bool pauseState) {
    // Seconds are counted from the frame update, which may have stood still during the pause, so
    // the time is asked for again.
    if (!pauseState) RefreshTimestamp();
}

bool ModSystem::CheckNetwork() {
    // Also true on the device clock's time, which FinishRefresh stores when the service gave none.
    if (Timestamp != 0) return true;
    if (ShowNetTip) {
        ShowNetTip();
    } else {
        Client::Log("[ModSystem] no network time yet: the network tip is due");
    }
    return false;
}

// DailyGapTime is the last second of the day already announced. The next midnight is one second
// later and passes; the same day's midnight is smaller and doesn't. A new save has 0 and passes at
// once.
bool ModSystem::IsDailyRefresh() const { return Utility::Stamp_Today_00_00_00() >= DailyGapTime; }

void ModSystem::OnDailyRefresh() {
    if (!IsDailyRefresh()) return;
    // Set before the event, so a listener that asks again sees the new day.
    DailyGapTime = Utility::Stamp_Today_23_59_59();
    Client::Log("[ModSystem] DailyRefresh, next after " + std::to_string(DailyGapTime));
    if (Client::Inst && Client::Inst->Event) Client::Inst->Event->SendEvent(EventEnum::DailyRefresh);
    // Saved at once so that a restart on the same day doesn't announce it again.
    SaveInfo(true);
}

// Relies on the one-second timer from InitInfo: each call stands for one second. While no time is
// known, each call tries a refresh instead.
void ModSystem::AddTimestamp() {
    if (Timestamp == 0) {
        RefreshTimestamp();
    } else {
        ++Timestamp;
    }
}

void ModSystem::RefreshTimestamp() {
    // One request at a time. Every way out has to clear the flag in the end, or no later refresh
    // would start.
    if (_inGetTime) return;
    _inGetTime = true;
    if (app_ && !app_->GetDevice().IsNetworkReachable()) {
        // Without a network the time becomes unknown and NetReached isn't sent; AddTimestamp tries
        // again at its next tick.
        Timestamp = 0;
        _inGetTime = false;
        return;
    }
    const TimeServiceSettings::Url url = timeService_.BuildUrl();
    if (!app_ || !url.error.empty()) {
        const std::string line =
            "[ModSystem] " + (url.error.empty() ? std::string("no app") : url.error) + "; using the device clock";
        // The shipped settings have no address until release, so the device
        // clock is then the normal source; an address that is refused is a
        // settings fault.
        if (app_ && url.unset) {
            Client::Log(line);
        } else {
            Client::LogError(line);
        }
        FinishRefresh(std::nullopt);
        return;
    }
    Client::Log("[ModSystem] GET " + Redacted(url.url));
    Engine::HttpRequest request;
    request.url = url.url;
    request.timeoutSeconds = timeService_.timeoutSeconds;
    request.noProxy = url.loopback;
    request.maxBodyBytes = 64u << 10;  // the answer is a small object
    // The handle is kept so that the destructor can cancel the request before the callback's this
    // is gone.
    request_ = app_->Http().Get(std::move(request), [this](const Engine::HttpResponse& r) { OnTimeAnswer(r); });
}

void ModSystem::OnTimeAnswer(const Engine::HttpResponse& response) {
    request_ = {};
    std::optional<int64_t> netTime;
    const JObjectPtr answer = response.ok ? JObject::OptParse(response.body, nullptr) : nullptr;
    if (answer) {
        // Taken on its own: the country is stored even if the time beside it is unusable.
        if (auto code = answer->At("countryCode")->GetString()) CountryCode = *code;
        if (auto text = answer->At("currentTime")->GetString()) netTime = ParseNetTime(*text);
    }
    if (!netTime) {
        // The status and error only: the body may echo the request.
        const std::string why = !response.ok ? (response.status != 0 ? "status " + std::to_string(response.status)
                                                                       : "no answer (" + response.error + ")")
                                : !answer    ? std::string("the answer is not a JSON object")
                                             : std::string("no usable currentTime");
        Client::LogWarning("[ModSystem] time service: " + why + "; using the device clock");
    }
    FinishRefresh(netTime);
}

// The order matters: Timestamp is set before NetReached so that listeners read the new time, and
// the flag is cleared after it so that a listener asking for a refresh doesn't start another one
// from inside the event.
void ModSystem::FinishRefresh(std::optional<int64_t> netTime) {
    Timestamp = netTime ? *netTime : DeviceClock::NowUnixSeconds();
    Client::Log("[ModSystem] Timestamp " + std::to_string(Timestamp) + (netTime ? " (network)" : " (device)"));
    if (Client::Inst && Client::Inst->Event) Client::Inst->Event->SendEvent(EventEnum::NetReached);
    _inGetTime = false;
}

void ModSystem::AddTimer(int64_t date, TimerAction act) { listTimer[date].push_back(std::move(act)); }

// Takes away one registration per call, so an action added twice needs two calls.
void ModSystem::RemoveTimer(int64_t date, const TimerAction& act) {
    auto it = listTimer.find(date);
    if (it == listTimer.end()) return;
    TimerChain& chain = it->second;
    EraseLast(chain, act);
    if (chain.empty()) listTimer.erase(it);
}

// The interval itself is the key: actions with the same interval share one last-run time, and
// removal needs exactly the same value.
void ModSystem::AddUpdateTimer(float time, TimerAction act) { listUpdateTimer[time].func.push_back(std::move(act)); }

void ModSystem::RemoveUpdateTimer(float time, const TimerAction& act) {
    auto it = listUpdateTimer.find(time);
    if (it == listUpdateTimer.end()) return;
    TimerChain& chain = it->second.func;
    EraseLast(chain, act);
    if (chain.empty()) listUpdateTimer.erase(it);
}

void ModSystem::OnUpdate() {
    const double now = RealTime();
    // Ends a temporary render interval: once fpsTimeInterval seconds of unscaled time have passed,
    // it goes back to 1. A held interval is left alone.
    if (app_ && !isHoldingRendering && app_->GetTime().RenderFrameInterval() != 1) {
        fpsTimer += app_->GetTime().UnscaledDeltaTime();
        if (fpsTimer >= fpsTimeInterval) ResetDemandRendering(1, defaultFpsTimeInterval);
    }
    if (now - lastUpdateTimer > checkTime) {
        lastUpdateTimer = now;
        CheckDateTimers();
        CheckUpdateTimers(now);
    }
}

void ModSystem::CheckDateTimers() {
    const int64_t now = Utility::Stamp_NowDateTime();
    // Taken out first: a callback may add timers (a past one fires next check).
    std::vector<TimerChain> due;
    // Takes the earliest date first and stops at the first one still to come. An action already
    // moved to due runs even if an earlier callback calls RemoveTimer for it.
    while (!listTimer.empty() && listTimer.begin()->first <= now) {
        due.push_back(std::move(listTimer.begin()->second));
        listTimer.erase(listTimer.begin());
    }
    for (const TimerChain& chain : due) {
        for (const TimerAction& act : chain) {
            if (act.fn) act.fn();
        }
    }
}

void ModSystem::CheckUpdateTimers(double now) {
    std::vector<float> intervals;
    // The keys are copied because callbacks may add or erase intervals while the loop runs; each
    // one is looked up again before use.
    for (const auto& [interval, timer] : listUpdateTimer) intervals.push_back(interval);
    for (float interval : intervals) {
        auto it = listUpdateTimer.find(interval);
        if (it == listUpdateTimer.end() || !(interval < now - it->second.lastUpdateTime)) continue;
        // Missed periods are not made up: an interval of 2 last run at 10 runs once at 15 and next
        // after 17.
        it->second.lastUpdateTime = now;
        const TimerChain chain = it->second.func;
        for (const TimerAction& act : chain) {
            // A callback may remove others of the chain (or itself): only
            // those still registered run.
            auto live = listUpdateTimer.find(interval);
            if (live == listUpdateTimer.end()) break;
            const TimerChain& current = live->second.func;
            if (std::none_of(current.begin(), current.end(), [&](const TimerAction& a) { return a.SameAs(act); })) {
                continue;
            }
            if (act.fn) act.fn();
        }
    }
    std::erase_if(listUpdateTimer, [](const auto& entry) { return entry.second.func.empty(); });
}

// Sets the interval for timeInterval seconds from now, ending a hold and restarting the count that
// OnUpdate checks.
void ModSystem::ResetDemandRendering(int renderInterval, float timeInterval) {
    if (app_) app_->GetTime().SetRenderFrameInterval(renderInterval);
    fpsTimeInterval = timeInterval;
    fpsTimer = 0;
    isHoldingRendering = false;
}

// Has no time limit: OnUpdate leaves the interval alone until ResetDemandRendering clears the
// flag.
void ModSystem::HoldDemandRendering(int renderInterval) {
    if (app_) app_->GetTime().SetRenderFrameInterval(renderInterval);
    isHoldingRendering = true;
}

}  // namespace Tovalen::GameClient
