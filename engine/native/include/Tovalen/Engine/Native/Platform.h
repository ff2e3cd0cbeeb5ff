#pragma once
// The native SDK transport of an App: one per App, created on first use and
// delivered once a frame by an update on the App's scheduler.
//
// Default transport, first that applies:
//   - Android: the JNI transport on the process's Java VM;
//   - desktop builds with the desktop SDK (engine/native/desktop, target
//     tovalen_engine_native_desktop, which defines CreateDesktopTransport);
//   - FallbackTransport (a developer convenience, not a product path).
// Tests and tools install their own with SetTransport before first use.

#include <memory>

#include "Tovalen/Engine/Native/Transport.h"

namespace Tovalen::Engine {
class App;
}

namespace Tovalen::Engine::Native {

Transport& TransportOf(App& app);
// Replaces the App's transport (and whatever it delivered to). Main thread.
void SetTransport(App& app, std::unique_ptr<Transport> transport);
// Forgets the App's transport; call before the App is destroyed if the App
// object's address may be reused (tests). The App's quit does not do it.
void ReleaseTransport(App& app);

// Defined by the desktop SDK library when it is part of the build.
std::unique_ptr<Transport> CreateDesktopTransport(App& app);

}  // namespace Tovalen::Engine::Native
