// The autoplay's use of props, as a player who likes to try a move and take
// it back: the first pour of every level is undone and made again. That
// spends an Undo a level, so the Undos run out, the button shows its "+",
// and the tap on it opens the refill window, which is answered as a player
// would: coins when there are enough, else a coin pack from the store (the
// SDK's behaviour file decides whether the sheet is accepted), else the free
// pack for a video when adverts are watched, else the window is closed.

#include "Autoplay.h"

#include "BoardTaps.h"
#include "Client/Client.h"
#include "Game/GameManager.h"
#include "Runner.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "Tovalen/Engine/UI/UIWindow.h"
#include "UI/WindowEnum.h"
#include "UI/Windows/Window_BuyProp/Window_BuyProp.h"

namespace Tovalen::App {

namespace {

using GameUI::ToInt;
using GameUI::WindowEnum;

constexpr const char* kUndoButton = "Content/Bottom/BottomBtn/BtnUndo";
constexpr int32_t kSmallestCoinPack = 1001;

int32_t Held(GameClient::ItemEnum item) {
    GameClient::Client* c = GameClient::Client::Inst;
    const GameClient::BagItemInfo* info = c && c->Bag ? c->Bag->GetItem(item) : nullptr;
    return info ? info->Amount() : 0;
}

}  // namespace

bool Autoplay::TakeBackFirstPour(int from, int to) {
    GameClient::Client* client = GameClient::Client::Inst;
    Engine::UIManager& ui = Ui();
    const int game = ToInt(WindowEnum::Game);
    if (!client || !client->Game || !ui.IsOpen(game)) return true;
    auto tapUndo = [&] {
        const int32_t before = Held(GameClient::ItemEnum::Undo);
        if (!TapButton(game, kUndoButton)) return false;
        runner_.RunSeconds(0.8);
        return Held(GameClient::ItemEnum::Undo) < before;
    };
    bool undone = tapUndo();
    if (!undone && ui.IsOpen(ToInt(WindowEnum::BuyProp))) {
        // Out of Undos: the "+" opened the refill window.
        for (int k = 0; k < 8 && AnswerWindows(); ++k) runner_.RunSeconds(0.25);
        undone = Held(GameClient::ItemEnum::Undo) > 0 && tapUndo();
    }
    if (!undone) return true;
    ++result_.undosUsed;
    Game::GameManager* board = Game::GameManager::Instance();
    if (!board) return false;
    return BoardTaps(runner_, *board, *client->Game).Pour(from, to);
}

void Autoplay::AnswerBuyProp(int id) {
    GameClient::Client* client = GameClient::Client::Inst;
    auto* window = Ui().GetWindow<GameUI::Window_BuyProp>(id);
    GameClient::ShopItemInfo* buy = client && client->Shop && window ? client->Shop->GetItem(window->BuyItem()) : nullptr;
    const GameClient::ItemInfo* cost = buy && buy->Type() == GameClient::ShopItemType::Currency ? buy->Cost() : nullptr;
    const int32_t price = cost ? cost->Amount() : 0;
    if (cost && Held(GameClient::ItemEnum::Coin) < price && client->Config && client->Config->IAPEnable) {
        // Short of coins: the smallest pack, as the shop sells it.
        if (GameClient::ShopItemInfo* pack = client->Shop->GetItem(kSmallestCoinPack)) {
            int result = -1;
            pack->Get([&result](bool ok) { result = ok; }, "Shop", "autoplay");
            WaitFor([&] { return result >= 0; }, 30);
            if (result == 1) ++result_.storePurchases;
        }
    }
    const int32_t coins = Held(GameClient::ItemEnum::Coin);
    if (cost && coins >= price && TapButton(id, "Content/BtnBuy")) {
        runner_.RunSeconds(0.3);
        if (Held(GameClient::ItemEnum::Coin) < coins) {
            ++result_.propsBought;
            result_.coinsSpent += price;
        }
        return;
    }
    if (options_.watchAds && TapButton(id, "Content/BtnFree")) {
        WaitFor([&] { return !Ui().IsOpen(id); }, 20);
        if (!Ui().IsOpen(id)) return;  // the video's pack
    }
    // Nothing got (or a video closed early): the player gives up on it.
    TapButton(id, "Content/Top/BtnClose");
}

}  // namespace Tovalen::App
