#pragma once
// The module roster: the Client's module members and their registration
// order, which is the order of every stage, of the per-frame tick and of the
// pause notification.
//
// Modules not built yet are placeholders: an IModBase with only its class
// name, so the roster, the stage order and the progress total are already
// the final ones. Each is replaced here by its real class as it lands
// (delete its TOVALEN_PLACEHOLDER_MOD line and include its header).

#include "Client/IModBase.h"
#include "Client/Modules/Event/ModEvent.h"

// X(member, class) for every module, in registration order.
#define TOVALEN_MOD_ROSTER(X)              \
    X(Localization, ModLocalization)       \
    X(Config, ModConfig)                   \
    X(Vask, ModVask)                       \
    X(Login, ModLogin)                     \
    X(Archive, ModArchive)                 \
    X(Notification, ModNotification)       \
    X(IAP, ModIAP)                         \
    X(Ad, ModAd)                           \
    X(Event, ModEvent)                     \
    X(System, ModSystem)                   \
    X(Analytics, ModAnalytics)             \
    X(Icon, ModIcon)                       \
    X(Item, ModItem)                       \
    X(DailyReward, ModDailyReward)         \
    X(Player, ModPlayer)                   \
    X(Bag, ModBag)                         \
    X(Theme, ModTheme)                     \
    X(Level, ModLevel)                     \
    X(SpecialLevel, ModSpecialLevel)       \
    X(PetLevel, ModPetLevel)               \
    X(Game, ModGame)                       \
    X(Task, ModTask)                       \
    X(Bank, ModBank)                       \
    X(Shop, ModShop)                       \
    X(StageTask, ModStageTask)             \
    X(StarReward, ModStarReward)           \
    X(StarTournament, ModStarTournament)   \
    X(Achieve, ModAchieve)                 \
    X(CDKey, ModCDKey)

namespace Tovalen::GameClient {

#define TOVALEN_PLACEHOLDER_MOD(cls)           \
    class cls : public IModBase {              \
    public:                                    \
        cls() : IModBase(#cls) {}              \
    };

TOVALEN_PLACEHOLDER_MOD(ModLocalization)
TOVALEN_PLACEHOLDER_MOD(ModConfig)
TOVALEN_PLACEHOLDER_MOD(ModVask)
TOVALEN_PLACEHOLDER_MOD(ModLogin)
TOVALEN_PLACEHOLDER_MOD(ModArchive)
TOVALEN_PLACEHOLDER_MOD(ModNotification)
TOVALEN_PLACEHOLDER_MOD(ModIAP)
TOVALEN_PLACEHOLDER_MOD(ModAd)
TOVALEN_PLACEHOLDER_MOD(ModSystem)
TOVALEN_PLACEHOLDER_MOD(ModAnalytics)
TOVALEN_PLACEHOLDER_MOD(ModIcon)
TOVALEN_PLACEHOLDER_MOD(ModItem)
TOVALEN_PLACEHOLDER_MOD(ModDailyReward)
TOVALEN_PLACEHOLDER_MOD(ModPlayer)
TOVALEN_PLACEHOLDER_MOD(ModBag)
TOVALEN_PLACEHOLDER_MOD(ModTheme)
TOVALEN_PLACEHOLDER_MOD(ModLevel)
TOVALEN_PLACEHOLDER_MOD(ModSpecialLevel)
TOVALEN_PLACEHOLDER_MOD(ModPetLevel)
TOVALEN_PLACEHOLDER_MOD(ModGame)
TOVALEN_PLACEHOLDER_MOD(ModTask)
TOVALEN_PLACEHOLDER_MOD(ModBank)
TOVALEN_PLACEHOLDER_MOD(ModShop)
TOVALEN_PLACEHOLDER_MOD(ModStageTask)
TOVALEN_PLACEHOLDER_MOD(ModStarReward)
TOVALEN_PLACEHOLDER_MOD(ModStarTournament)
TOVALEN_PLACEHOLDER_MOD(ModAchieve)
TOVALEN_PLACEHOLDER_MOD(ModCDKey)

#undef TOVALEN_PLACEHOLDER_MOD

}  // namespace Tovalen::GameClient
