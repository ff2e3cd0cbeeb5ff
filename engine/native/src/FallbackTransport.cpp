/*
 * Keeps the game running without an SDK by adopting proxies, answering "init" and returning empty
 * results.
 */
#include "Tovalen/Engine/Native/FallbackTransport.h"

#include <fmt/format.h>

#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Engine::Native {

Result FallbackTransport::Call(std::string_view method, std::span<const Arg> args, Returns /*returns*/) {
    for (const Arg& arg : args) {
        if (const auto* proxy = std::get_if<ProxyArg>(&arg)) {
            AdoptProxy(*proxy);
        }
    }
    if (method == "init" && !args.empty()) {
        // No answer is posted for a negative id or a first argument that is not an int32. A posted
        // one waits for Deliver.
        if (const auto* id = std::get_if<int32_t>(&args[0]); id != nullptr && *id >= 0) {
            PostCallback(*id, R"({"Config":{}})");
        }
        return {};
    }
    if (method != "setCallback") {
        Plugin::Util::LogInfo(fmt::format("[Native] no SDK on this build: {} ignored", method));
    }
    return {};
}

}  // namespace Tovalen::Engine::Native
