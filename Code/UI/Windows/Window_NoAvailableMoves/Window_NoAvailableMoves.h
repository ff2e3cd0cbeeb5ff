#pragma once
// No move is left: add a slot to the added tube, restart (after asking), or go on.

#include <optional>
#include <string>

#include "UI/Windows/Flow/RestartWindow.h"

namespace Tovalen::GameUI {

struct Props_Window_NoAvailableMoves : RestartOfferFields {
    static void Describe(Engine::PropsSchema<Props_Window_NoAvailableMoves>& s);
};

class Window_NoAvailableMoves final : public RestartWindow<Props_Window_NoAvailableMoves> {
public:
    using RestartWindow::RestartWindow;

protected:
    WindowShape Shape() const override;
    void OnFirstOpen() override;

private:
    std::optional<Engine::Vec2> titleHome_;
};

}  // namespace Tovalen::GameUI
