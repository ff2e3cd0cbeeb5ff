/*
 * Carries the desktop SDK from the options to the App: Load keeps the parsed behaviour, Install,
 * which has to come later because it copies that behaviour, hands the SDK to the transport slot,
 * and Release takes it out again.
 */
#include "SdkSetup.h"

#include "Tovalen/Engine/Native/Platform.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::App {
namespace Desktop = Engine::Native::Desktop;

bool SdkSetup::Load(const AppOptions& options) {
    if (options.sdkConfigFile.empty()) return true;
    Desktop::BehaviourResult loaded = Desktop::LoadBehaviourFile(options.sdkConfigFile);
    if (!loaded.behaviour) {
        Plugin::Util::LogError("[DesktopSdk] bad --sdk-config " + loaded.error);
        return false;
    }
    behaviour_ = std::move(*loaded.behaviour);
    return true;
}

void SdkSetup::Install(Engine::App& app, Engine::Scene& scene, const AppOptions& options) {
    Desktop::DesktopSdkDef def;
    def.scene = &scene;
    def.autoAnswer = options.headless;
    def.behaviour = behaviour_;
    auto sdk = std::make_unique<Desktop::DesktopSdk>(app, std::move(def));
    // Taken before the move below, which leaves the unique_ptr empty.
    sdk_ = sdk.get();
    app_ = &app;
    Engine::Native::SetTransport(app, std::move(sdk));
}

SdkSetup::~SdkSetup() { Release(); }

void SdkSetup::Release() {
    // The destructor stops here after an explicit Release.
    if (!sdk_) return;
    Engine::Native::ReleaseTransport(*app_);
    sdk_ = nullptr;
    app_ = nullptr;
}

}  // namespace Tovalen::App
