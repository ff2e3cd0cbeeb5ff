/*
 * Decides and carries out what the restart windows offer: another slot on the last tube, or a
 * restart. ReadRestartOffer gathers the state, ApplyOffer turns it into button fields, and AddTube
 * reads it again when the button is pressed. During a pet level the RestartSeams hooks, where set,
 * supply the tubes and the restart instead of the game module.
 */
#include "UI/Windows/Flow/RestartWindow.h"

#include "Client/Client.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Client/Modules/Game/TubeInfo.h"
#include "UI/WindowEnum.h"

namespace Tovalen::GameUI::Flow {

namespace {
constexpr int32_t kMaxExtensions = 4;  // the added tube grows at most this often
}

// The pointer refers into the tube vector itself, so use it at once; adding or removing tubes can
// invalidate it.
GameClient::TubeInfo* LastTube(bool petTubes) {
    GameClient::Client* client = ClientInst();
    if (!client || !client->Game) return nullptr;
    std::vector<GameClient::TubeInfo>* tubes = &client->Game->TubeInfos;
    if (petTubes && client->Game->IsPet && RestartSeams::PetTubes) {
        if (auto* pet = RestartSeams::PetTubes()) tubes = pet;
    }
    return tubes->empty() ? nullptr : &tubes->back();
}

RestartOffer ReadRestartOffer(bool petTubes) {
    RestartOffer offer;
    if (const GameClient::TubeInfo* last = LastTube(petTubes))
        offer.addTube = last->IsAdd && last->AddCount < kMaxExtensions;
    GameClient::Client* client = ClientInst();
    if (client && client->Bag) {
        if (const auto* item = client->Bag->GetItem(GameClient::ItemEnum::AddBottle)) offer.itemCount = item->Amount();
    }
    return offer;
}

// Exactly one of add-tube and continue is shown, and likewise one of count and advert badge. With
// addTube true and itemCount 0, the add button appears with the advert badge.
void ApplyOffer(const RestartOffer& offer, RestartOfferFields& fields) {
    fields.actBtnAddBottle = offer.addTube;
    fields.actBtnContinue = !offer.addTube;
    fields.actAddBottleCount = offer.itemCount > 0;
    fields.actAddBottleAd = offer.itemCount <= 0;
    fields.txtAddBottleCount = std::to_string(offer.itemCount);
}

void RestartLevel() {
    GameClient::Client* client = ClientInst();
    if (client && client->Game && client->Game->IsPet && RestartSeams::PetRefresh) {
        RestartSeams::PetRefresh();
    } else if (client && client->Game) {
        client->Game->RefreshProp({});
    }
    const auto& links = GameClient::Links();
    if (links.SendWindowMessage) links.SendWindowMessage(ToInt(WindowEnum::Game), "RefreshUI", true);
}

bool AddTube(bool petTubes) {
    const RestartOffer offer = ReadRestartOffer(petTubes);
    // Checked before the tube, so without the item the buy window is requested whatever the tube's
    // state.
    if (offer.itemCount <= 0) {
        const auto& links = GameClient::Links();
        if (links.OpenBuyProp) links.OpenBuyProp(ToInt(GameClient::ItemEnum::AddBottle));
        return false;
    }
    GameClient::TubeInfo* last = LastTube(petTubes);
    GameClient::Client* client = ClientInst();
    // The same limit as in the offer: an AddCount of 3 still passes, 4 is refused.
    if (!last || !last->IsAdd || last->AddCount > kMaxExtensions - 1 || !client || !client->Game) return false;
    client->Game->AddBottle(*last);
    return true;
}

}  // namespace Tovalen::GameUI::Flow
