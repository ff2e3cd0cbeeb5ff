#pragma once
// The coin multiplier: a pointer sweeps a rate bar; stopping it with an
// advert multiplies the coins by the rate under it, the plain claim keeps
// the base (already paid by the caller).

#include <cstdint>
#include <functional>
#include <string>

#include "Tovalen/Engine/Tween/Tween.h"
#include "Tovalen/Engine/UI/UIProps.h"
#include "Tovalen/Engine/UI/UITypes.h"
#include "UI/WindowEnum.h"
#include "UI/Windows/Flow/FlowKit.h"
#include "UI/Windows/GameWindow.h"

namespace Tovalen::GameUI {

struct Msg_Window_CoinClaim : Engine::UIMessage {
    int32_t CoinCount = 0;   // base payout, already paid
    bool ShowGet = false;    // AwardShow after a plain claim
    std::function<void(int32_t finalCount)> OnDone;
};

struct Props_Window_CoinClaim {
    std::string txtMultiCount;
    std::string txtCoinCount;

    static void Describe(Engine::PropsSchema<Props_Window_CoinClaim>& s);
};

class Window_CoinClaim final : public GameWindow<Props_Window_CoinClaim> {
public:
    static constexpr const char* MultiPlacement = "StarBox";
    // The pointer's sweep: from -kSweep to kSweep and back, kSweepTime each way.
    static constexpr float kSweep = 390;
    static constexpr double kSweepTime = 0.9;

    explicit Window_CoinClaim(std::string assetPath);

    // The rate under a pointer offset (rate-bar units).
    static int32_t RateAt(float x);
    int32_t CurrentRate() const;

    void BtnMulti();
    void BtnClaim();

protected:
    bool HasCloseButton() const override { return false; }
    void OnLoad() override;
    void OnFirstOpen() override;
    void OnOpen(const Engine::UIMessage* message) override;
    void OnClose() override;

private:
    Flow::Steps steps_;
    int32_t coinCount_ = 0;
    int32_t finalCount_ = 0;
    bool showGet_ = false;
    bool busy_ = false;  // an advert or the award is under way
    std::function<void(int32_t)> onDone_;
    Engine::Tween sweep_;
    void StartPointer();
    void Refresh();
    void Finish();
};

}  // namespace Tovalen::GameUI
