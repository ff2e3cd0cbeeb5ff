/*
 * Gives the shared restart window this layout's node paths and flags: the offer is bound under
 * Content/Bottom/, the close button directly under Content/.
 */
#include "UI/Windows/Window_WinStreakConfirm/Window_WinStreakConfirm.h"

namespace Tovalen::GameUI {

void Props_Window_WinStreakConfirm::Describe(Engine::PropsSchema<Props_Window_WinStreakConfirm>& s) {
    Flow::DescribeOffer(s, "Content/Bottom/", "actAddBottleAd", "Ad");
}

Window_WinStreakConfirm::WindowShape Window_WinStreakConfirm::Shape() const {
    return {"Content/Bottom/", "Content/BtnClose", false, false, true};
}

}  // namespace Tovalen::GameUI
