/*
 * Declares a restart window that adds no state of its own: the flow and constructors come from the
 * base template, the bindings and shape from here.
 */
#pragma once
// The restart confirmation over the no-moves window.

#include <string>

#include "UI/Windows/Flow/RestartWindow.h"

namespace Tovalen::GameUI {

struct Props_Window_WinStreakConfirm2 : RestartOfferFields {
    static void Describe(Engine::PropsSchema<Props_Window_WinStreakConfirm2>& s);
};

class Window_WinStreakConfirm2 final : public RestartWindow<Props_Window_WinStreakConfirm2> {
public:
    using RestartWindow::RestartWindow;

protected:
    WindowShape Shape() const override;
};

}  // namespace Tovalen::GameUI
