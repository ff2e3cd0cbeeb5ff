#include <gtest/gtest.h>

#include <jni.h>

#include <cstdlib>
#include <thread>

#include "TransportContract.h"
#include "Tovalen/Engine/Native/JniTransport.h"

using namespace Tovalen::Engine::Native;
using Tovalen::Testing::RecordingProxy;
using Tovalen::Testing::TransportContract;
using Tovalen::Testing::TransportMaker;

// Sanitizer builds: the VM is never destroyed (it cannot be), so what it
// allocates for itself is reported as leaked at exit; and it handles its own
// SIGSEGV (implicit null checks, safepoints), which the address sanitizer
// must leave to it. Our code's leaks are still reported.
extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm.so\nleak:libjava.so\nleak:libjli.so\n"; }
extern "C" const char* __asan_default_options() { return "handle_segv=0:allow_user_segv_handler=1"; }

namespace {

// One VM per process, and it cannot be created again: every test shares it.
JavaVM* TestVm() {
    static JavaVM* vm = [] {
        std::string classPath = "-Djava.class.path=" TOVALEN_TEST_CLASSES;
        JavaVMOption options[2];
        options[0].optionString = classPath.data();
        options[1].optionString = const_cast<char*>("-Xrs");  // leave signals to the test runner
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
            std::abort();
        }
        return created;
    }();
    return vm;
}

std::unique_ptr<Transport> MakeJni() {
    auto transport = std::make_unique<JniTransport>(TestVm());
    EXPECT_TRUE(transport->IsReady());
    return transport;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Jni, TransportContract, ::testing::Values(TransportMaker{"Jni", MakeJni}),
                         [](const auto& p) { return p.param.name; });

TEST(JniTransport, CallsFromAThreadTheVmHasNotSeenAttachIt) {
    auto transport = MakeJni();
    std::string channel;
    std::thread([&] { channel = transport->CallString("getChannelName"); }).join();
    EXPECT_EQ(channel, "TestChannel");
}

TEST(JniTransport, TheSdkObjectIsTakenOnceAndKept) {
    auto transport = MakeJni();
    transport->CallVoid("vibrator", {Arg(int32_t{1}), Arg(int32_t{2})});
    // The double is a singleton: a second transport sees the same object.
    auto other = MakeJni();
    EXPECT_EQ(other->CallString("getConfig", {Arg(std::string("lastCall"))}), "vibrator(1,2)");
}

TEST(JniTransport, AnswersForATransportThatIsGoneAreDropped) {
    Tovalen::Testing::LogCapture logs;
    auto proxy = std::make_shared<RecordingProxy>();
    auto first = MakeJni();
    first->CallVoid("setCallback", {Arg(ProxyArg(proxy))});
    first.reset();
    // The double still holds the first transport's Java proxy.
    auto second = MakeJni();
    second->CallVoid("init", {Arg(int32_t{9})});
    EXPECT_TRUE(logs.Has("transport that is gone"));
    EXPECT_EQ(second->Pending(), 0u);
}

TEST(JniUtf, ConversionRoundTripsAndRepairsIllFormedText) {
    const std::string good = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x8E\x89";
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(good)), good);
    EXPECT_EQ(Utf8ToUtf16(good).size(), 5u);  // the emoji is a surrogate pair
    struct Case {
        std::string in;
        std::u16string out;
    };
    for (const Case& c : {Case{"\xFF", u"\uFFFD"}, Case{"a\xC3", u"a\uFFFD"}, Case{"\xC0\xAF", u"\uFFFD\uFFFD"},
                          Case{"\xED\xA0\x80z", u"\uFFFDz"}, Case{"\xE4\xB8z", u"\uFFFDz"}}) {
        EXPECT_EQ(Utf8ToUtf16(c.in), c.out) << c.in;
    }
    EXPECT_EQ(Utf16ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");
}
