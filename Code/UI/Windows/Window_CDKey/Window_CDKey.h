#pragma once
// The campaign window: the country's artwork, a button to the partner's
// page, one to the code entry, and the choice not to see it again today.
// Every action is reported with where the window was opened from.

#include <string>

#include "Tovalen/Engine/UI/UIProps.h"
#include "Tovalen/Engine/UI/UITypes.h"
#include "UI/WindowEnum.h"
#include "UI/Windows/GameWindow.h"

namespace Tovalen::GameUI {

struct Msg_Window_CDKey : Engine::UIMessage {
    std::string Source;  // "icon" or "active"
};

struct Props_Window_CDKey {
    bool actBK_BD = false, actBK_ID = false, actBK_PK = false, actBK_EG = false;
    bool actBtnGoBK = true, actBtnGoBK_BD = false;
    bool actBtnRedeemBK = true, actBtnRedeemBK_BD = false;
    bool actCloseAutoShowSelected = false;

    static void Describe(Engine::PropsSchema<Props_Window_CDKey>& s);
};

// The campaign's analytics: "type", the window's, "source", "activity_name",
// then the extra pair.
void ReportCampaign(const char* event, const char* type, const std::string& source, const char* key = nullptr,
                    int32_t value = 0);

class Window_CDKey final : public GameWindow<Props_Window_CDKey> {
public:
    explicit Window_CDKey(std::string assetPath) : GameWindow(std::move(assetPath)) {}

    void BtnMask();
    void BtnClose();
    void BtnGoTo();
    void BtnRedeem();
    void BtnCloseAutoShow();
    const std::string& Source() const { return source_; }

protected:
    float BackdropAlpha() const override { return 0.f; }
    bool HasCloseButton() const override { return false; }
    void OnLoad() override;
    void OnOpen(const Engine::UIMessage* message) override;
    void OnClose() override { isOpen_ = false; }

private:
    std::string source_;
    bool isOpen_ = false;
};

}  // namespace Tovalen::GameUI
