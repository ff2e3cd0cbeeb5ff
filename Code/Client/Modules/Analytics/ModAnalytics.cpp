/*
 * Turns key and value lists into JSON events for the SDK, and keeps the login history and a short
 * frame-rate record. LogEvent::Report and the user properties both end in ReportEvent, the one
 * place here that hands events to the SDK. InitInfo restores the history before it listens for the
 * daily refresh, which then advances the day count and sends the first-week events. OnUpdate fills
 * the samples that a pause change averages and reports.
 */
#include "Client/Modules/Analytics/ModAnalytics.h"

#include <limits>
#include <algorithm>
#include <cmath>

#include "Client/Client.h"
#include "Client/SavedValue.h"
#include "Tovalen/Plugin/Util/DeviceClock.h"
#include "Tovalen/Plugin/Util/Format.h"

namespace Tovalen::GameClient {

using Plugin::Json::JObject;
using Plugin::Json::JObjectPtr;
using Plugin::Json::JToken;
using Plugin::Util::DeviceClock;

namespace {

constexpr int64_t kDay = 24 * 60 * 60;
constexpr double kSampleSeconds = 0.1;
constexpr std::size_t kSamplesKept = 10;

// Text keys are used as they are; other types take their JSON token's text.
std::string KeyText(const LogValue& key) {
    if (const auto* text = std::get_if<std::string>(&key)) return *text;
    return std::visit([](const auto& v) { return JToken::Create(v)->ToString(); }, key);
}

}  // namespace

void LogEvent::Report(const LogParams& pairs) const {
    if (Client::Inst == nullptr || Client::Inst->Analytics == nullptr) {
        Client::LogError("[LogEvent] no analytics module: " + eventID + " dropped");
        return;
    }
    Client::Inst->Analytics->ReportEvent(eventID, Param(pairs));
}

JObjectPtr LogEvent::Param(const LogParams& pairs) {
    auto param = JObject::New();
    // Also keeps pairs[i + 1] below within the list. Report still sends the event, just without
    // parameters.
    if (pairs.size() % 2 != 0) {
        Client::LogError("参数必须成对！");
        return param;
    }
    for (std::size_t i = 0; i < pairs.size(); i += 2) {
        std::visit([&](const auto& v) { param->Set(KeyText(pairs[i]), JToken::Create(v)); }, pairs[i + 1]);
    }
    return param;
}

std::string ModAnalytics::Numbered(std::string_view pattern, int32_t n) { return Plugin::Util::Format(pattern, n); }

void ModAnalytics::InitData(Callback onDone) {
    // onDone goes only to the base class, so start-up does not wait for the tracking answer.
    if (Client::Inst->Vask != nullptr) Client::Inst->Vask->RequestTracking({});
    IModBase::InitData(std::move(onDone));
}

void ModAnalytics::InitInfo(const JObjectPtr& info, Callback onDone) {
    const JObjectPtr saved = info ? info->At(ToName())->OptObject() : JObject::New();
    const int64_t now = DeviceClock::NowUnixSeconds();
    RegisterTime = SavedValue::ReadLong(saved->At("RegisterTime"), now, 0, std::numeric_limits<int64_t>::max());
    FirstLoginTime = SavedValue::ReadLong(saved->At("FirstLoginTime"), now, 0, std::numeric_limits<int64_t>::max());
    LastLoginTime = now;
    LoginDays = SavedValue::ReadCount(saved->At("LoginDays"));
    // Counts this start; the saturating add stops at the type's limit instead of overflowing.
    LoginCount = SavedValue::SaturatingAdd(SavedValue::ReadCount(saved->At("LoginCount")), 1);
    SaveInfo(true);
    // Added after LoginDays is loaded, or a refresh could be counted and then overwritten by the
    // saved value.
    Client::Inst->Event->AddEvent(EventEnum::DailyRefresh, Listener::Member(this, &ModAnalytics::OnDailyRefresh));
    ReportUserProperty("register_time", RegisterTime);
    ReportUserProperty("first_login_time", FirstLoginTime);
    ReportUserProperty("last_login_time", LastLoginTime);
    ReportUserProperty("login_count", LoginCount);
    ReportUserProperty("login_days", LoginDays);
    IModBase::InitInfo(info, std::move(onDone));
}

// The keys must match those InitInfo reads. LastLoginTime is not read back: each InitInfo sets it
// to the current time.
JObjectPtr ModAnalytics::ToJson() {
    auto o = JObject::New();
    o->Set("RegisterTime", RegisterTime);
    o->Set("FirstLoginTime", FirstLoginTime);
    o->Set("LastLoginTime", LastLoginTime);
    o->Set("LoginDays", LoginDays);
    o->Set("LoginCount", LoginCount);
    return o;
}

void ModAnalytics::OnDailyRefresh(EventEnum, const EventArgs&) {
    // Raised first, because the comparison with day below needs today included.
    LoginDays = SavedValue::SaturatingAdd(LoginDays, 1);
    // Calendar days from the first start to the end of today, as local times.
    const auto endOfToday = DeviceClock::NowLocal().Date().AddSeconds(kDay - 1);
    // Registered Monday 10:00, refreshed Wednesday: 2 days 13:59:59 divides down to 2, so day is
    // 3. Ending at 23:59:59 keeps a registration at exactly midnight on day 0 until the next date.
    const int64_t d = (endOfToday - DeviceClock::ToLocal(RegisterTime)) / kDay;
    // Covers days 2 to 7; the registration day sends neither event.
    if (d >= 1 && d <= 6) {
        const auto day = static_cast<int32_t>(d + 1);
        ReportEvent(Numbered("login_day{0}", day), nullptr);
        // Every day since installing.
        if (day == LoginDays) ReportEvent(Numbered("login_{0}days", day), nullptr);
    }
    ReportUserProperty("login_days", LoginDays);
    SaveInfo(true);
}

void ModAnalytics::OnUpdate() {
    const Engine::Time& time = Client::Inst->GetApp().GetTime();
    const double now = time.RealtimeSinceStartup();
    // The first call only starts the clock, so the first sample has a full interval behind it.
    if (sampleStart_ < 0) {
        sampleStart_ = now;
        sampleFrames_ = 0;
        return;
    }
    ++sampleFrames_;
    const double elapsed = now - sampleStart_;
    if (elapsed < kSampleSeconds) return;
    // Divides by the time really elapsed, which may exceed 0.1 s: 6 frames in 0.12 s give 50.
    lastValue_ = static_cast<float>(static_cast<double>(sampleFrames_) / elapsed);
    samples_.push_back(lastValue_);
    if (samples_.size() > kSamplesKept) samples_.erase(samples_.begin());
    sampleStart_ = now;
    sampleFrames_ = 0;
}

float ModAnalytics::AverageFrameRate() const {
    // Before the first sample this is 0.
    if (samples_.empty()) return lastValue_;
    float sum = 0;
    // Fractions are dropped per sample, not from the result: 59.9 and 60.2 average to 59.5.
    for (float v : samples_) sum += std::trunc(v);
    return sum / static_cast<float>(samples_.size());
}

// The argument is ignored, so pausing and resuming both report.
void ModAnalytics::OnApplicationPause(bool) { ReportUserProperty("FPS", AverageFrameRate()); }

void ModAnalytics::ReportEvent(const std::string& id, const JObjectPtr& parameters) {
    // Unlike LogEvent::Report, drops the event without a log line.
    if (Client::Inst == nullptr || Client::Inst->Vask == nullptr) return;
    Client::Inst->Vask->ReportEvent(id, parameters ? parameters : JObject::New());
}

void ModAnalytics::ReportUserProperty(const std::string& key, const LogValue& value) {
    LogEvent::UserProperty.Report({key, value});
}

void ModAnalytics::ReportAdImpression(int32_t adType, int32_t count) {
    // Matches exact counts, so a caller that skips a number never sends its milestone.
    if (adType == AdTypeVideo && (count == 5 || count == 6)) {
        ReportEvent(Numbered("ad_reward_impression_{0}", count), nullptr);
    } else if (adType == AdTypeNative && (count == 1 || count == 5 || count == 10 || count == 20)) {
        ReportEvent(Numbered("ad_native_impression_{0}", count), nullptr);
    }
}

}  // namespace Tovalen::GameClient
