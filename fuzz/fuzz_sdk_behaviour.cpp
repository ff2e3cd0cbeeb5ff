// Arbitrary text as a desktop SDK behaviour file, and as cloud names: the
// parser either gives a behaviour or an error text, never both, and never
// crashes; a name the cloud folder stores is servable and has no way up.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Tovalen/Engine/Native/Desktop/CloudFolder.h"
#include "Tovalen/Engine/Native/Desktop/SdkBehaviour.h"

using namespace Tovalen::Engine::Native::Desktop;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const BehaviourResult r = ParseBehaviour(text);
    if (r.behaviour.has_value() == !r.error.empty()) std::abort();
    if (const auto stored = CloudFolder::StoredName(text)) {
        if (!CloudFolder::IsServableName(*stored) || stored->find('/') != std::string::npos) std::abort();
    }
    return 0;
}
