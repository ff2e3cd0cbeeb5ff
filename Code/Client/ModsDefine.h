/*
 * Lists the Client's modules once, in order, as an X-macro and makes each class named there a
 * complete type for whoever includes this header. A user passes a two-argument macro to
 * TOVALEN_MOD_ROSTER; Client::RegisterMods does so to build each module, fill its member and
 * append it to mods. Further down, a __has_include test for each class picks either the real
 * header or a placeholder derived from IModBase. The roster and those tests are separate lists, so
 * a module new to the roster needs both an X line and a matching test block, or its class name
 * stays undeclared.
 */
#pragma once
// The module roster: the Client's module members and their registration
// order, which is the order of every stage, of the per-frame tick and of the
// pause notification.
//
// A module whose header "Client/Modules/<Folder>/<Class>.h" exists is the
// real class; any other is a placeholder, an IModBase with only its class
// name, so the roster, the stage order and the progress total are already
// the final ones. A module lands by adding its header; nothing here changes.
// Module headers must not include Client.h (it includes this file).

#include "Client/IModBase.h"
#include "Client/ModulesPresent.h"  // generated: rebuilds the roster when a module lands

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

// Opens and closes the namespace itself because it is expanded at file scope, between includes;
// expanded inside a namespace it would declare the class in a nested one. #cls turns the class
// name into text, so TOVALEN_PLACEHOLDER_MOD(ModBag) declares ModBag and hands "ModBag" to
// IModBase. The constructor takes no arguments because RegisterMods calls std::make_unique<cls>()
// with none, and a real module must keep to that too. The class adds no members of its own, so
// code that names a member of the real module does not compile against the placeholder unless it
// tests for the member first, as ModAd.cpp does.
#define TOVALEN_PLACEHOLDER_MOD(cls)           \
    namespace Tovalen::GameClient {            \
    class cls : public IModBase {              \
    public:                                    \
        cls() : IModBase(#cls) {}              \
    };                                         \
    }

#if __has_include("Client/Modules/Localization/ModLocalization.h")
#include "Client/Modules/Localization/ModLocalization.h"
#else
// The choice is made anew for each source file that is compiled, so sources built before and after
// a header appears would hold two different definitions of the same class, which C++ forbids; they
// have to be rebuilt together. The tested path must match the header's place exactly: a header put
// in another folder raises no error here and the placeholder simply stays in use. The folder need
// not carry the member's name: the PetLevel member's class ModPetLevel is looked up under Pet.
// Each block below follows this pattern, with the test, the include and the placeholder naming the
// same class.
TOVALEN_PLACEHOLDER_MOD(ModLocalization)
#endif
#if __has_include("Client/Modules/Config/ModConfig.h")
#include "Client/Modules/Config/ModConfig.h"
#else
TOVALEN_PLACEHOLDER_MOD(ModConfig)
#endif
#if __has_include("Client/Modules/Vask/ModVask.h")
#include "Client/Modules/Vask/ModVask.h"
#else
TOVALEN_PLACEHOLDER_MOD(ModVask)
#endif
#if __has_include("Client/Modules/Login/ModLogin.h")
#include "Client/Modules/Login/ModLogin.h"
#else
TOVALEN_PLACEHOLDER_MOD(ModLogin)
#endif
#if __has_include("Client/Modules/Archive/ModArchive.h")
#include "Client/Modules/Archive/ModArchive.h"
#else
TOVALEN_PLACEHOLDER_MOD(ModArchive)
#endif
#if __has_include("Client/Modules/Notification/ModNotification.h")
#include "Client/Modules/Notification/ModNotification.h"
#else
TOVALEN_PLACEHOLDER_MOD(ModNotification)
#endif
#if __has_include("Client/Modules/IAP/ModIAP.h")
#include "Client/Modules/IAP/ModIAP.h"
#else
TOVALEN_PLACEHOLDER_MOD(ModIAP)
#endif
#if __has_include("Client/Modules/Ad/ModAd.h")
#include "Client/Modules/Ad/ModAd.h"
#else
TOVALEN_PLACEHOLDER_MOD(ModAd)
#endif
#if __has_include("Client/Modules/Event/ModEvent.h")
#include "Client/Modules/Event/ModEvent.h"
#else
TOVALEN_PLACEHOLDER_MOD(ModEvent)
#endif
#if __has_include("Client/Modules/System/ModSystem.h")
#include "Client/Modules/System/ModSystem.h"
#else
TOVALEN_PLACEHOLDER_MOD(ModSystem)
#endif
#if __has_include("Client/Modules/Analytics/ModAnalytics.h")
#include "Client/Modules/Analytics/ModAnalytics.h"
#else
TOVALEN_PLACEHOLDER_MOD(ModAnalytics)
#endif
#if __has_include("Client/Modules/Icon/ModIcon.h")
#include "Client/Modules/Icon/ModIcon.h"
#else
TOVALEN_PLACEHOLDER_MOD(ModIcon)
#endif
#if __has_include("Client/Modules/Item/ModItem.h")
#include "Client/Modules/Item/ModItem.h"
#else
TOVALEN_PLACEHOLDER_MOD(ModItem)
#endif
#if __has_include("Client/Modules/DailyReward/ModDailyReward.h")
#include "Client/Modules/DailyReward/ModDailyReward.h"
#else
TOVALEN_PLACEHOLDER_MOD(ModDailyReward)
#endif
#if __has_include("Client/Modules/Player/ModPlayer.h")
#include "Client/Modules/Player/ModPlayer.h"
#else
TOVALEN_PLACEHOLDER_MOD(ModPlayer)
#endif
#if __has_include("Client/Modules/Bag/ModBag.h")
#include "Client/Modules/Bag/ModBag.h"
#else
TOVALEN_PLACEHOLDER_MOD(ModBag)
#endif
#if __has_include("Client/Modules/Theme/ModTheme.h")
#include "Client/Modules/Theme/ModTheme.h"
#else
TOVALEN_PLACEHOLDER_MOD(ModTheme)
#endif
#if __has_include("Client/Modules/Level/ModLevel.h")
#include "Client/Modules/Level/ModLevel.h"
#else
TOVALEN_PLACEHOLDER_MOD(ModLevel)
#endif
#if __has_include("Client/Modules/SpecialLevel/ModSpecialLevel.h")
#include "Client/Modules/SpecialLevel/ModSpecialLevel.h"
#else
TOVALEN_PLACEHOLDER_MOD(ModSpecialLevel)
#endif
#if __has_include("Client/Modules/Pet/ModPetLevel.h")
#include "Client/Modules/Pet/ModPetLevel.h"
#else
TOVALEN_PLACEHOLDER_MOD(ModPetLevel)
#endif
#if __has_include("Client/Modules/Game/ModGame.h")
#include "Client/Modules/Game/ModGame.h"
#else
TOVALEN_PLACEHOLDER_MOD(ModGame)
#endif
#if __has_include("Client/Modules/Task/ModTask.h")
#include "Client/Modules/Task/ModTask.h"
#else
TOVALEN_PLACEHOLDER_MOD(ModTask)
#endif
#if __has_include("Client/Modules/Bank/ModBank.h")
#include "Client/Modules/Bank/ModBank.h"
#else
TOVALEN_PLACEHOLDER_MOD(ModBank)
#endif
#if __has_include("Client/Modules/Shop/ModShop.h")
#include "Client/Modules/Shop/ModShop.h"
#else
TOVALEN_PLACEHOLDER_MOD(ModShop)
#endif
#if __has_include("Client/Modules/StageTask/ModStageTask.h")
#include "Client/Modules/StageTask/ModStageTask.h"
#else
TOVALEN_PLACEHOLDER_MOD(ModStageTask)
#endif
#if __has_include("Client/Modules/StarReward/ModStarReward.h")
#include "Client/Modules/StarReward/ModStarReward.h"
#else
TOVALEN_PLACEHOLDER_MOD(ModStarReward)
#endif
#if __has_include("Client/Modules/StarTournament/ModStarTournament.h")
#include "Client/Modules/StarTournament/ModStarTournament.h"
#else
TOVALEN_PLACEHOLDER_MOD(ModStarTournament)
#endif
#if __has_include("Client/Modules/Achieve/ModAchieve.h")
#include "Client/Modules/Achieve/ModAchieve.h"
#else
TOVALEN_PLACEHOLDER_MOD(ModAchieve)
#endif
#if __has_include("Client/Modules/CDKey/ModCDKey.h")
#include "Client/Modules/CDKey/ModCDKey.h"
#else
TOVALEN_PLACEHOLDER_MOD(ModCDKey)
#endif

#undef TOVALEN_PLACEHOLDER_MOD
