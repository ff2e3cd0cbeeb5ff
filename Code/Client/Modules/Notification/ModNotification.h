#pragma once
// Local notifications through the SDK: one-off ones, and a list repeated
// every day that is scheduled while the game is in the background.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Client/IModBase.h"
#include "Tovalen/Plugin/Util/DateTime.h"

namespace Tovalen::GameClient {

struct NotificationTime {
    int32_t Hour = -1;  // -1: the current hour (and kept)
    int32_t Minute = -1;  // -1: 0
    int32_t Second = -1;  // -1: 0
    int32_t AddSecond = 0;  // not 0: that many seconds from now
    std::optional<Plugin::Util::DateTime> Time;  // local; wins over the rest
};

struct NotificationInfo {
    std::string Title;
    std::string Message;
    NotificationTime Time;
};

class ModNotification : public IModBase {
public:
    ModNotification() : IModBase("ModNotification") {}

    std::vector<std::shared_ptr<NotificationInfo>> RepeatDayMessage;

    // Clears what an earlier run left scheduled.
    void InitData(Callback onDone) override;
    // Background: the daily list is scheduled; foreground: all are cleared.
    void OnApplicationPause(bool pauseState) override;

    void Send(NotificationInfo& info);
    // Adds info unless that very object is already in the list.
    void AddRepeat(const std::shared_ptr<NotificationInfo>& info);
    void Clean();

    // The due time in Unix milliseconds (see NotificationTime).
    static int64_t DueMillis(NotificationTime& time);

private:
    void Schedule(NotificationInfo& info, bool repeatDay);
};

}  // namespace Tovalen::GameClient
