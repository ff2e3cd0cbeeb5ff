/*
 * Keeps at most one transport per App, created on first request or set by the caller, and drives
 * it from the App's scheduler. Installing hooks into the App twice: an update that delivers queued
 * messages, and a quit listener that holds a Guard. The map entry stores both handles so that
 * releasing can undo them.
 */
#include "Tovalen/Engine/Native/Platform.h"

#include <map>
#include <memory>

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
    ListenerHandle guardListener;
    uint64_t serial = 0;
};

// Main thread only, like the App itself.
std::map<const App*, Entry>& Entries() {
    static std::map<const App*, Entry> entries;
    return entries;
}

// Lives inside a listener of the App, so it dies with the App and takes the
// App's transport along: a later App at the same address starts afresh.
struct Guard {
    const App* app = nullptr;
    uint64_t serial = 0;
    Guard(const App* a, uint64_t s) : app(a), serial(s) {}
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    ~Guard() {
        auto it = Entries().find(app);
        // The serial tells installs at one address apart: a Guard from install 1 that finds an
        // entry with serial 2 leaves it alone.
        if (it != Entries().end() && it->second.serial == serial) {
            Entries().erase(it);
        }
    }
};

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
    // The old update holds a raw pointer to the old transport, so it has to be unregistered before
    // that transport is replaced.
    ReleaseTransport(app);
    Entry& entry = Entries()[&app];
    entry.transport = std::move(transport);
    Transport* raw = entry.transport.get();
    entry.update = app.GetScheduler().AddUpdate([raw](const Time&) { raw->Deliver(); });
    static uint64_t serials = 0;
    entry.serial = ++serials;
    // Shared, so copies of the listener hold one Guard and its destructor runs once, with the last
    // copy.
    auto guard = std::make_shared<Guard>(&app, entry.serial);
    entry.guardListener = app.AddQuitListener([guard] {});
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
    const ListenerHandle guard = it->second.guardListener;
    std::unique_ptr<Transport> gone = std::move(it->second.transport);
    // The entry goes before the listener: if removing the listener destroys the Guard, it finds
    // nothing to erase. The transport itself dies last, on return.
    Entries().erase(it);
    app.RemoveListener(guard);
}

}  // namespace Tovalen::Engine::Native
