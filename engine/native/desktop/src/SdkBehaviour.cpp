/*
 * Turns a JSON behaviour file into an SdkBehaviour, or into one error text that names the
 * offending key. LoadBehaviourFile fetches the text and ParseBehaviour reads it, wrapping the root
 * and each nested object in a Section for the matching Read function. Section checks types and
 * ranges and throws BadBehaviour at the first mistake, which ParseBehaviour turns into the
 * result's error. A key that is absent leaves its field untouched, so the defaults of SdkBehaviour
 * stand.
 */
#include "Tovalen/Engine/Native/Desktop/SdkBehaviour.h"

#include <cmath>
#include <filesystem>
#include <system_error>
#include <initializer_list>
#include <stdexcept>

#include "Tovalen/Plugin/Json/JArray.h"
#include "Tovalen/Plugin/Json/JException.h"
#include "Tovalen/Plugin/Json/JReader.h"
#include "Tovalen/Plugin/Util/FileIO.h"

namespace Tovalen::Engine::Native::Desktop {
namespace Json = Plugin::Json;

namespace {

// Carries the finished error text from any depth of the readers up to ParseBehaviour. Having its
// own type keeps unrelated runtime errors from being reported as mistakes in the file.
struct BadBehaviour : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A key as the error text shows it: control characters (a NUL would cut the
// message short, a line break would forge a log line) become '?', and a long
// key is cut.
std::string Printable(std::string_view key) {
    std::string out;
    // The cast matters where char is signed: bytes of UTF-8 text from 0x80 up would be negative
    // there, pass as below 0x20 and turn into '?'.
    for (char c : key.substr(0, 60)) out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    if (key.size() > 60) out += "...";
    return out;
}

// One object of the file, read key by key; what is left unread is an error.
class Section {
public:
    // Only a reference to the object is kept, so the caller must hold the object while the Section
    // is in use. The path is copied or moved in and may be empty for the top level.
    Section(const Json::JObject& object, std::string path) : object_(object), path_(std::move(path)) {}

    // Makes a misspelt key an error instead of a silent default: "vidoe" under ads gives
    // "ads.vidoe: unknown key". A newly supported key must be added to the list its reader passes
    // here, or files that use it are refused.
    void Keys(std::initializer_list<std::string_view> known) const {
        for (const auto& entry : object_.Entries()) {
            const std::string_view key = entry.node->Name();
            bool found = false;
            for (std::string_view k : known) found = found || k == key;
            if (!found) throw BadBehaviour(Where(key) + ": unknown key");
        }
    }

    // Writes to out only after every check has passed. Both ends count, so 0 and 3600 are accepted
    // and 3600.5 is not.
    void Seconds(std::string_view key, double& out) const {
        if (const Json::JToken* t = object_.Find(key)) {
            if (!t->IsNumber()) throw BadBehaviour(Where(key) + ": expected a number of seconds");
            const double v = t->AsDouble();
            // NaN compares false with both bounds, so the isfinite test is what stops it.
            if (!std::isfinite(v) || v < 0 || v > 3600)
                throw BadBehaviour(Where(key) + ": expected seconds from 0 to 3600");
            out = v;
        }
    }
    void Units(std::string_view key, float& out) const {
        if (const Json::JToken* t = object_.Find(key)) {
            // Anything that is not a number becomes -1, which fails the range test below, so a
            // wrong type and a wrong size share one message.
            const double v = t->IsNumber() ? t->AsDouble() : -1;
            if (!(v > 0 && v <= 1920)) throw BadBehaviour(Where(key) + ": expected canvas units from 1 to 1920");
            out = static_cast<float>(v);
        }
    }
    void Flag(std::string_view key, bool& out) const {
        if (const Json::JToken* t = object_.Find(key)) {
            if (!t->IsBool()) throw BadBehaviour(Where(key) + ": expected true or false");
            out = t->AsBool();
        }
    }
    void Text(std::string_view key, std::string& out) const {
        if (const Json::JToken* t = object_.Find(key)) {
            if (!t->IsString()) throw BadBehaviour(Where(key) + ": expected a text");
            out = t->AsString();
        }
    }
    // Maps a word in the file to a value of E. The names passed over are gathered on the way, so
    // when none matches, or the value is not a string, the message can list them: expected one of
    // "finish", "abort".
    template <class E>
    void Choice(std::string_view key, E& out, std::initializer_list<std::pair<std::string_view, E>> choices) const {
        const Json::JToken* t = object_.Find(key);
        if (!t) return;
        std::string names;
        for (const auto& [name, value] : choices) {
            if (t->IsString() && t->AsString() == name) {
                out = value;
                return;
            }
            names += names.empty() ? "\"" : ", \"";
            names += std::string(name) + "\"";
        }
        throw BadBehaviour(Where(key) + ": expected one of " + names);
    }
    // Null means the key is absent, which callers must test for; a value of the wrong type throws
    // instead.
    Json::JObjectPtr Object(std::string_view key) const {
        const Json::JToken* t = object_.Find(key);
        if (!t) return nullptr;
        if (!t->IsObject()) throw BadBehaviour(Where(key) + ": expected an object");
        return t->AsObject();
    }
    const Json::JToken* Find(std::string_view key) const { return object_.Find(key); }
    // Under the path "ads" the key "video" gives "ads.video"; with the empty top-level path it is
    // just "video".
    std::string Where(std::string_view key) const {
        return path_.empty() ? Printable(key) : path_ + "." + Printable(key);
    }

private:
    const Json::JObject& object_;
    std::string path_;
};

void ReadConfig(const Section& s, SdkBehaviour& b) {
    s.Keys({"file", "values", "delay", "watch", "updates"});
    s.Text("file", b.configFile);
    // Stays null when the file has no "values", unlike in an update below, where the key is
    // required.
    b.configValues = s.Object("values");
    s.Seconds("delay", b.initDelay);
    s.Flag("watch", b.watchConfig);
    if (const Json::JToken* updates = s.Find("updates")) {
        if (!updates->IsArray()) throw BadBehaviour(s.Where("updates") + ": expected a list");
        const Json::JArrayPtr list = updates->AsArray();
        // Each one is a configuration push the game takes in on its main thread.
        if (list->Count() > kMaxConfigUpdates)
            throw BadBehaviour(s.Where("updates") + ": at most " + std::to_string(kMaxConfigUpdates) + " updates, not " +
                               std::to_string(list->Count()));
        for (int32_t i = 0; i < list->Count(); ++i) {
            const Json::JTokenPtr item = list->At(i);
            // The index goes into the path, so a bad delay in the third update is reported as
            // config.updates[2].after.
            const std::string where = s.Where("updates") + "[" + std::to_string(i) + "]";
            if (!item->IsObject()) throw BadBehaviour(where + ": expected an object");
            const Section u(*item->AsObject(), where);
            u.Keys({"after", "values"});
            ConfigUpdate update;
            u.Seconds("after", update.after);
            update.values = u.Object("values");
            if (!update.values) throw BadBehaviour(where + ".values: missing");
            // Updates keep the order of the file; nothing here sorts them by "after".
            b.configUpdates.push_back(std::move(update));
        }
    }
}

// Each value is checked on its own and none against another, so an abortAfter longer than
// videoSeconds is accepted here.
void ReadAds(const Section& s, SdkBehaviour& b) {
    s.Keys({"videoReady", "interReady", "video", "click", "videoSeconds", "interSeconds", "abortAfter", "splash",
            "splashDelay", "splashSeconds", "bannerFill", "bannerHeight", "floatHeight"});
    s.Flag("videoReady", b.videoReady);
    s.Flag("interReady", b.interReady);
    s.Choice("video", b.video, {{"finish", VideoAnswer::Finish}, {"abort", VideoAnswer::Abort}});
    s.Flag("click", b.adClick);
    s.Seconds("videoSeconds", b.videoSeconds);
    s.Seconds("interSeconds", b.interSeconds);
    s.Seconds("abortAfter", b.abortAfter);
    s.Flag("splash", b.splash);
    s.Seconds("splashDelay", b.splashDelay);
    s.Seconds("splashSeconds", b.splashSeconds);
    s.Flag("bannerFill", b.bannerFill);
    s.Units("bannerHeight", b.bannerHeight);
    s.Units("floatHeight", b.floatHeight);
}

void ReadStore(const Section& s, SdkBehaviour& b) {
    s.Keys({"purchase", "delay", "consume", "prices", "priceDelay"});
    s.Choice("purchase", b.purchase, {{"buy", DialogAnswer::Accept}, {"cancel", DialogAnswer::Cancel}});
    s.Seconds("delay", b.purchaseDelay);
    // Here E is bool, so the two words set the flag directly, and a plain true or false in the
    // file is refused.
    s.Choice("consume", b.consumeOk, {{"ok", true}, {"fail", false}});
    s.Seconds("priceDelay", b.priceDelay);
    if (const Json::JObjectPtr prices = s.Object("prices")) {
        // The keys in here are free, so there is no Keys check. Prices are kept as text: "4.99" is
        // accepted and the number 4.99 is an error.
        for (const auto& entry : prices->Entries()) {
            if (!entry.node->IsString())
                throw BadBehaviour(s.Where("prices") + "." + Printable(entry.node->Name()) + ": expected a price text");
            b.prices[std::string(entry.node->Name())] = entry.node->AsString();
        }
    }
}

// Signing in and signing out are answered separately but share one delay.
void ReadAccount(const Section& s, SdkBehaviour& b) {
    s.Keys({"signIn", "signOut", "delay", "name"});
    s.Choice("signIn", b.signIn, {{"accept", DialogAnswer::Accept}, {"cancel", DialogAnswer::Cancel}});
    s.Choice("signOut", b.signOut, {{"accept", DialogAnswer::Accept}, {"cancel", DialogAnswer::Cancel}});
    s.Seconds("delay", b.accountDelay);
    s.Text("name", b.accountName);
}

}  // namespace

// An empty error means success. On failure the behaviour is left as BehaviourResult built it,
// never half filled. Exceptions other than the two types caught below pass on to the caller.
BehaviourResult ParseBehaviour(std::string_view text) {
    BehaviourResult result;
    // Repeats the limit for text that did not come through LoadBehaviourFile, or a file that grew
    // after its size was asked. Exactly kMaxBehaviourBytes still passes.
    if (text.size() > kMaxBehaviourBytes) {
        result.error = "larger than 1 MiB, the limit for a behaviour file";
        return result;
    }
    try {
        const Json::JTokenPtr root = Json::JReader::Read(text);
        if (!root || !root->IsObject()) throw BadBehaviour("the file must hold one JSON object");
        const Section top(*root->AsObject(), "");
        top.Keys({"config", "channel", "callDelay", "ads", "store", "account", "cloud"});
        // Filled separately and moved into the result only after the last section has been read,
        // so an error halfway leaves no partial settings behind.
        SdkBehaviour b;
        top.Text("channel", b.channel);
        top.Seconds("callDelay", b.callDelay);
        // Runs a reader only if its section is present. The pointer o keeps the object alive
        // during the call, as Section only refers to it.
        auto section = [&](std::string_view key, void (*read)(const Section&, SdkBehaviour&)) {
            if (const Json::JObjectPtr o = top.Object(key)) read(Section(*o, std::string(key)), b);
        };
        section("config", ReadConfig);
        section("ads", ReadAds);
        section("store", ReadStore);
        section("account", ReadAccount);
        // A lambda without captures is needed to convert to the function pointer that section
        // takes, so it writes through out rather than b.
        section("cloud", [](const Section& s, SdkBehaviour& out) {
            s.Keys({"delay"});
            s.Seconds("delay", out.cloudDelay);
        });
        result.behaviour = std::move(b);
    } catch (const Json::JsonReaderException& e) {
        result.error = std::string("not JSON: ") + e.what();
    } catch (const BadBehaviour& e) {
        result.error = e.what();
    }
    return result;
}

BehaviourResult LoadBehaviourFile(const std::string& path) {
    std::error_code ec;
    // Asked before reading, so a huge file is never read into memory.
    if (const auto size = std::filesystem::file_size(path, ec); !ec && size > kMaxBehaviourBytes) {
        BehaviourResult result;
        result.error = path + ": larger than 1 MiB, the limit for a behaviour file";
        return result;
    }
    // When the size could not be read, control still gets here, and the read itself tells a
    // missing file from other failures.
    const Plugin::Util::FileRead read = Plugin::Util::ReadWholeFile(path);
    if (read.status != Plugin::Util::FileRead::Status::Ok) {
        BehaviourResult result;
        result.error = path + ": " + (read.status == Plugin::Util::FileRead::Status::Missing ? "no such file" : read.error);
        return result;
    }
    BehaviourResult result = ParseBehaviour(read.data);
    // Puts the path in front of the parser's message, as in "sdk.json: ads.video: expected one of
    // ...".
    if (!result.error.empty()) result.error = path + ": " + result.error;
    return result;
}

}  // namespace Tovalen::Engine::Native::Desktop
