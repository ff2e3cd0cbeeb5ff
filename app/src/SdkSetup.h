#pragma once
// The desktop SDK of a run: the behaviour from --sdk-config, and the SDK
// installed as the App's native transport with its overlays in the game's
// scene. Headless runs answer every dialog by the behaviour; window runs
// wait for the player's taps.

#include "AppOptions.h"
#include "Tovalen/Engine/Core/App.h"
#include "Tovalen/Engine/Native/Desktop/DesktopSdk.h"
#include "Tovalen/Engine/Scene/Scene.h"

namespace Tovalen::App {

class SdkSetup {
public:
    SdkSetup() = default;
    ~SdkSetup();  // releases the SDK (it holds the scene and the App)
    SdkSetup(const SdkSetup&) = delete;
    SdkSetup& operator=(const SdkSetup&) = delete;

    // Reads and checks --sdk-config; false (logged with the file and the
    // key at fault) when it is missing or malformed. True without one.
    bool Load(const AppOptions& options);
    // Before anything asks the App for its transport.
    void Install(Engine::App& app, Engine::Scene& scene, const AppOptions& options);
    // Before the scene and the App go: the SDK holds both. Also done by the destructor.
    void Release();

    Engine::Native::Desktop::DesktopSdk* Sdk() const { return sdk_; }

private:
    Engine::Native::Desktop::SdkBehaviour behaviour_;
    Engine::App* app_ = nullptr;
    Engine::Native::Desktop::DesktopSdk* sdk_ = nullptr;  // owned by the App's transport slot
};

}  // namespace Tovalen::App
