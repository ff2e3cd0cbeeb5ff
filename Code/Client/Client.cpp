/*
 * Runs the modules through start-up and keeps their saved state in one document. InitStart
 * launches a chain of routines in which each stage starts the next: data, information, resources,
 * end. ReloadInfo enters the same chain at the information stage. Inited turns true at the end of
 * the chain, and until then ticks, saves and pause notices are dropped. Later saves update
 * AllModInfo in memory first and are then written at once or by one deferred timer.
 */
#include "Client/Client.h"

#include <utility>

#include "Audio/AudioManager.h"
#include "Client/ResourceDefine.h"
#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Plugin/Util/ForEachAsync.h"
#include "Tovalen/Plugin/Util/Log.h"
#include "Tovalen/Plugin/Util/Utility.h"

namespace Tovalen::GameClient {

using Engine::NextFrame;
using Engine::Routine;
using Plugin::Json::JObject;
using Plugin::Util::ForEachAsync;

Client::Client(Engine::App& app, std::shared_ptr<IArchiveStore> archive)
    : app_(app), archive_(std::move(archive)) {
    AllModInfo = JObject::New();
    app_.Platform().SetVSync(false);
    app_.SetTargetFrameRate(60);
    app_.Platform().SetScreenSleep(false);
    // The first client becomes Inst and a later one does not replace it. IsInited looks at Inst,
    // so a second client's checks answer for the first.
    if (Inst == nullptr) {
        Inst = this;
        Inited = false;
    }
    update_ = app_.GetScheduler().AddUpdate([this](const Engine::Time&) {
        if (!IsInited()) return;
        for (IModBase* mod : mods) mod->OnUpdate();
    });
    pauseListener_ = app_.AddPauseListener([this](bool paused) { OnPause(paused); });
    quitListener_ = app_.AddQuitListener([this] { OnQuit(); });
}

Client::~Client() {
    Engine::Scheduler& scheduler = app_.GetScheduler();
    // The routines, the timer and the listeners hold a reference to this client, so they are all
    // withdrawn before it goes away.
    for (Engine::RoutineHandle h : routines_) scheduler.Stop(h);
    scheduler.Cancel(TweenSaveInfo);
    scheduler.RemoveUpdate(update_);
    app_.RemoveListener(pauseListener_);
    app_.RemoveListener(quitListener_);
    if (Inst == this) Inst = nullptr;
}

void Client::SetArchive(std::shared_ptr<IArchiveStore> archive) { archive_ = std::move(archive); }

namespace {

// Before PreLoad built the roster there is no archive module: nothing is stored.
class NoArchive final : public IArchiveStore {
public:
    // "{}" parses as an empty document, so LoadAllInfo takes this for a new player and does not go
    // on to the backup.
    std::string GetArchive(bool) override { return "{}"; }
    void SaveArchive(const std::string&, bool) override {}
};

}  // namespace

// A store handed in explicitly wins over the Archive module, even once the roster exists.
IArchiveStore& Client::Store() {
    if (archive_) return *archive_;
    if (Archive) return *Archive;
    static NoArchive none;
    return none;
}

Engine::Assets& Client::GetAssets() {
    if (Host.assets) return *Host.assets;
    if (!ownAssets_) ownAssets_ = std::make_unique<Engine::Assets>();
    return *ownAssets_;
}

void Client::Log(std::string_view info) {
    if (LogEnable) Plugin::Util::LogInfo(info);
}

void Client::LogWarning(std::string_view info) { Plugin::Util::LogWarning(info); }

void Client::LogError(std::string_view info) { Plugin::Util::LogError(info); }

void Client::Run(Routine routine) {
    const Engine::RoutineHandle h = app_.GetScheduler().Start(std::move(routine));
    if (h) routines_.push_back(h);
}

void Client::PreLoad() {
    RegisterMods();
    // LogEnable is taken from Config after the modules have finished their PreLoad; up to then the
    // default, true, applies and their log lines appear.
    ForEachAsync(
        mods, [](IModBase* const& mod, std::function<void()> next) { mod->PreLoad(std::move(next)); },
        [this] { LogEnable = Config->LogEnable; });
}

void Client::Step() {
    ++InitProgress;
    if (stageProgress_) stageProgress_(static_cast<float>(InitProgress) / TotalProgress);
}

void Client::InitStart(Callback onDone, ProgressFn onProgress) {
    Log("[Client] Init Start");
    InitProgress = 0;
    // Needs the roster that PreLoad registers. With 4 modules and 8 windows the total is 3 * 4 + 8
    // = 20, so progress stands at 4 / 20 = 0.2 after the data stage.
    TotalProgress = static_cast<float>(3 * mods.size() + ResourceDefine::WindowIds().size());
    stageDone_ = std::move(onDone);
    stageProgress_ = std::move(onProgress);
    Run(DataStage(*this));
}

Routine Client::DataStage(Client& self) {
    co_await NextFrame{};
    ForEachAsync(
        self.mods,
        [&self](IModBase* const& mod, std::function<void()> next) {
            mod->InitData(std::move(next));
            // Counts the return of InitData, not its completion: a module that keeps next for
            // later has already been counted.
            self.Step();
        },
        [&self] { self.StartInfoStage(); });
}

void Client::StartInfoStage() { Run(InfoStage(*this)); }

Routine Client::InfoStage(Client& self) {
    co_await NextFrame{};
    // The document must be in place before the modules' InitInfo below, which receives it.
    self.LoadAllInfo();
    co_await NextFrame{};
    ForEachAsync(
        self.mods,
        [&self](IModBase* const& mod, std::function<void()> next) {
            mod->InitInfo(self.AllModInfo, std::move(next));
            self.Step();
        },
        [&self] {
            self.InitResource([&self] { self.Run(EndStage(self)); }, self.stageProgress_);
        });
}

// AllModInfo is replaced only once a document exists, so it does not become null even when both
// reads fail, and SaveInfo can use it unchecked.
void Client::LoadAllInfo() {
    // The archive answers no text for a primary that is damaged (it is set
    // aside) or missing beside a backup; then the backup is read. "{}" is a
    // new player.
    Plugin::Json::JObjectPtr doc = JObject::OptParse(Store().GetArchive(false), nullptr);
    if (!doc) {
        LogError("[Client] the saved document does not read; loading the backup");
        doc = JObject::OptParse(Store().GetArchive(true), nullptr);
        if (!doc) {
            LogError("[Client] the backup does not read either; starting from an empty document");
            doc = JObject::New();
        }
    }
    AllModInfo = doc;
}

void Client::InitResource(Callback onDone, ProgressFn onProgress) {
    // On a reload the windows are already loaded, so onDone runs at once, without progress calls.
    if (IsResourceInited) {
        if (onDone) onDone();
        return;
    }
    Log("[Client] Init Resource");
    Run(ResourceStage(*this, std::move(onDone), std::move(onProgress)));
}

// The callbacks are taken by value so that they live in the routine's own frame across the waits.
Routine Client::ResourceStage(Client& self, Callback onDone, ProgressFn onProgress) {
    Log("[Client] Load Resource Start");
    if (auto* audio = Audio::AudioManager::Instance()) audio->PlayRandomMusic();
    co_await NextFrame{};
    self.app_.SetMultiTouch(false);
    co_await NextFrame{};
    // The flag is shared with the completion callback, so it stays valid even if that callback
    // runs after this routine has been stopped.
    auto loaded = std::make_shared<bool>(false);
    ResourceDefine::LoadWindowsAsync(
        ResourceDefine::WindowIds(),
        [&self, onProgress](int32_t) {
            ++self.InitProgress;
            if (onProgress) onProgress(static_cast<float>(self.InitProgress) / self.TotalProgress);
        },
        [loaded] { *loaded = true; });
    while (!*loaded) co_await NextFrame{};
    self.IsResourceInited = true;
    Log("[Client] Load Resource End");
    if (onDone) onDone();
}

Routine Client::EndStage(Client& self) {
    co_await NextFrame{};
    for (IModBase* mod : self.mods) {
        mod->InitEnd();
        self.Step();
    }
    // Set after the last InitEnd, so on the way here a module's SaveInfo is still ignored.
    self.Inited = true;
    Log("[Client] Init End");
    // Taken out first: onDone may start a reload, which sets a new one.
    Callback done = std::exchange(self.stageDone_, {});
    if (done) done();
}

void Client::ReloadInfo(Callback onDone) {
    for (IModBase* mod : mods) mod->ResetInfo();
    Inited = false;
    stageDone_ = std::move(onDone);
    stageProgress_ = {};
    // The data stage is not repeated. The store is read again, and each module gets InitInfo and
    // InitEnd anew.
    StartInfoStage();
}

void Client::SaveInfo(const std::string& modName, const JObject& modInfo, bool save) {
    if (!IsInited()) return;
    // Removing the old entry first makes this a replacement, so fields absent from the new state
    // do not linger after the merge.
    AllModInfo->Remove(modName);
    AllModInfo->Merge(modInfo);
    if (!save) return;
    const int64_t now = Plugin::Util::Utility::Stamp_NowDateTime();
    // Stamps are whole seconds: after a write at 100, a save at 101 is deferred and one at 102 is
    // written now.
    if (now - LastSaveInfoTime > 1) {
        LastSaveInfoTime = now;
        Store().SaveArchive(AllModInfo->ToString(), false);
        return;
    }
    Engine::Scheduler& scheduler = app_.GetScheduler();
    if (scheduler.IsPending(TweenSaveInfo)) return;  // it will include this change
    // Unscaled time lets the save happen even while game time is slowed or stopped.
    TweenSaveInfo = scheduler.After(
        GAP_SAVE_INFO,
        [this] {
            SaveAllInfo();
            LastSaveInfoTime = Plugin::Util::Utility::Stamp_NowDateTime();
            TweenSaveInfo = {};
        },
        Engine::TimeKind::Unscaled);
}

void Client::SaveAllInfo() {
    if (!IsInited()) return;
    // Passing false only refreshes AllModInfo, so the loop leads to the single write below instead
    // of one per module.
    for (IModBase* mod : mods) mod->SaveInfo(false);
    Store().SaveArchive(AllModInfo->ToString(), false);
}

void Client::OnPause(bool pauseState) {
    if (!IsInited()) return;
    // Modules hear of the pause before the save, so state they change in response is written too.
    for (IModBase* mod : mods) mod->OnApplicationPause(pauseState);
    if (pauseState) SaveAllInfo();
}

void Client::OnQuit() {
    if (IsInited()) SaveAllInfo();
}

}  // namespace Tovalen::GameClient
