#pragma once
// The Android transport: the SDK object is what the static method "ins" of
// "com.tovalen.Vask" returns, obtained on the first call and kept. Calls are
// made by name with a JNI signature built from the argument kinds:
//   string -> Ljava/lang/String;   int32 -> I   int64 -> J   bool -> Z
//   callback proxy -> Lcom/tovalen/VaskBridge;
//   returns: nothing -> V   string -> Ljava/lang/String;   bool -> Z
// The proxy is a com.tovalen.engine.VaskBridgeProxy (engine/native/java),
// whose native methods post to this transport's queue; its static
// sendMessage(method, message) posts receiver messages to the newest live
// JNI transport. A Java exception thrown by a call (or by a missing method)
// is logged with its text and cleared; the call gives the empty value.
// Threads that are not attached to the VM are attached on their first call
// and detached when they end. Strings cross as UTF-16, so any Unicode text
// (including characters outside the BMP) survives both ways.

#include <jni.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "Tovalen/Engine/Native/Transport.h"

namespace Tovalen::Engine::Native {

class JniTransport final : public Transport {
public:
    // The classes are looked up here, so construct on a thread that can
    // see the application's classes (the main thread on Android).
    explicit JniTransport(JavaVM* vm);
    ~JniTransport() override;

    // The transport on the process's Java VM, or nullptr (logged) when
    // there is none or the classes are missing.
    static std::unique_ptr<JniTransport> ForCreatedVm();

    // False when the classes were not found; every call then logs and
    // answers the empty value.
    bool IsReady() const { return vaskClass_ != nullptr && proxyClass_ != nullptr; }

    Result Call(std::string_view method, std::span<const Arg> args, Returns returns) override;

private:
    JNIEnv* Env();
    jobject Instance(JNIEnv* env);
    // Logs and clears a pending exception; true when there was one.
    bool Failed(JNIEnv* env, std::string_view what);

    JavaVM* vm_ = nullptr;
    jclass vaskClass_ = nullptr;   // global refs
    jclass proxyClass_ = nullptr;
    jobject instance_ = nullptr;
    jmethodID proxyCtor_ = nullptr;
    int64_t handle_ = 0;
    std::mutex mutex_;  // instance_ and methods_
    std::map<std::string, jmethodID, std::less<>> methods_;
};

// UTF-8 <-> UTF-16 for Java strings; ill-formed input becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace Tovalen::Engine::Native
