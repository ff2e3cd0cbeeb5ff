/*
 * Turns the modules' typed calls into named native calls, with objects sent as JSON text and
 * callbacks sent as integer ids. The bridge keeps each callback under its id; the SDK answers
 * through AndroidBridge, which finds the bridge again through Client::Inst. PreLoad has to run
 * before anything that expects an answer or listens for an event, because it creates the bridge.
 * InitData then sends "init" and passes start-up on when the answer arrives.
 */
#include "Client/Modules/Vask/ModVask.h"

#include <utility>

#include "Client/Client.h"
#include "Client/Modules/Config/ModConfig.h"
#include "Client/Modules/Vask/VaskBackClick.h"
#include "Client/Modules/Vask/VaskBridgeReceiver.h"
#include "Tovalen/Engine/Native/Platform.h"

namespace Tovalen::GameClient {

// The configuration module's view of the SDK: remote keys and the
// "Config.Update" pushes, as text.
class ModVask::RemoteConfig final : public IRemoteConfig {
public:
    // The module owns this object through remoteConfig_, so the reference does not outlive its
    // target.
    explicit RemoteConfig(ModVask& vask) : vask_(vask) {}
    std::string GetConfig(const std::string& key) override { return vask_.GetConfig(key); }
    void RegisterEvent(const std::string& eventName, std::function<void(const std::string&)> fn) override {
        // The listener's identity is this object plus the event name, so two registrations for one
        // event count as equal in RemoveEvent. Content that was not a JSON object arrives as null
        // and is not passed to fn.
        vask_.RegisterEvent(eventName, VaskListener::Of(this, eventName, [fn = std::move(fn)](const Plugin::Json::JObjectPtr& content) {
                                if (content) fn(content->ToString());
                            }));
    }

private:
    ModVask& vask_;
};

using Engine::Native::Arg;
using Plugin::Json::JObject;
using Plugin::Json::JObjectPtr;

namespace {

// A null object becomes "{}", so the native side receives object text in either case.
std::string JsonText(const JObjectPtr& value) { return value ? value->ToString() : std::string("{}"); }

}  // namespace

ModVask::ModVask() : IModBase("ModVask") {}

// Defined here because the header only forward-declares VaskBackClick and RemoteConfig, and
// unique_ptr needs the complete types to delete them.
ModVask::~ModVask() = default;

// The App is looked up once and then kept, so Client::Inst must exist at the first call.
Engine::App& ModVask::GetApp() {
    if (app_ == nullptr) {
        app_ = &Client::Inst->GetApp();
    }
    return *app_;
}

Engine::Native::Transport& ModVask::Native() { return Engine::Native::TransportOf(GetApp()); }

// Moves the callback into the bridge and returns the id that stands for it in the native call. An
// empty callback also gives -1, but without the log, since no answer is expected.
int32_t ModVask::Wrap(VaskCallback cb) {
    if (!mBridge) {
        // Calls before PreLoad have nowhere to be answered.
        if (cb) Client::LogError("[ModVask] no bridge yet: the answer will be lost");
        return -1;
    }
    return mBridge->WrapCallback(std::move(cb));
}

// The proxy is shared with the native side and may outlive this module. It therefore holds no
// pointer to it and checks the whole chain on each delivery.
void ModVask::AndroidBridge::onCallback(int32_t id, const std::string& content) {
    if (Client::Inst != nullptr && Client::Inst->Vask != nullptr && Client::Inst->Vask->mBridge) {
        Client::Inst->Vask->mBridge->OnCallback(id, content);
    } else {
        Client::LogError("[Client] Callback Bridge is null");
    }
}

void ModVask::AndroidBridge::onEvent(const std::string& eventName, const std::string& content) {
    if (Client::Inst != nullptr && Client::Inst->Vask != nullptr && Client::Inst->Vask->mBridge) {
        Client::Inst->Vask->mBridge->OnEvent(eventName, content);
    } else {
        Client::LogError("[Client] Event Bridge is null");
    }
}

void ModVask::PreLoad(Callback onDone) {
    Engine::App& app = GetApp();
    // The bridge comes first: once setCallback has run, a delivery may arrive, and it needs a
    // bridge to go to.
    mBridge = std::make_unique<VaskBridge>([&app](std::function<void()> fn) {
        app.GetScheduler().After(0, std::move(fn), Engine::TimeKind::Unscaled);
    });
    Engine::Native::Transport& native = Native();
    native.SetReceiver(&VaskBridgeReceiver::Instance());
    native.CallVoid("setCallback", {Arg(std::make_shared<AndroidBridge>())});
    backClick_ = std::make_unique<VaskBackClick>(app);
    // Before the data stage, where the configuration registers for pushes.
    remoteConfig_ = std::make_unique<RemoteConfig>(*this);
    // The configuration module gets a plain pointer; ownership stays with remoteConfig_.
    if (Client::Inst && Client::Inst->Config) Client::Inst->Config->SetRemote(remoteConfig_.get());
    IModBase::PreLoad(std::move(onDone));
}

void ModVask::InitData(Callback onDone) {
    // The shared holder lets the lambda, whose captures are const, still move the callback out,
    // and keeps the lambda copyable as std::function requires.
    auto done = std::make_shared<Callback>(std::move(onDone));
    // Needs the bridge from PreLoad: without it the id is -1, this lambda is dropped and onDone
    // never runs.
    const int32_t id = Wrap([this, done](const JObjectPtr& answer) {
        JObjectPtr config = answer ? answer->At("Config")->GetObject() : nullptr;
        if (!answer) Client::LogError("[ModVask] init answered without an object");
        // An answer that is no object is logged, yet an empty configuration is applied and
        // start-up goes on.
        Client::Inst->Config->UpdateByNative(config ? config : JObject::New());
        IModBase::InitData(std::move(*done));
    });
    Native().CallVoid("init", {Arg(id)});
}

// The usual shape of a call with an answer: plain arguments first, then the callback's id. The
// call returns without waiting, and cb runs later from the bridge.
void ModVask::RunFunction(const std::string& funName, const JObjectPtr& param, VaskCallback cb) {
    Native().CallVoid("runFunction", {Arg(funName), Arg(JsonText(param)), Arg(Wrap(std::move(cb)))});
}

std::string ModVask::GetChannelName() { return Native().CallString("getChannelName"); }

// Answered within the call, with no callback id; RemoteConfig relies on this to return the text
// directly.
std::string ModVask::GetConfig(const std::string& configName) {
    return Native().CallString("getConfig", {Arg(configName)});
}

void ModVask::Exit() { Native().CallVoid("exit"); }

void ModVask::ReportEvent(const std::string& actionId, const JObjectPtr& parameters) {
    Native().CallVoid("reportEvent", {Arg(actionId), Arg(JsonText(parameters))});
}

void ModVask::Review() { Native().CallVoid("review"); }

void ModVask::UpdateAdsConfig(const JObjectPtr& info) { Native().CallVoid("updateAdsConfig", {Arg(JsonText(info))}); }

bool ModVask::IsVideoAdsReady(const std::string& placement) {
    return Native().CallBool("isVideoAdsReady", {Arg(placement)});
}

bool ModVask::IsInterAdsReady(const std::string& placement) {
    return Native().CallBool("isInterAdsReady", {Arg(placement)});
}

// On a fresh bridge three callbacks get 1, 2 and 3; with an empty finish the ids are 1, -1 and 2.
// The position of an id, not its value, tells the SDK which callback it is.
void ModVask::ShowAds(const char* method, const std::string& placement, const JObjectPtr* info, VaskCallback start,
                      VaskCallback finish, VaskCallback click) {
    // Ids in argument order: start, finish, click.
    const int32_t startId = Wrap(std::move(start));
    const int32_t finishId = Wrap(std::move(finish));
    const int32_t clickId = Wrap(std::move(click));
    // A null pointer means the method takes no info argument, so four arguments are sent. A
    // pointer to a null object still sends five, with "{}" as the info.
    if (info != nullptr) {
        Native().CallVoid(method, {Arg(placement), Arg(JsonText(*info)), Arg(startId), Arg(finishId), Arg(clickId)});
    } else {
        Native().CallVoid(method, {Arg(placement), Arg(startId), Arg(finishId), Arg(clickId)});
    }
}

void ModVask::ShowVideoAds(const std::string& placement, VaskCallback start, VaskCallback finish, VaskCallback click) {
    ShowAds("showVideoAds", placement, nullptr, std::move(start), std::move(finish), std::move(click));
}

void ModVask::ShowInterAds(const std::string& placement, VaskCallback start, VaskCallback finish, VaskCallback click) {
    ShowAds("showInterAds", placement, nullptr, std::move(start), std::move(finish), std::move(click));
}

void ModVask::ShowBannerAds(const std::string& placement, VaskCallback start, VaskCallback finish,
                            VaskCallback click) {
    ShowAds("showBannerAds", placement, nullptr, std::move(start), std::move(finish), std::move(click));
}

// The address of info is only used during this call, so passing a pointer to the caller's
// reference is enough.
void ModVask::ShowNativeAds(const std::string& placement, const JObjectPtr& info, VaskCallback start,
                            VaskCallback finish, VaskCallback click) {
    ShowAds("showNativeAds", placement, &info, std::move(start), std::move(finish), std::move(click));
}

void ModVask::ShowFloatAds(const std::string& placement, const JObjectPtr& info, VaskCallback start,
                           VaskCallback finish, VaskCallback click) {
    ShowAds("showFloatAds", placement, &info, std::move(start), std::move(finish), std::move(click));
}

void ModVask::ShowBoxAds(const std::string& placement, const JObjectPtr& info, VaskCallback start,
                         VaskCallback finish, VaskCallback click) {
    ShowAds("showBoxAds", placement, &info, std::move(start), std::move(finish), std::move(click));
}

void ModVask::HideBannerAds() { Native().CallVoid("hideBannerAds"); }
void ModVask::HideNativeAds() { Native().CallVoid("hideNativeAds"); }
void ModVask::HideFloatAds() { Native().CallVoid("hideFloatAds"); }
void ModVask::HideBoxAds() { Native().CallVoid("hideBoxAds"); }
void ModVask::InitLeaderboard() { Native().CallVoid("initLeaderboard"); }

void ModVask::ShowLeaderboard(const std::string& id) { Native().CallVoid("showLeaderboard", {Arg(id)}); }

void ModVask::ReportLeaderboard(const std::string& id, const std::string& score) {
    Native().CallVoid("reportLeaderboard", {Arg(id), Arg(score)});
}

void ModVask::Vibrator(int32_t duration, int32_t amplitude) {
    Native().CallVoid("vibrator", {Arg(duration), Arg(amplitude)});
}

// The time must stay 64-bit: present-day milliseconds since 1970 are above 1.7 trillion, far past
// the int32_t limit of about 2.1 billion.
void ModVask::LocalNotification(const std::string& title, const std::string& message, int64_t time,
                                bool isRepeatDay) {
    Native().CallVoid("localNotification", {Arg(title), Arg(message), Arg(time), Arg(isRepeatDay)});
}

void ModVask::CleanNotification() { Native().CallVoid("cleanNotification"); }
void ModVask::OpenWifiSetting() { Native().CallVoid("openWifiSetting"); }

void ModVask::SignIn(const std::string& type, VaskCallback cb) {
    Native().CallVoid("signIn", {Arg(type), Arg(Wrap(std::move(cb)))});
}

void ModVask::SignOut(VaskCallback cb) { Native().CallVoid("signOut", {Arg(Wrap(std::move(cb)))}); }

void ModVask::GetCloudFileMetadata(const std::string& fileName, VaskCallback cb) {
    Native().CallVoid("getCloudFileMetadata", {Arg(fileName), Arg(Wrap(std::move(cb)))});
}

// Sends the file's path, not its contents.
void ModVask::UploadCloudFile(const std::string& fileName, const std::string& filePath, const JObjectPtr& param,
                              VaskCallback cb) {
    Native().CallVoid("uploadCloudFile", {Arg(fileName), Arg(filePath), Arg(JsonText(param)), Arg(Wrap(std::move(cb)))});
}

void ModVask::GetCloudFileUrl(const std::string& fileName, VaskCallback cb) {
    Native().CallVoid("getCloudFileUrl", {Arg(fileName), Arg(Wrap(std::move(cb)))});
}

void ModVask::DeleteCloudFile(const std::string& fileName, VaskCallback cb) {
    Native().CallVoid("deleteCloudFile", {Arg(fileName), Arg(Wrap(std::move(cb)))});
}

void ModVask::Purchases(const JObjectPtr& info, VaskCallback cb) {
    Native().CallVoid("purchases", {Arg(JsonText(info)), Arg(Wrap(std::move(cb)))});
}

void ModVask::QueryPurchases(const JObjectPtr& info, VaskCallback cb) {
    Native().CallVoid("queryPurchases", {Arg(JsonText(info)), Arg(Wrap(std::move(cb)))});
}

void ModVask::Consumable(const JObjectPtr& info, VaskCallback cb) {
    Native().CallVoid("consumable", {Arg(JsonText(info)), Arg(Wrap(std::move(cb)))});
}

void ModVask::UpdatePrice(const JObjectPtr& info) { Native().CallVoid("updatePrice", {Arg(JsonText(info))}); }

// Without a bridge the listener is dropped with no log, so register after PreLoad.
void ModVask::RegisterEvent(const std::string& evt, VaskListener cb) {
    if (mBridge) mBridge->RegisterEvent(evt, std::move(cb));
}

// The handler in cb is not compared; an owner and key equal to the registered ones are enough.
void ModVask::RemoveEvent(const std::string& evt, const VaskListener& cb) {
    if (mBridge) mBridge->RemoveEvent(evt, cb);
}

// Lets game code raise an event through the same listeners that SDK events reach.
void ModVask::OnEvent(const std::string& evt, const std::string& content) {
    if (mBridge) mBridge->OnEvent(evt, content);
}

// Unlike the SDK-backed calls, cb runs before this returns, so the caller's state must be ready
// beforehand.
void ModVask::RequestTracking(const VaskCallback& cb) {
    if (!cb) return;
    auto status = JObject::New();
    status->Set("Status", true);
    cb(status);
}

// Goes through the App, not the SDK transport, so it needs no bridge.
void ModVask::OpenURL(const std::string& url) { GetApp().Urls().Open(url); }

}  // namespace Tovalen::GameClient
