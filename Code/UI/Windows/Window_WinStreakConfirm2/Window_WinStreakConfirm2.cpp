/*
 * Gives the shared restart window this layout's node paths and flags: the offer is bound directly
 * under Content/, the close button under Content/Top/.
 */
#include "UI/Windows/Window_WinStreakConfirm2/Window_WinStreakConfirm2.h"

namespace Tovalen::GameUI {

void Props_Window_WinStreakConfirm2::Describe(Engine::PropsSchema<Props_Window_WinStreakConfirm2>& s) {
    Flow::DescribeOffer(s, "Content/", "actAddBottleAdd", "Add");
}

Window_WinStreakConfirm2::WindowShape Window_WinStreakConfirm2::Shape() const {
    return {"Content/", "Content/Top/BtnClose", true, false, false};
}

}  // namespace Tovalen::GameUI
