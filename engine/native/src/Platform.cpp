#include "Tovalen/Engine/Native/Platform.h"

#include <map>

#include "Tovalen/Engine/Core/App.h"
#include "Tovalen/Engine/Native/FallbackTransport.h"
#if defined(__ANDROID__)
#include "Tovalen/Engine/Native/JniTransport.h"
#endif

namespace Tovalen::Engine::Native {

namespace {

struct Entry {
    std::unique_ptr<Transport> transport;
    UpdateHandle update;
};

// Main thread only, like the App itself.
std::map<const App*, Entry>& Entries() {
    static std::map<const App*, Entry> entries;
    return entries;
}

std::unique_ptr<Transport> CreateDefault([[maybe_unused]] App& app) {
#if defined(__ANDROID__)
    if (auto jni = JniTransport::ForCreatedVm()) {
        return jni;
    }
#elif defined(TOVALEN_HAVE_DESKTOP_SDK)
    if (auto desktop = CreateDesktopTransport(app)) {
        return desktop;
    }
#endif
    return std::make_unique<FallbackTransport>();
}

Entry& Install(App& app, std::unique_ptr<Transport> transport) {
    ReleaseTransport(app);
    Entry& entry = Entries()[&app];
    entry.transport = std::move(transport);
    Transport* raw = entry.transport.get();
    entry.update = app.GetScheduler().AddUpdate([raw](const Time&) { raw->Deliver(); });
    return entry;
}

}  // namespace

Transport& TransportOf(App& app) {
    auto it = Entries().find(&app);
    if (it != Entries().end()) {
        return *it->second.transport;
    }
    return *Install(app, CreateDefault(app)).transport;
}

void SetTransport(App& app, std::unique_ptr<Transport> transport) {
    if (!transport) {
        ReleaseTransport(app);
        return;
    }
    Install(app, std::move(transport));
}

void ReleaseTransport(App& app) {
    auto it = Entries().find(&app);
    if (it == Entries().end()) {
        return;
    }
    app.GetScheduler().RemoveUpdate(it->second.update);
    Entries().erase(it);
}

}  // namespace Tovalen::Engine::Native
