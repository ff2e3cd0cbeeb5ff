#pragma once
// The root object of the game: owns every module in roster order, drives
// them through the start-up stages on the engine's scheduler, forwards the
// per-frame tick and the pause notification, and owns the saved-state
// document AllModInfo.
//
// Lifecycle: created (Inst set, Inited false) -> PreLoad (modules registered
// and pre-loaded) -> InitStart (data, information, resources, end stages,
// each a routine that begins by waiting one frame) -> ready (Inited) <->
// ReloadInfo (Inited false until the end stage runs again).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Client/IArchiveStore.h"
#include "Client/IModBase.h"
#include "Client/ModsDefine.h"
#include "Tovalen/Engine/Core/App.h"
#include "Tovalen/Plugin/Json/Json.h"

namespace Tovalen::Engine {
class Assets;
class Node;
class Scene;
}  // namespace Tovalen::Engine

namespace Tovalen::GameClient {

// Where the client lives: the scene object it is attached to and the assets
// it loads from. Set before PreLoad. Logic-only runs leave the scene parts
// null (modules then draw nothing) and the assets null (the client reads
// files from the default assets root).
struct ClientHost {
    Engine::Scene* scene = nullptr;
    Engine::Node* node = nullptr;  // null: the scene's root
    Engine::Assets* assets = nullptr;
};

class Client {
public:
    using Callback = std::function<void()>;
    using ProgressFn = std::function<void(float fraction)>;

    // Applies the start-up settings (no vertical sync, 60 frames per second,
    // the screen never dims) and becomes Inst if there is none yet. Without
    // an archive store the client reads and writes through its Archive module.
    explicit Client(Engine::App& app, std::shared_ptr<IArchiveStore> archive = nullptr);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    static inline Client* Inst = nullptr;
    // Inst exists and its Inited is true.
    static bool IsInited() { return Inst != nullptr && Inst->Inited; }

    bool Inited = false;
    int32_t InitProgress = 0;
    float TotalProgress = 0;  // 3 per module + 1 per window
    static constexpr float GAP_SAVE_INFO = 1.5f;  // seconds of real time
    Plugin::Json::JObjectPtr AllModInfo;
    int64_t LastSaveInfoTime = 0;  // device seconds of the last write
    Engine::TimerHandle TweenSaveInfo;  // the pending deferred save
    std::vector<IModBase*> mods;  // registration order; owned by the client

#define TOVALEN_MOD_MEMBER(member, cls) cls* member = nullptr;
    TOVALEN_MOD_ROSTER(TOVALEN_MOD_MEMBER)
#undef TOVALEN_MOD_MEMBER

    bool IsResourceInited = false;

    // Registers the modules and runs their PreLoad.
    void PreLoad();
    // Data, information, resources and end stages; onProgress gets the
    // fraction done after every step, onDone runs once when ready.
    void InitStart(Callback onDone, ProgressFn onProgress);
    // Discards and reloads all saved information; onDone may be empty.
    void ReloadInfo(Callback onDone);
    // Replaces modName's entry by modInfo's; with save, writes now when more
    // than one whole second passed since the last write, else at most one
    // deferred full save GAP_SAVE_INFO later. Ignored unless IsInited.
    void SaveInfo(const std::string& modName, const Plugin::Json::JObject& modInfo, bool save);
    // Republishes every module and writes now.
    void SaveAllInfo();
    // Loads every window resource once.
    void InitResource(Callback onDone, ProgressFn onProgress);

    // Log lines appear only while LogEnable; warnings and errors always.
    // A state the game expects (a module that has not landed, an unset
    // address) is a Log line; errors are for faults.
    static inline bool LogEnable = true;
    static void Log(std::string_view info);
    static void LogWarning(std::string_view info);
    static void LogError(std::string_view info);

    // nullptr: back to the Archive module.
    void SetArchive(std::shared_ptr<IArchiveStore> archive);
    Engine::App& GetApp() { return app_; }

    ClientHost Host;
    // The host's assets, or the client's own reader of the default root.
    Engine::Assets& GetAssets();

private:
    static Engine::Routine DataStage(Client& self);
    static Engine::Routine InfoStage(Client& self);
    static Engine::Routine ResourceStage(Client& self, Callback onDone, ProgressFn onProgress);
    static Engine::Routine EndStage(Client& self);

    void RegisterMods();  // in ModsDefine.cpp
    void StartInfoStage();
    void LoadAllInfo();
    void Step();  // one progress step of a stage
    IArchiveStore& Store();
    void Run(Engine::Routine routine);
    void OnPause(bool pauseState);
    void OnQuit();

    Engine::App& app_;
    std::shared_ptr<IArchiveStore> archive_;
    std::vector<std::unique_ptr<IModBase>> owned_;
    std::unique_ptr<Engine::Assets> ownAssets_;
    Callback stageDone_;
    ProgressFn stageProgress_;
    std::vector<Engine::RoutineHandle> routines_;
    Engine::UpdateHandle update_;
    Engine::ListenerHandle pauseListener_;
    Engine::ListenerHandle quitListener_;
};

}  // namespace Tovalen::GameClient
