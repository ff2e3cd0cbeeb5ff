#pragma once
// Items just received: one reward cell per item over a light (or one of the
// numbered presentations, the chest among them); a tap anywhere puts the
// cells away and runs OnDone.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Client/Modules/Item/ItemInfo.h"
#include "Tovalen/Engine/UI/UITypes.h"
#include "UI/Components/Component_AwardItem.h"
#include "UI/WindowEnum.h"
#include "UI/Windows/Flow/FlowKit.h"
#include "UI/Windows/GameWindow.h"

namespace Tovalen::GameUI {

struct Msg_Window_AwardShow : Engine::UIMessage {
    std::vector<std::pair<int32_t, int32_t>> Items;  // ItemInfos: [item, amount]
    std::function<void()> OnDone;
    int32_t AnimIndex = 0;  // 0: the plain presentation
};

class Window_AwardShow final : public GameWindow<Engine::NoProps> {
public:
    explicit Window_AwardShow(std::string assetPath);

    // The row's scale for n items: larger for a few.
    static float RowScale(std::size_t n) { return n < 4 ? 1.f + static_cast<float>(5 - n) * 0.1f : 1.f; }
    std::size_t ShownCells() const { return shown_; }

    void BtnClose();

protected:
    bool HasCloseButton() const override { return false; }
    void OnLoad() override;
    void OnFirstOpen() override;
    void OnOpen(const Engine::UIMessage* message) override;
    void OnClose() override;

private:
    Flow::Steps steps_;
    std::vector<std::unique_ptr<Component_AwardItem>> cells_;
    std::vector<std::unique_ptr<GameClient::ItemInfo>> items_;
    std::size_t shown_ = 0;
    bool reversed_ = false;
    bool closing_ = false;
    int32_t presentation_ = 0;  // shown child of Content/Ani, 0 for none
    std::function<void()> onDone_;
    std::optional<Engine::Vec2> lidHome_;
    void Present(int32_t animIndex);
};

}  // namespace Tovalen::GameUI
