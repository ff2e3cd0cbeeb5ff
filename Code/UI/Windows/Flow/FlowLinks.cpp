/*
 * Turns a window number plus loose JSON into the typed message each window expects, then shows it
 * through the current window manager. Install puts OpenWindow into the client's links and gives
 * the system module its network tip callback. Both paths look the manager up at the time of the
 * request, so a request made while there is none is logged and dropped.
 */
#include "UI/Windows/Flow/FlowLinks.h"

#include "Client/Client.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "Tovalen/Plugin/Json/JArray.h"
#include "UI/WindowEnum.h"
#include "UI/Windows/Window_AwardShow/Window_AwardShow.h"
#include "UI/Windows/Window_BuyProp/Window_BuyProp.h"
#include "UI/Windows/Window_CoinClaim/Window_CoinClaim.h"
#include "UI/Windows/Window_GameWin/Window_GameWin.h"
#include "UI/Windows/Window_GameWinTournament/Window_GameWinTournament.h"
#include "UI/Windows/Window_Reward/Window_Reward.h"
#include "UI/Windows/Window_Shop/Window_Shop.h"

namespace Tovalen::GameUI::FlowLinks {

namespace {

using Plugin::Json::JObject;
using Plugin::Json::JObjectPtr;

// The modules write "Coin"; the windows' own name is accepted as well.
int32_t CoinOf(const JObject& msg) {
    const int32_t coin = msg.At("Coin")->OptInt(0);
    // Zero counts as missing here, so a message with "Coin" 0 and "CoinCount" 50 gives 50.
    return coin != 0 ? coin : msg.At("CoinCount")->OptInt(0);
}

Engine::UIManager* Ui() {
    Engine::UIManager* ui = Engine::UIManager::Current();
    if (!ui) GameClient::Client::Log("[FlowLinks] no window framework: window not shown");
    return ui;
}

}  // namespace

void OpenWindow(int32_t id, const JObjectPtr& msgPtr) {
    Engine::UIManager* ui = Ui();
    if (!ui) return;
    // A null message reads as an empty object, so the cases below need no null checks and each
    // field takes its default.
    static const JObjectPtr empty = JObject::New();
    const JObject& msg = msgPtr ? *msgPtr : *empty;
    switch (static_cast<WindowEnum>(id)) {
        case WindowEnum::GameWin: {
            Msg_Window_GameWin m;
            m.CoinCount = CoinOf(msg);
            // "AdMultiple" wins when it is present, even as false; "CanAdCoin" is only its
            // default.
            m.CanAdCoin = msg.At("AdMultiple")->OptBool(msg.At("CanAdCoin")->OptBool(false));
            ui->ShowWindow(id, &m);
            return;
        }
        case WindowEnum::Reward: {
            Msg_Window_Reward m;
            m.CoinCount = CoinOf(msg);
            ui->ShowWindow(id, &m);
            return;
        }
        case WindowEnum::GameWinTournament: {
            Msg_Window_GameWinTournament m;
            m.CoinCount = CoinOf(msg);
            ui->ShowWindow(id, &m);
            return;
        }
        case WindowEnum::CoinClaim: {
            Msg_Window_CoinClaim m;
            m.CoinCount = CoinOf(msg);
            m.ShowGet = msg.At("ShowGet")->OptBool(false);
            ui->ShowWindow(id, &m);
            return;
        }
        case WindowEnum::AwardShow: {
            // A nonzero "ThenWindow" is opened from OnDone without a message, so a window chained
            // this way starts from its defaults, for example a coin count of 0.
            Msg_Window_AwardShow m;
            m.AnimIndex = msg.At("AnimIndex")->OptInt(0);
            const auto items = msg.At("ItemInfos");
            if (items->IsArray()) {
                const auto list = items->AsArray();
                for (int32_t i = 0; i < list->Count(); ++i) {
                    const auto pair = list->At(i);
                    // One malformed entry costs only itself: [[1, 5], [2], [3, 1]] gives the items
                    // (1, 5) and (3, 1) and logs entry 1.
                    if (!pair->IsArray() || pair->AsArray()->Count() != 2) {
                        GameClient::Client::LogError("[FlowLinks] AwardShow: entry " + std::to_string(i) +
                                                     " is not [item, amount]; skipped");
                        continue;
                    }
                    m.Items.emplace_back(pair->AsArray()->At(0)->OptInt(0), pair->AsArray()->At(1)->OptInt(0));
                }
            }
            // A window that follows once the player has seen the items.
            if (const int32_t then = msg.At("ThenWindow")->OptInt(0); then != 0)
                m.OnDone = [then] { OpenWindow(then, nullptr); };
            ui->ShowWindow(id, &m);
            return;
        }
        // The shop goes through its own Show, which takes the path the player came from in place
        // of a message record.
        case WindowEnum::Shop:
            Window_Shop::Show(msg.At("FromPath")->OptString());
            return;
        case WindowEnum::BuyProp: {
            Msg_Window_BuyProp m;
            m.BuyItem = msg.At("BuyItem")->OptInt(0);
            m.FreeItem = msg.At("FreeItem")->OptInt(0);
            ui->ShowWindow(id, &m);
            return;
        }
        // Windows without a case here open with no message, and whatever JSON came with the
        // request is ignored.
        default:
            ui->ShowWindow(id, nullptr);
            return;
    }
}

void Install() {
    GameClient::Links().OpenWindow = &OpenWindow;
    GameClient::Client* client = GameClient::Client::Inst;
    // The tip is linked only if the system module exists at this moment, so Install has to run
    // after the client has created it.
    if (client && client->System) {
        client->System->ShowNetTip = [] {
            if (Engine::UIManager* ui = Ui()) ui->ShowWindow(ToInt(WindowEnum::NetTip));
        };
    }
}

}  // namespace Tovalen::GameUI::FlowLinks
