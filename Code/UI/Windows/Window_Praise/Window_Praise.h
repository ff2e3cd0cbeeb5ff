#pragma once
// The five-star rating prompt. A star lights itself and the stars before it;
// five stars ask the store for a review, fewer lead to the feedback form.
// The completion callback of whoever opened it runs once it is gone.

#include <functional>

#include "Tovalen/Engine/UI/UIProps.h"
#include "Tovalen/Engine/UI/UITypes.h"
#include "UI/Windows/GameWindow.h"

namespace Tovalen::GameUI {

struct Msg_Window_Praise : Engine::UIMessage {
    std::function<void()> OnDone;
};

struct Props_Window_Praise {
    // Lit stars, first to fifth.
    bool actStar1 = false, actStar2 = false, actStar3 = false, actStar4 = false, actStar5 = false;

    static void Describe(Engine::PropsSchema<Props_Window_Praise>& s);
};

class Window_Praise final : public GameWindow<Props_Window_Praise> {
public:
    using GameWindow::GameWindow;
    static constexpr int kStars = 5;

    void BtnStar(int n);  // 1..5
    void BtnLove();
    void BtnLater();
    int Stars() const { return stars_; }

protected:
    void OnLoad() override;
    void OnOpen(const Engine::UIMessage* message) override;
    void OnClose() override;

private:
    int stars_ = 0;
    bool toFeedback_ = false;
    std::function<void()> onDone_;
};

}  // namespace Tovalen::GameUI
