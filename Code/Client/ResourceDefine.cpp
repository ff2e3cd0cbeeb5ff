/*
 * Lists the window ids from GameUI::kWindows and passes a load request to the current UI manager.
 * Without a manager the callbacks run inside the call itself, so a caller must be ready for
 * completion before LoadWindowsAsync returns.
 */
#include "Client/ResourceDefine.h"

#include "Client/Client.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "UI/UILauncher.h"
#include "UI/WindowEnum.h"

namespace Tovalen::GameClient {

static_assert(GameUI::kWindows.size() == ResourceDefine::WindowCount, "one resource per window");

std::vector<int32_t> ResourceDefine::WindowIds() {
    std::vector<int32_t> ids;
    ids.reserve(WindowCount);
    for (const GameUI::WindowEntry& e : GameUI::kWindows) ids.push_back(GameUI::ToInt(e.id));
    return ids;
}

void ResourceDefine::LoadWindowsAsync(const std::vector<int32_t>& ids, std::function<void(int32_t id)> onLoaded,
                                      std::function<void()> onComplete) {
    Engine::UIManager* ui = Engine::UIManager::Current();
    if (!ui) {
        Client::Log("[Client] No window framework: window resources are not loaded");
        for (int32_t id : ids) {
            // Either callback may be left empty; calling an empty std::function would throw.
            if (onLoaded) onLoaded(id);
        }
        if (onComplete) onComplete();
        return;
    }
    // By now every module exists: the economy's toast can point at the real one.
    GameUI::UILauncher::InstallLinks();
    // The callbacks are moved away here, so nothing after this line may use them.
    ui->LoadAllAsync(ids, std::move(onLoaded), std::move(onComplete));
}

}  // namespace Tovalen::GameClient
