/*
 * Turns notification records into due times in Unix milliseconds and hands them to the SDK through
 * the client. One-off messages are scheduled as soon as Send is called. The daily list is only
 * stored until the game is paused, when each entry is scheduled as repeating; resuming the game
 * and InitData both clear what is scheduled, so the list is scheduled afresh at the next pause.
 */
#include "Client/Modules/Notification/ModNotification.h"

#include <algorithm>

#include "Client/Client.h"
#include "Tovalen/Plugin/Util/DeviceClock.h"
#include "Tovalen/Plugin/Util/Utility.h"

namespace Tovalen::GameClient {

using Plugin::Util::DeviceClock;
using Plugin::Util::Utility;

int64_t ModNotification::DueMillis(NotificationTime& time) {
    int64_t seconds = 0;
    if (time.Time) {
        seconds = Utility::Stamp_TimeToStamp(*time.Time);
    } else if (time.AddSecond != 0) {
        seconds = DeviceClock::NowUnixSeconds() + time.AddSecond;
    } else {
        const Plugin::Util::DateTime now = DeviceClock::NowLocal();
        // Written back to the caller's record: a daily entry left at -1 and first scheduled at
        // 14:25 keeps Hour 14 for every later pause.
        if (time.Hour == -1) time.Hour = now.Hour();
        const int32_t minute = time.Minute == -1 ? 0 : time.Minute;
        const int32_t second = time.Second == -1 ? 0 : time.Second;
        // Counted from local midnight: Hour 20 and Minute 30 give 73800 seconds after it.
        seconds = Utility::Stamp_TimeToStamp(
            now.Date().AddSeconds(int64_t{time.Hour} * 3600 + int64_t{minute} * 60 + second));
    }
    return seconds * 1000;
}

void ModNotification::InitData(Callback onDone) {
    Clean();
    IModBase::InitData(std::move(onDone));
}

void ModNotification::OnApplicationPause(bool pauseState) {
    if (pauseState) {
        for (const auto& info : RepeatDayMessage) {
            if (info) Schedule(*info, true);
        }
    } else {
        Clean();
    }
}

void ModNotification::Send(NotificationInfo& info) { Schedule(info, false); }

void ModNotification::AddRepeat(const std::shared_ptr<NotificationInfo>& info) {
    if (!info || std::find(RepeatDayMessage.begin(), RepeatDayMessage.end(), info) != RepeatDayMessage.end()) {
        return;
    }
    RepeatDayMessage.push_back(info);
}

void ModNotification::Clean() {
    if (Client::Inst != nullptr && Client::Inst->Vask != nullptr) Client::Inst->Vask->CleanNotification();
}

void ModNotification::Schedule(NotificationInfo& info, bool repeatDay) {
    // Returns before DueMillis runs, so an Hour of -1 stays open.
    if (Client::Inst == nullptr || Client::Inst->Vask == nullptr) return;
    Client::Inst->Vask->LocalNotification(info.Title, info.Message, DueMillis(info.Time), repeatDay);
}

}  // namespace Tovalen::GameClient
