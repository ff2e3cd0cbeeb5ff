#pragma once
// What the no-moves window and the two restart confirmations share: the
// offer decided by the level's last tube (one more slot on the added tube,
// or just go on), the add-tube item's count or the advert badge, restart
// through the refresh item, and the add-tube step.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Tovalen/Engine/UI/UIProps.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "UI/WindowEnum.h"
#include "UI/Windows/Flow/FlowKit.h"
#include "UI/Windows/GameWindow.h"

namespace Tovalen::GameClient {
class TubeInfo;
}

namespace Tovalen::GameUI {

struct RestartOfferFields {
    bool actBtnContinue = true;
    bool actBtnAddBottle = false;
    std::string txtAddBottleCount;
    bool actAddBottleCount = false;
    bool actAddBottleAd = true;
};

// The pet level plugs in here: its tubes while one is in play, and its own
// restart. Unset, the ordinary level's are used.
struct RestartSeams {
    static inline std::function<std::vector<GameClient::TubeInfo>*()> PetTubes;
    static inline std::function<void()> PetRefresh;
    // The board's root node, lent to the window while it is up.
    static inline std::function<Engine::Node*()> BoardRoot;
};

namespace Flow {

// The offer of the level's last tube.
struct RestartOffer {
    bool addTube = false;  // the added tube, extended fewer than 4 times
    int32_t itemCount = 0;
};
// petTubes: read the pet level's tubes when a pet level is in play.
RestartOffer ReadRestartOffer(bool petTubes);
void ApplyOffer(const RestartOffer& offer, RestartOfferFields& fields);
// The level's last tube, or null without a level.
GameClient::TubeInfo* LastTube(bool petTubes);

// Restart through the refresh item (ends the win streak), then the in-level
// screen refreshes.
void RestartLevel();
// Add tube: the buy window without the item; else one more slot. True when
// the tube grew (the window then closes).
bool AddTube(bool petTubes);

// Binds a window's offer fields under prefix ("Content/Bottom/", "Content/");
// adName names the advert badge's field and its node under the button.
template <class P>
void DescribeOffer(Engine::PropsSchema<P>& s, const std::string& prefix, const std::string& adName,
                   const std::string& adNode) {
    s.template Field<bool>("actBtnContinue", prefix + "BtnContinue", &P::actBtnContinue);
    s.template Field<bool>("actBtnAddBottle", prefix + "BtnAddBottle", &P::actBtnAddBottle);
    s.template Field<std::string>("txtAddBottleCount", prefix + "BtnAddBottle/Count/Text", &P::txtAddBottleCount);
    s.template Field<bool>("actAddBottleCount", prefix + "BtnAddBottle/Count", &P::actAddBottleCount);
    s.template Field<bool>(adName, prefix + "BtnAddBottle/" + adNode, &P::actAddBottleAd);
}

}  // namespace Flow

// The three windows' shared behaviour; each names its layout's shape.
template <class P>
class RestartWindow : public GameWindow<P> {
public:
    using GameWindow<P>::GameWindow;

    void BtnRestart() {
        if (!this->isOpen) return;
        if (Shape().restartAsks) {
            this->Manager().ShowWindow(ToInt(WindowEnum::WinStreakConfirm2));
            return;
        }
        Flow::RestartLevel();
        this->Close();
    }
    void BtnAddBottle() {
        if (!this->isOpen) return;
        if (Flow::AddTube(Shape().readsPet)) this->Close();
    }
    void BtnContinue() {
        if (this->isOpen) this->Close();
    }

protected:
    struct WindowShape {
        std::string prefix;     // where the buttons are
        std::string closePath;  // the close button
        bool readsPet = true;   // the pet level's tubes in pet mode
        bool restartAsks = false;
        bool lendsBoard = false;  // hides the in-level screen and shows the board inside
    };
    virtual WindowShape Shape() const = 0;

    bool HasCloseButton() const override { return false; }
    void OnLoad() override {
        GameWindow<P>::OnLoad();
        const WindowShape shape = Shape();
        this->BindButton(shape.closePath, [this] { BtnContinue(); });
        this->BindButton(shape.prefix + "BtnRestart", [this] { BtnRestart(); });
        this->BindButton(shape.prefix + "BtnAddBottle", [this] { BtnAddBottle(); });
        this->BindButton(shape.prefix + "BtnContinue", [this] { BtnContinue(); });
    }
    void OnOpen(const Engine::UIMessage*) override {
        const WindowShape shape = Shape();
        Flow::ApplyOffer(Flow::ReadRestartOffer(shape.readsPet), this->props);
        this->Commit();
        if (shape.lendsBoard) LendBoard();
    }

private:
    void LendBoard() {
        const auto& links = GameClient::Links();
        if (links.SendWindowMessage) links.SendWindowMessage(ToInt(WindowEnum::Game), "HideUI", false);
        Engine::Node* board = RestartSeams::BoardRoot ? RestartSeams::BoardRoot() : nullptr;
        Engine::Node* content = this->Content();
        if (!board || !content || board->Parent() == this->Root()) return;
        // Behind the content, over the mask and the backdrop; the in-level
        // screen takes it back when it refreshes.
        board->SetParent(this->Root(), true);
        board->SetSiblingIndex(content->SiblingIndex());
    }
};

}  // namespace Tovalen::GameUI
