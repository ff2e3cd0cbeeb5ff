#pragma once
// The routing state between the game and the native SDK: callbacks waiting
// for an answer by id, and listener chains of SDK events by name.
//
// Answers run one frame after they arrive, so a callback never runs inside
// the native delivery; events run at once. Contents that are not a JSON
// object reach callbacks and listeners as nullptr ("none").

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Tovalen/Plugin/Json/Json.h"

namespace Tovalen::GameClient {

// nullptr stands for "no answer object".
using VaskCallback = std::function<void(const Plugin::Json::JObjectPtr&)>;

// An event listener is its owner and a key, like the event bus's listeners,
// so whoever registered it can remove it without keeping the callable.
struct VaskListener {
    const void* owner = nullptr;
    std::string key;
    VaskCallback handler;

    bool SameAs(const VaskListener& other) const { return owner == other.owner && key == other.key; }
    static VaskListener Of(const void* owner, std::string key, VaskCallback handler) {
        return VaskListener{owner, std::move(key), std::move(handler)};
    }
};

class VaskBridge {
public:
    // Runs work in the next frame (the client's scheduler).
    using Later = std::function<void(std::function<void()>)>;

    explicit VaskBridge(Later later) : later_(std::move(later)) {}
    // Answers still waiting for their frame are dropped with the bridge.
    ~VaskBridge() { *alive_ = false; }
    VaskBridge(const VaskBridge&) = delete;
    VaskBridge& operator=(const VaskBridge&) = delete;

    int32_t callbackID = 0;
    std::map<int32_t, VaskCallback> callbackList;
    std::map<std::string, std::vector<VaskListener>, std::less<>> eventList;

    // -1 for an empty callback; otherwise the next id (from 1, never reused).
    int32_t WrapCallback(VaskCallback callback);
    void RegisterEvent(const std::string& eventName, VaskListener listener);
    // Drops the most recently added equal listener, if any.
    void RemoveEvent(const std::string& eventName, const VaskListener& listener);

    void OnCallback(int32_t id, const std::string& content);
    void OnEvent(const std::string& eventName, const std::string& content);

    // content parsed as a JSON object, or nullptr.
    static Plugin::Json::JObjectPtr ParseObject(const std::string& content);

private:
    Later later_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tovalen::GameClient
