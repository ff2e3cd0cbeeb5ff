#pragma once
// How the desktop SDK answers: readiness of adverts, what the player does in
// each dialog (in headless runs nobody is there to tap), delays and prices.
// Read from the behaviour file (`--sdk-config FILE`, JSON); every field is
// optional and the defaults give a cooperative player. The format is in
// docs/desktop-sdk.md.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Tovalen/Plugin/Json/JObject.h"

namespace Tovalen::Engine::Native::Desktop {

enum class VideoAnswer : unsigned char { Finish, Abort };
enum class DialogAnswer : unsigned char { Accept, Cancel };

struct ConfigUpdate {
    double after = 0;  // seconds after the "init" answer
    Plugin::Json::JObjectPtr values;
};

struct SdkBehaviour {
    // Remote configuration: "init" answers the file's object merged under
    // the inline values; the file is watched and its changes pushed.
    std::string configFile = "remote-config.json";  // relative: in the data folder
    Plugin::Json::JObjectPtr configValues;          // may be null
    double initDelay = 0;  // the answer still waits for the queue: the next frame
    bool watchConfig = true;
    std::vector<ConfigUpdate> configUpdates;

    std::string channel = "desktop";
    double callDelay = 0;  // answers of calls that open no dialog

    // Adverts.
    bool videoReady = true;
    bool interReady = true;
    VideoAnswer video = VideoAnswer::Finish;
    bool adClick = false;        // the player taps the advert before closing it
    double videoSeconds = 5;     // the countdown to the reward
    double interSeconds = 3;     // the countdown before the close button
    double abortAfter = 1.5;     // when an aborted video is closed
    bool splash = false;
    double splashDelay = 0.5;    // after the "init" answer
    double splashSeconds = 2;
    bool bannerFill = true;      // a banner request finds an advert
    float bannerHeight = 165;    // canvas units
    float floatHeight = 450;

    // Store.
    DialogAnswer purchase = DialogAnswer::Accept;
    double purchaseDelay = 1;    // the sheet stays up this long before the answer
    bool consumeOk = true;
    std::map<std::string, std::string> prices;  // store id -> price text
    double priceDelay = 0;       // "updatePrice" -> "IAP.Update"

    // Accounts.
    DialogAnswer signIn = DialogAnswer::Accept;
    DialogAnswer signOut = DialogAnswer::Accept;
    double accountDelay = 0.8;
    std::string accountName;     // empty: generated once and kept

    // Cloud files.
    double cloudDelay = 0;
};

struct BehaviourResult {
    std::optional<SdkBehaviour> behaviour;
    std::string error;  // "key: what is wrong", empty on success
};

// What a behaviour file may hold: a bigger file, or more scheduled updates
// (each a push the game takes in on its main thread), is refused with the
// limit named rather than keeping a run busy for minutes.
constexpr std::size_t kMaxBehaviourBytes = 1 << 20;
constexpr int32_t kMaxConfigUpdates = 100;

// Unknown keys, wrong types, negative times, unknown choices and files past
// the limits are errors: a mistyped file must not quietly run the default path.
BehaviourResult ParseBehaviour(std::string_view text);
BehaviourResult LoadBehaviourFile(const std::string& path);

}  // namespace Tovalen::Engine::Native::Desktop
