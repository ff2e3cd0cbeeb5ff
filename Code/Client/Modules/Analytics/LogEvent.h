/*
 * Gives callers named constants to report through, so each event name is spelled in one place.
 * Reporting on one builds a JSON object from the flat list and passes it, with the name, to the
 * analytics module found through Client::Inst. While that module does not exist, a report is
 * logged as an error and lost, not queued. The shared instances are const and hold nothing but
 * their name.
 */
#pragma once
// The game's analytics events: one instance per event name. Parameters are
// given as a flat list of alternating keys and values.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "Tovalen/Plugin/Json/Json.h"

namespace Tovalen::GameClient {

using LogValue = std::variant<bool, int32_t, int64_t, float, double, std::string>;
using LogParams = std::vector<LogValue>;

// An event name with a way to send it. One-off events can be built from any string; the shared
// ones are the static members.
class LogEvent {
public:
    // explicit keeps a plain string from turning into an event unnoticed.
    explicit LogEvent(std::string id) : eventID(std::move(id)) {}

    // Passed on unchanged, letter case included.
    std::string eventID;

    // Sends eventID with Param(pairs) through the analytics module.
    void Report(const LogParams& pairs = {}) const;
    // {key's text: value} in list order; an odd-length list logs an error
    // and gives an empty object.
    static Plugin::Json::JObjectPtr Param(const LogParams& pairs);

    // Only declared here, because the class is still incomplete inside its own body. A new event
    // needs this line and an inline definition below the class; without the second, using it fails
    // at link time.
    static const LogEvent UserProperty;
    static const LogEvent Game_Open;
    static const LogEvent Level_Start;
    static const LogEvent Level_Success;
    static const LogEvent Special_Start;
    static const LogEvent Special_Success;
    static const LogEvent Special_Skip;
    static const LogEvent Special_Quit;
    static const LogEvent Pet_Start;
    static const LogEvent Pet_Success;
    static const LogEvent Ad_View;
    static const LogEvent Ad_Show;
    static const LogEvent Ad_Finish;
    static const LogEvent Ad_Click;
    static const LogEvent IAP_Any_Click;
    static const LogEvent IAP_Any_Success;
    static const LogEvent IAP_Any_Failed;
    static const LogEvent IAP_Page_Close;
    static const LogEvent Activity_Start;
    static const LogEvent Activity_Finish;
    static const LogEvent Activity_End;
    static const LogEvent Feedback_Rate;
    static const LogEvent activity_common_show;
    static const LogEvent activity_common_click;
    static const LogEvent Task_Reward;
    static const LogEvent Task_Reset;
    static const LogEvent Achieve_Reward;
};

// inline lets many source files include this header and still share one object per event. The
// quoted text is what gets sent, so renaming the constant alone does not change the reported name.
inline const LogEvent LogEvent::UserProperty{"UserProperty"};
inline const LogEvent LogEvent::Game_Open{"Game_Open"};
inline const LogEvent LogEvent::Level_Start{"Level_Start"};
inline const LogEvent LogEvent::Level_Success{"Level_Success"};
inline const LogEvent LogEvent::Special_Start{"Special_Start"};
inline const LogEvent LogEvent::Special_Success{"Special_Success"};
inline const LogEvent LogEvent::Special_Skip{"Special_Skip"};
inline const LogEvent LogEvent::Special_Quit{"Special_Quit"};
inline const LogEvent LogEvent::Pet_Start{"Pet_Start"};
inline const LogEvent LogEvent::Pet_Success{"Pet_Success"};
inline const LogEvent LogEvent::Ad_View{"Ad_View"};
inline const LogEvent LogEvent::Ad_Show{"Ad_Show"};
inline const LogEvent LogEvent::Ad_Finish{"Ad_Finish"};
inline const LogEvent LogEvent::Ad_Click{"Ad_Click"};
inline const LogEvent LogEvent::IAP_Any_Click{"IAP_Any_Click"};
inline const LogEvent LogEvent::IAP_Any_Success{"IAP_Any_Success"};
inline const LogEvent LogEvent::IAP_Any_Failed{"IAP_Any_Failed"};
inline const LogEvent LogEvent::IAP_Page_Close{"IAP_Page_Close"};
inline const LogEvent LogEvent::Activity_Start{"Activity_Start"};
inline const LogEvent LogEvent::Activity_Finish{"Activity_Finish"};
inline const LogEvent LogEvent::Activity_End{"Activity_End"};
inline const LogEvent LogEvent::Feedback_Rate{"Feedback_Rate"};
inline const LogEvent LogEvent::activity_common_show{"activity_common_show"};
inline const LogEvent LogEvent::activity_common_click{"activity_common_click"};
// The daily challenge and the achievements.
inline const LogEvent LogEvent::Task_Reward{"Task_Reward"};
inline const LogEvent LogEvent::Task_Reset{"Task_Reset"};
inline const LogEvent LogEvent::Achieve_Reward{"Achieve_Reward"};

}  // namespace Tovalen::GameClient
