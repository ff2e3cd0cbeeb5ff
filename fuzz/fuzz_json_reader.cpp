// Arbitrary bytes into the JSON reader. A document that reads must write,
// and the compact text must settle after one round: the first write may
// merge keys that differed only in invalid UTF-8 (both become U+FFFD), but
// text the writer made must read back to exactly itself.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Tovalen/Plugin/Json/Json.h"

using namespace Tovalen::Plugin::Json;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    JTokenPtr root;
    try {
        root = JToken::Parse(text);
    } catch (const JsonException&) {
        return 0;
    }
    if (!root) return 0;
    std::string once = root->ToString();
    JTokenPtr again = JToken::Parse(once);
    if (!again) std::abort();
    std::string twice = again->ToString();
    JTokenPtr third = JToken::Parse(twice);
    if (!third || third->ToString() != twice) std::abort();
    (void)root->ToFormatString();
    (void)root->Copy();
    if (auto object = root->GetObject()) object->Merge(*std::static_pointer_cast<JObject>(again));
    return 0;
}
