// Arbitrary bytes into the JSON reader. A document that reads must write,
// and its compact text must read back to the same compact text.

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
    if (!again || again->ToString() != once) std::abort();
    (void)root->ToFormatString();
    (void)root->Copy();
    if (auto object = root->GetObject()) object->Merge(*std::static_pointer_cast<JObject>(again));
    return 0;
}
