/*
 * Lets client tests run against an SDK that notes each call and answers from tables. ClientOverSdk
 * builds an App on virtual time, installs the ScriptedSdk as its transport and creates the client
 * over a saved document held in memory. A test sets up the SDK and the archive first, then calls
 * Boot, which runs frames until start-up reports ready. Afterwards it reads the noted calls, or
 * posts answers and events and runs more frames to have them delivered.
 */
#pragma once
// A scripted SDK for client tests, and a client booted over it.

#include <fmt/format.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Client/Client.h"
#include "TestSupport.h"
#include "Tovalen/Engine/Core/App.h"
#include "Tovalen/Engine/Core/ScriptedPlatform.h"
#include "Tovalen/Engine/Native/Platform.h"
#include "Tovalen/Engine/Native/Transport.h"
#include "Tovalen/Plugin/Util/DeviceClock.h"
#include "Tovalen/Plugin/Util/TimeZone.h"

namespace Tovalen::Testing {

// Records every call as "method(arg,...)"; answers "init" at once unless
// told to hold it; string and bool returns come from the tables.
class ScriptedSdk final : public Engine::Native::Transport {
public:
    std::vector<std::string> calls;
    // The transparent comparison lets Lookup search with a string_view without building a string.
    std::map<std::string, std::string, std::less<>> strings;
    std::map<std::string, bool, std::less<>> bools;
    bool holdInit = false;
    std::string initAnswer = R"({"Config":{"LogEnable":false}})";
    int32_t lastInitId = -1;

    Engine::Native::Result Call(std::string_view method, std::span<const Engine::Native::Arg> args,
                                Engine::Native::Returns returns) override {
        std::string line(method);
        line += '(';
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (i > 0) line += ',';
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    // The proxy has no text of its own, so a fixed word stands in the line.
                    // Adopting it gives the transport the object that posted answers and events
                    // are delivered to.
                    if constexpr (std::is_same_v<T, Engine::Native::ProxyArg>) {
                        AdoptProxy(v);
                        line += "proxy";
                    } else if constexpr (std::is_same_v<T, std::string>) {
                        line += v;
                    } else {
                        // Numbers and flags print plainly, a bool as true or false. Strings are
                        // not quoted, so a comma inside one looks like a separator.
                        line += fmt::format("{}", v);
                    }
                },
                args[i]);
        }
        line += ')';
        calls.push_back(line);
        if (method == "init" && !args.empty()) {
            // The first argument of init has to be an int32_t; any other type makes std::get
            // throw. The number is kept even when the answer is held, so a test can send it later.
            lastInitId = std::get<int32_t>(args[0]);
            if (!holdInit) PostCallback(lastInitId, initAnswer);
        }
        Engine::Native::Result r;
        // Only the kind of result asked for is looked up. A method without an entry returns an
        // empty string or false.
        if (returns == Engine::Native::Returns::String) r.text = Lookup(strings, method, std::string());
        if (returns == Engine::Native::Returns::Bool) r.flag = Lookup(bools, method, false);
        return r;
    }

    bool Called(std::string_view line) const {
        return std::find(calls.begin(), calls.end(), line) != calls.end();
    }

private:
    template <class M, class V>
    static V Lookup(const M& map, std::string_view key, V def) {
        auto it = map.find(key);
        return it == map.end() ? def : it->second;
    }
};

// The saved document as a text the test sets; writes are kept.
class TextArchive final : public GameClient::IArchiveStore {
public:
    std::string primary = "{}";
    std::vector<std::string> writes;
    // The backup is always an empty object, so a test controls only the primary document.
    std::string GetArchive(bool backup) override { return backup ? "{}" : primary; }
    // Writes are collected but not read back. To play a restart, a test copies one of them into
    // primary.
    void SaveArchive(const std::string& text, bool) override { writes.push_back(text); }
};

// An App on virtual time over a scripted platform, a client and the SDK.
class ClientOverSdk {
public:
    explicit ClientOverSdk(int64_t deviceNow = 1'700'000'000) : now(deviceNow) {
        // Reads now at each call, so a test moves the device time by changing the field. The
        // function captures this, so the object must not be copied or moved.
        Plugin::Util::DeviceClock::SetSource([this] { return now; });
        Plugin::Util::DeviceClock::SetTimeZone(std::make_shared<Plugin::Util::FixedTimeZone>(0));
        Engine::AppSettings settings;
        settings.clock = Engine::ClockMode::Virtual;
        settings.dataDir = scratch.Path();
        settings.urlLauncher = [this](const std::vector<std::string>& argv) {
            // Keeps the last argument of the command, the address itself, and reports success
            // without starting anything.
            opened.push_back(argv.back());
            return true;
        };
        app = std::make_unique<Engine::App>(platform, settings);
        auto owned = std::make_unique<ScriptedSdk>();
        // Taken before ownership passes to the transport slot. The plain pointer is for the tests'
        // use and must not outlive its owner.
        sdk = owned.get();
        Engine::Native::SetTransport(*app, std::move(owned));
        client = std::make_unique<GameClient::Client>(*app, archive);
    }
    ~ClientOverSdk() {
        // The client refers to the App and has to go first. The clock source is reset last,
        // because it would otherwise keep pointing into this object and affect the next test.
        client.reset();
        app.reset();
        Plugin::Util::DeviceClock::Reset();
    }

    // PreLoad, then InitStart until ready (or the frame budget runs out).
    bool Boot(int frames = 60) {
        client->PreLoad();
        return Start(frames);
    }
    // Separate from Boot for tests that call PreLoad themselves. ready is never set back, so this
    // works for one start per object.
    bool Start(int frames = 60) {
        client->InitStart([this] { ready = true; }, {});
        for (int i = 0; i < frames && !ready; ++i) app->Frame();
        return ready;
    }

    int64_t now;
    ScratchDir scratch;
    LogCapture logs;
    Engine::ScriptedPlatform platform;
    std::vector<std::string> opened;
    std::unique_ptr<Engine::App> app;
    ScriptedSdk* sdk = nullptr;
    std::shared_ptr<TextArchive> archive = std::make_shared<TextArchive>();
    std::unique_ptr<GameClient::Client> client;
    bool ready = false;
};

}  // namespace Tovalen::Testing
