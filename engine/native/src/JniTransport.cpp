/*
 * Calls the Java SDK object by method name and brings its answers back to the transport's queue.
 * The constructor finds the classes, binds the native functions and enters the transport in a
 * registry; Call then builds a signature from the arguments, finds the method and invokes it. Java
 * answers through the native functions, which convert the text and look the transport up by
 * handle. The registry's lock guards that lookup, while mutex_ guards the kept instance and the
 * method ids.
 */
#include "Tovalen/Engine/Native/JniTransport.h"

#include <fmt/format.h>

#include <functional>
#include <utility>
#include <vector>

#include "Tovalen/Plugin/Json/Utf8.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Engine::Native {

namespace Util = Plugin::Util;
namespace Json = Plugin::Json;

namespace {

constexpr const char* kVaskClass = "com/tovalen/Vask";
constexpr const char* kProxyClass = "com/tovalen/engine/VaskBridgeProxy";
constexpr const char* kBridgeSig = "Lcom/tovalen/VaskBridge;";
constexpr const char* kStringSig = "Ljava/lang/String;";

// Live transports by the handle their Java proxies carry. Natives post under
// this lock, so a transport cannot go away in the middle of a post.
struct Registry {
    std::mutex mutex;
    std::map<int64_t, JniTransport*> live;
    // Counted up before use, so handles start at 1 and are not reused: a late answer from an old
    // Java proxy cannot reach a newer transport.
    int64_t next = 0;
};

Registry& Live() {
    static Registry registry;
    return registry;
}

// A null Java string becomes "". The region is copied into our own buffer, so there is nothing to
// release afterwards.
std::string ToUtf8(JNIEnv* env, jstring text) {
    if (text == nullptr) {
        return {};
    }
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return Utf16ToUtf8(units);
}

jstring ToJava(JNIEnv* env, std::string_view text) {
    const std::u16string units = Utf8ToUtf16(text);
    // NewString takes UTF-16 with a length. NewStringUTF would expect Java's modified UTF-8, which
    // writes characters outside the BMP differently. The result is a local reference that Call's
    // frame frees.
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

// The post runs with the registry locked, so it must not touch the registry itself; the callers
// here only queue an item.
void PostToHandle(jlong handle, const std::function<void(JniTransport&)>& post) {
    Registry& registry = Live();
    std::lock_guard lock(registry.mutex);
    auto it = registry.live.find(handle);
    if (it == registry.live.end()) {
        Util::LogError("[Native] an answer for a transport that is gone was dropped");
        return;
    }
    post(*it->second);
}

void JNICALL NativeOnCallback(JNIEnv* env, jclass, jlong handle, jint id, jstring content) {
    // Converted before the lock is taken, which keeps JNI work out of the locked part.
    std::string text = ToUtf8(env, content);
    PostToHandle(handle, [&](JniTransport& t) { t.PostCallback(id, std::move(text)); });
}

void JNICALL NativeOnEvent(JNIEnv* env, jclass, jlong handle, jstring name, jstring content) {
    std::string eventName = ToUtf8(env, name);
    std::string text = ToUtf8(env, content);
    PostToHandle(handle, [&](JniTransport& t) { t.PostEvent(std::move(eventName), std::move(text)); });
}

void JNICALL NativeSendMessage(JNIEnv* env, jclass, jstring method, jstring message) {
    const std::string name = ToUtf8(env, method);
    std::string text = ToUtf8(env, message);
    Registry& registry = Live();
    std::lock_guard lock(registry.mutex);
    if (registry.live.empty()) {
        Util::LogError("[Native] a receiver message with no transport was dropped");
        return;
    }
    // The static Java method carries no handle. Keys only grow, so the last entry is the newest
    // transport.
    JniTransport& target = *registry.live.rbegin()->second;
    if (name == "OnSendCallback") {
        target.PostReceiverCallback(std::move(text));
    } else if (name == "OnSendEvent") {
        target.PostReceiverEvent(std::move(text));
    } else {
        Util::LogError(fmt::format("[Native] unknown receiver method \"{}\" dropped", name));
    }
}

// Detaches a thread this transport attached, when the thread ends.
struct Detacher {
    JavaVM* vm = nullptr;
    ~Detacher() {
        if (vm != nullptr) vm->DetachCurrentThread();
    }
};

// Pops the local frame of one call, whatever way the call ends.
struct LocalFrame {
    JNIEnv* env;
    ~LocalFrame() { env->PopLocalFrame(nullptr); }
};

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // The byte count is enough: no sequence yields more UTF-16 units than it has bytes, and four
    // bytes give two units.
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        // Stays U+FFFD for a byte that cannot lead a sequence: a stray continuation, C0 and C1,
        // which could only start overlong forms, and F5 upwards, beyond U+10FFFF. Such a byte is
        // consumed alone.
        char32_t cp = 0xFFFD;
        int extra = 0;
        const unsigned char lead = *p;
        if (lead < 0x80) {
            cp = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            cp = lead & 0x1F;
            extra = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            cp = lead & 0x0F;
            extra = 2;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            cp = lead & 0x07;
            extra = 3;
        }
        ++p;
        if (extra > 0) {
            if (end - p < extra) {
                cp = 0xFFFD;
                p = end;
            } else {
                bool ok = true;
                for (int i = 0; i < extra; ++i) {
                    if ((p[i] & 0xC0) != 0x80) {
                        ok = false;
                        break;
                    }
                    // Each continuation byte adds six bits: E2 82 AC starts at 0x2, goes to 0x82
                    // and ends at 0x20AC.
                    cp = (cp << 6) | (p[i] & 0x3F);
                }
                // Rejects values written with more bytes than they need, such as E0 80 80 for
                // zero. Two-byte forms need no test, as their leads start at C2.
                const bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
                if (!ok || overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
                    cp = 0xFFFD;
                    // Resynchronise on the next byte that is not a continuation.
                    while (p < end && (*p & 0xC0) == 0x80) ++p;
                } else {
                    p += extra;
                }
            }
        } else if (lead >= 0x80) {
            cp = 0xFFFD;
        }
        if (cp >= 0x10000) {
            // Splits the value into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits 0x3D
            // give D83D and whose lower ten bits 0x200 give DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // A high surrogate counts only with a low one right after it: D83D DE00 gives 0x10000 +
        // 0xF400 + 0x200 = 0x1F600, and the second unit is skipped. At the end of the text it
        // falls through to the lone case.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;  // a lone surrogate
        }
        Json::AppendUtf8(out, cp);
    }
    return out;
}

// Any early return leaves both class members null, so IsReady stays false and Call answers with
// empty values.
JniTransport::JniTransport(JavaVM* vm) : vm_(vm) {
    JNIEnv* env = vm_ != nullptr ? Env() : nullptr;
    if (env == nullptr) {
        Util::LogError("[Native] no Java VM: the SDK cannot be reached");
        return;
    }
    jclass vask = env->FindClass(kVaskClass);
    // Failed also clears the exception, which has to happen before the next JNI lookup.
    if (Failed(env, "find com.tovalen.Vask")) vask = nullptr;
    jclass proxy = env->FindClass(kProxyClass);
    if (Failed(env, "find com.tovalen.engine.VaskBridgeProxy")) proxy = nullptr;
    // Local references of a thread attached from native code live until it
    // detaches: give them back on every way out.
    struct Locals {
        JNIEnv* env;
        jclass a;
        jclass b;
        ~Locals() {
            if (a != nullptr) env->DeleteLocalRef(a);
            if (b != nullptr) env->DeleteLocalRef(b);
        }
    } locals{env, vask, proxy};
    if (vask == nullptr || proxy == nullptr) {
        return;
    }
    // After the environment and class, the parameters of each function must match its signature
    // here; the leading J is the transport's handle.
    static const JNINativeMethod natives[] = {
        {const_cast<char*>("nativeOnCallback"), const_cast<char*>("(JILjava/lang/String;)V"),
         reinterpret_cast<void*>(&NativeOnCallback)},
        {const_cast<char*>("nativeOnEvent"), const_cast<char*>("(JLjava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&NativeOnEvent)},
        {const_cast<char*>("sendMessage"), const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&NativeSendMessage)},
    };
    if (env->RegisterNatives(proxy, natives, 3) != JNI_OK || Failed(env, "register the proxy's natives")) {
        return;
    }
    proxyCtor_ = env->GetMethodID(proxy, "<init>", "(J)V");
    if (Failed(env, "find the proxy's constructor") || proxyCtor_ == nullptr) {
        return;
    }
    // Global references are needed because the local ones are deleted on return and belong to this
    // thread alone. They are stored only once everything above has succeeded.
    vaskClass_ = static_cast<jclass>(env->NewGlobalRef(vask));
    proxyClass_ = static_cast<jclass>(env->NewGlobalRef(proxy));
    Registry& registry = Live();
    std::lock_guard lock(registry.mutex);
    // Registered last, so answers can only find a transport that is fully set up.
    handle_ = ++registry.next;
    registry.live[handle_] = this;
}

JniTransport::~JniTransport() {
    {
        Registry& registry = Live();
        std::lock_guard lock(registry.mutex);
        // Leaves the registry first: the lock waits for a post in progress, and later answers find
        // no entry. A transport that was never registered has handle 0, which matches nothing.
        registry.live.erase(handle_);
    }
    JNIEnv* env = vm_ != nullptr ? Env() : nullptr;
    if (env == nullptr) return;
    for (jobject ref : {static_cast<jobject>(vaskClass_), static_cast<jobject>(proxyClass_), instance_}) {
        if (ref != nullptr) env->DeleteGlobalRef(ref);
    }
}

std::unique_ptr<JniTransport> JniTransport::ForCreatedVm() {
    JavaVM* vm = nullptr;
    jsize count = 0;
    if (JNI_GetCreatedJavaVMs(&vm, 1, &count) != JNI_OK || count == 0) {
        Util::LogError("[Native] no Java VM in this process");
        return nullptr;
    }
    auto transport = std::make_unique<JniTransport>(vm);
    // A transport whose setup failed is destroyed here, and the caller can choose another.
    return transport->IsReady() ? std::move(transport) : nullptr;
}

// A JNIEnv belongs to one thread, so it is fetched for every use and not kept in a member.
JNIEnv* JniTransport::Env() {
    JNIEnv* env = nullptr;
    const jint rc = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (rc == JNI_OK) {
        return env;
    }
    if (rc != JNI_EDETACHED) {
        return nullptr;
    }
#if defined(__ANDROID__)
    // The two platforms' JNI headers declare this parameter with different types, hence the cast
    // in the other branch.
    const jint attached = vm_->AttachCurrentThread(&env, nullptr);
#else
    const jint attached = vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
#endif
    if (attached != JNI_OK) {
        return nullptr;
    }
    // Reached only by threads attached just now. Threads the VM already knew returned above, so
    // they are not detached behind Java's back.
    thread_local Detacher detacher;
    detacher.vm = vm_;
    return env;
}

bool JniTransport::Failed(JNIEnv* env, std::string_view what) {
    if (!env->ExceptionCheck()) {
        return false;
    }
    jthrowable thrown = env->ExceptionOccurred();
    // Cleared before asking the exception for its text, since JNI forbids most calls while one is
    // pending.
    env->ExceptionClear();
    std::string text = "(no description)";
    if (thrown != nullptr) {
        jclass cls = env->GetObjectClass(thrown);
        jmethodID toString = env->GetMethodID(cls, "toString", "()Ljava/lang/String;");
        if (toString != nullptr && !env->ExceptionCheck()) {
            auto description = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
            if (!env->ExceptionCheck()) {
                text = ToUtf8(env, description);
            }
            env->DeleteLocalRef(description);
        }
        // toString may itself throw; that second exception is dropped and the default text is
        // logged.
        env->ExceptionClear();
        // Deleted by hand because the constructor calls this outside any local frame.
        env->DeleteLocalRef(cls);
        env->DeleteLocalRef(thrown);
    }
    Util::LogError(fmt::format("[Native] {} failed: {}", what, text));
    return true;
}

jobject JniTransport::Instance(JNIEnv* env) {
    // Held while "ins" runs, so two threads cannot both fetch the object. It also means "ins" must
    // not call back into Call on the same thread. A failure is not remembered, and the next call
    // tries again.
    std::lock_guard lock(mutex_);
    if (instance_ != nullptr) {
        return instance_;
    }
    jmethodID ins = env->GetStaticMethodID(vaskClass_, "ins", "()Lcom/tovalen/Vask;");
    if (Failed(env, "find Vask.ins") || ins == nullptr) {
        return nullptr;
    }
    jobject local = env->CallStaticObjectMethod(vaskClass_, ins);
    if (Failed(env, "Vask.ins") || local == nullptr) {
        if (local == nullptr) Util::LogError("[Native] Vask.ins gave no object");
        return nullptr;
    }
    // The local reference would end with the caller's frame; the global one serves all threads
    // until the destructor.
    instance_ = env->NewGlobalRef(local);
    env->DeleteLocalRef(local);
    return instance_;
}

Result JniTransport::Call(std::string_view method, std::span<const Arg> args, Returns returns) {
    if (!IsReady()) {
        Util::LogError(fmt::format("[Native] {} dropped: the SDK classes are missing", method));
        return {};
    }
    JNIEnv* env = Env();
    if (env == nullptr) {
        Util::LogError(fmt::format("[Native] {} dropped: cannot attach this thread", method));
        return {};
    }
    // Room for one reference per argument plus a few for the class, the result and error texts.
    // LocalFrame is made only after the push succeeded, so pushes and pops stay paired.
    if (env->PushLocalFrame(static_cast<jint>(args.size()) + 8) != JNI_OK) {
        Failed(env, "reserve local references");
        return {};
    }
    LocalFrame frame{env};
    jobject target = Instance(env);
    if (target == nullptr) {
        return {};
    }

    // Built along with the values: an int32 and a string with no return give
    // "(ILjava/lang/String;)V".
    std::string signature = "(";
    std::vector<jvalue> values(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        const Arg& arg = args[i];
        jvalue& value = values[i];
        if (const auto* text = std::get_if<std::string>(&arg)) {
            value.l = ToJava(env, *text);
            if (Failed(env, "make a string")) return {};
            signature += kStringSig;
        } else if (const auto* i32 = std::get_if<int32_t>(&arg)) {
            value.i = *i32;
            signature += 'I';
        } else if (const auto* i64 = std::get_if<int64_t>(&arg)) {
            value.j = *i64;
            signature += 'J';
        } else if (const auto* flag = std::get_if<bool>(&arg)) {
            value.z = *flag ? JNI_TRUE : JNI_FALSE;
            signature += 'Z';
        } else if (const auto* proxy = std::get_if<ProxyArg>(&arg)) {
            AdoptProxy(*proxy);
            // The Java object holds just the handle, while the game's proxy stays on this side
            // through AdoptProxy. An empty ProxyArg is passed as Java null but still counts in the
            // signature.
            value.l = *proxy ? env->NewObject(proxyClass_, proxyCtor_, static_cast<jlong>(handle_)) : nullptr;
            if (Failed(env, "make the callback proxy")) return {};
            signature += kBridgeSig;
        }
    }
    signature += ')';
    signature += returns == Returns::String ? kStringSig : returns == Returns::Bool ? "Z" : "V";

    const std::string name(method);
    jmethodID id = nullptr;
    {
        // The lock covers only the lookup and is released before the Java method runs, so that
        // method may call back in.
        std::lock_guard lock(mutex_);
        // The signature is part of the key because one name can have several overloads.
        const std::string key = name + signature;
        auto it = methods_.find(key);
        if (it != methods_.end()) {
            id = it->second;
        } else {
            jclass cls = env->GetObjectClass(target);
            id = env->GetMethodID(cls, name.c_str(), signature.c_str());
            // Only found methods are kept; an unknown one is looked up and logged each time. Its
            // pending exception is cleared by Failed below.
            if (id != nullptr) methods_.emplace(key, id);
        }
    }
    const std::string what = name + signature;
    if (Failed(env, what) || id == nullptr) {
        return {};
    }

    Result result;
    switch (returns) {
    case Returns::Nothing:
        env->CallVoidMethodA(target, id, values.data());
        Failed(env, what);
        break;
    case Returns::Bool: {
        const jboolean flag = env->CallBooleanMethodA(target, id, values.data());
        // The returned value means nothing after an exception, so the flag keeps its default of
        // false.
        if (!Failed(env, what)) result.flag = flag == JNI_TRUE;
        break;
    }
    case Returns::String: {
        auto text = static_cast<jstring>(env->CallObjectMethodA(target, id, values.data()));
        // A Java null comes back as "", the same as a failed call.
        if (!Failed(env, what)) result.text = ToUtf8(env, text);
        break;
    }
    }
    return result;
}

}  // namespace Tovalen::Engine::Native
