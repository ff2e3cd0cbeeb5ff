/*
 * Matches each call by method name and signature together, as JNI looks up a method, and notes
 * most of the calls it knows in lastCall_. Tests read that note back with getConfig("lastCall").
 * Answers and events go through the base class's Post methods from a helper thread that has ended
 * by the time Call returns, so they are queued by then and wait for Deliver.
 */
#pragma once
// An in-process transport that behaves like the Java SDK double
// (java/com/tovalen/Vask.java), so the same contract tests run on both.
// Answers come from a thread of its own, like a real SDK's.

#include <fmt/format.h>

#include <string>
#include <thread>
#include <variant>

#include "Tovalen/Engine/Native/Transport.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Testing {

class FakeSdkTransport final : public Engine::Native::Transport {
public:
    using Arg = Engine::Native::Arg;
    using Result = Engine::Native::Result;
    using Returns = Engine::Native::Returns;

    // Because the signature is compared before any argument is read, the std::get calls below meet
    // the right index and type: "(SI)V" means a string at 0 and an int32 at 1. A call that matches
    // no branch is logged and gives back the default Result.
    Result Call(std::string_view method, std::span<const Arg> args, Returns returns) override {
        const std::string signature = Signature(args, returns);
        const auto s = [&](std::size_t i) { return std::get<std::string>(args[i]); };
        const auto i32 = [&](std::size_t i) { return std::get<int32_t>(args[i]); };
        Result r;
        if (method == "setCallback" && signature == "(P)V") {
            AdoptProxy(std::get<Engine::Native::ProxyArg>(args[0]));
            lastCall_ = "setCallback";
        } else if (method == "init" && signature == "(I)V") {
            lastCall_ = fmt::format("init({})", i32(0));
            // The id is copied into the lambda on the calling thread; the helper thread does not
            // read args.
            FromThread([this, cb = i32(0)] { PostCallback(cb, R"({"Config":{"LogEnable":false}})"); });
        } else if (method == "getConfig" && signature == "(S)S") {
            // Leaves lastCall_ as it is, so reading the note does not overwrite it. Another key is
            // echoed: "ads" gives "value:ads".
            r.text = s(0) == "lastCall" ? lastCall_ : "value:" + s(0);
        } else if (method == "getChannelName" && signature == "()S") {
            r.text = "TestChannel";
        } else if (method == "isVideoAdsReady" && signature == "(S)Z") {
            lastCall_ = fmt::format("isVideoAdsReady({})", s(0));
            r.flag = s(0) == "ready";
        } else if (method == "vibrator" && signature == "(II)V") {
            lastCall_ = fmt::format("vibrator({},{})", i32(0), i32(1));
        } else if (method == "localNotification" && signature == "(SSJZ)V") {
            lastCall_ = fmt::format("localNotification({},{},{},{})", s(0), s(1), std::get<int64_t>(args[2]),
                                    std::get<bool>(args[3]));
        } else if (method == "exit" && signature == "()V") {
            // Stands for a Java method that throws: the caller sees a log line and an empty
            // Result, not a C++ exception.
            Plugin::Util::LogError("[Native] exit()V failed: java.lang.IllegalStateException: exit refused");
        } else if (method == "signIn" && signature == "(SI)V") {
            lastCall_ = fmt::format("signIn({},{})", s(0), i32(1));
            FromThread([this, type = s(0), cb = i32(1)] {
                // The event is posted before the answer, and the contract test expects them in
                // this order.
                PostEvent("Login.Start", type);
                PostCallback(cb, R"({"Status":true,"UserID":"u 1"})");
            });
        } else if (method == "runFunction" && signature == "(SSI)V") {
            lastCall_ = fmt::format("runFunction({},{},{})", s(0), s(1), i32(2));
            if (s(0) == "send") {
                const std::string param = s(1);
                // Only the first bar splits, so "OnSendCallback|7|{}" gives the message "7|{}".
                // Without a bar, npos + 1 wraps to 0 and name and message are both the whole text.
                const auto bar = param.find('|');
                const std::string name = param.substr(0, bar);
                std::string message = param.substr(bar + 1);
                if (name == "OnSendCallback") {
                    PostReceiverCallback(std::move(message));
                } else if (name == "OnSendEvent") {
                    PostReceiverEvent(std::move(message));
                } else {
                    Plugin::Util::LogError(fmt::format("[Native] unknown receiver method \"{}\" dropped", name));
                }
            }
        } else {
            Plugin::Util::LogError(fmt::format("[Native] {}{} failed: java.lang.NoSuchMethodError: {}", method,
                                               signature, method));
        }
        return r;
    }

private:
    // A compact form of the JNI signature: S string, I, J, Z, P proxy.
    static std::string Signature(std::span<const Arg> args, Returns returns) {
        std::string sig = "(";
        // The letter is picked by the variant's index, so this string must keep the order of the
        // alternatives in Arg. Two int32 arguments and no return value give "(II)V".
        for (const Arg& a : args) sig += "SIJZP"[a.index()];
        sig += ')';
        sig += returns == Returns::String ? 'S' : returns == Returns::Bool ? 'Z' : 'V';
        return sig;
    }
    template <class F>
    static void FromThread(F&& fn) {
        // Posting from another thread shows that delivery does not depend on the posting thread.
        // The join keeps Pending() exact after Call and keeps `this` valid for the lambda.
        std::thread t(std::forward<F>(fn));
        t.join();
    }

    std::string lastCall_;
};

}  // namespace Tovalen::Testing
