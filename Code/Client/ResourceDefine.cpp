#include "Client/ResourceDefine.h"

namespace Tovalen::GameClient {

std::vector<int32_t> ResourceDefine::WindowIds() {
    std::vector<int32_t> ids;
    ids.reserve(WindowCount);
    for (int32_t i = 0; i < WindowCount; ++i) ids.push_back(FirstWindowId + i);
    return ids;
}

void ResourceDefine::LoadWindowsAsync(const std::vector<int32_t>& ids, std::function<void(int32_t id)> onLoaded,
                                      std::function<void()> onComplete) {
    // Stub: there are no window assets yet, so every window is ready at once.
    for (int32_t id : ids) {
        if (onLoaded) onLoaded(id);
    }
    if (onComplete) onComplete();
}

}  // namespace Tovalen::GameClient
