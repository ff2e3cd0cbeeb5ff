#pragma once
// What every SDK transport must do, run against the fake and the JNI one
// alike: each test program instantiates TransportContract with its maker.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "Tovalen/Engine/Native/Transport.h"

namespace Tovalen::Testing {

struct TransportMaker {
    std::string name;
    std::function<std::unique_ptr<Engine::Native::Transport>()> make;
};
inline void PrintTo(const TransportMaker& maker, std::ostream* os) { *os << maker.name; }

// Records what reaches the game, and on which thread.
class RecordingProxy final : public Engine::Native::ICallbackProxy, public Engine::Native::IReceiver {
public:
    std::vector<std::string> seen;
    std::vector<std::thread::id> threads;
    void onCallback(int32_t id, const std::string& content) override { Add("callback " + std::to_string(id) + " " + content); }
    void onEvent(const std::string& name, const std::string& content) override { Add("event " + name + " " + content); }
    void OnSendCallback(const std::string& message) override { Add("receiver callback " + message); }
    void OnSendEvent(const std::string& message) override { Add("receiver event " + message); }

private:
    void Add(std::string line) {
        seen.push_back(std::move(line));
        threads.push_back(std::this_thread::get_id());
    }
};

class TransportContract : public ::testing::TestWithParam<TransportMaker> {
protected:
    void SetUp() override { transport = GetParam().make(); }

    LogCapture logs;
    std::unique_ptr<Engine::Native::Transport> transport;
    std::shared_ptr<RecordingProxy> proxy = std::make_shared<RecordingProxy>();
};

}  // namespace Tovalen::Testing
