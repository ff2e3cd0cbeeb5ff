#pragma once
// The base of every client module: the stage operations the client drives
// in roster order, and the module's entry in the saved-state document.
//
// An override of a stage operation does its own work and then calls the base
// operation, which logs and calls onDone; an override may instead keep
// onDone and call it later. A module that never calls onDone stops start-up.

#include <functional>
#include <string>

#include "Tovalen/Plugin/Json/Json.h"

namespace Tovalen::GameClient {

class IModBase {
public:
    using Callback = std::function<void()>;

    // The name is the module's class name as a fixed literal ("ModBag"): it is
    // the log prefix and, for saving modules, the key in AllModInfo, so it
    // must not depend on run-time type names.
    explicit IModBase(std::string name);
    virtual ~IModBase() = default;
    IModBase(const IModBase&) = delete;
    IModBase& operator=(const IModBase&) = delete;

    bool IsInited = false;  // set by InitEnd

    // Slot order as the client calls them.
    virtual void PreLoad(Callback onDone);
    virtual void InitData(Callback onDone);
    // info is the whole AllModInfo document.
    virtual void InitInfo(const Plugin::Json::JObjectPtr& info, Callback onDone);
    virtual void InitEnd();
    virtual void ResetData();
    virtual void ResetInfo();
    // Publishes ToJson() under ToName() into the client's document; with save,
    // the client also writes it to storage now or soon. An empty state
    // publishes nothing, so a module cannot erase its entry.
    virtual void SaveInfo(bool save);
    virtual std::string ToName() const;
    // A new empty object: the base saves nothing.
    virtual Plugin::Json::JObjectPtr ToJson();
    virtual void OnUpdate();
    virtual void OnApplicationPause(bool pauseState);

private:
    std::string name_;
};

}  // namespace Tovalen::GameClient
