/*
 * Runs the skin shop from opening to closing: it hides the gameplay screen, builds the cells of
 * one kind, lays them out and reports the visit at the end. currentType_ decides which offers
 * ShowGoods asks for, and cells_ owns the cells built from them. Cells do the buying and selecting
 * themselves; the window hears of it through ShopRefresh and either refreshes its cells or
 * rebuilds the lists and scrolls to the skin. OnClose undoes what OnFirstOpen set up: timer,
 * listener, tab handlers and hidden board.
 */
#include "UI/Windows/Window_Shop/Window_Shop.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Client/Client.h"
#include "Client/Modules/Item/ItemEnum.h"
#include "Client/Modules/Shop/ModShop.h"
#include "Tovalen/Engine/Core/App.h"
#include "Tovalen/Engine/Scene/OpacityGroup.h"
#include "Tovalen/Engine/Scene/ScrollRect.h"
#include "Tovalen/Engine/Scene/Toggle.h"
#include "Tovalen/Engine/Tween/TweenManager.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "Tovalen/Plugin/Json/JObject.h"
#include "Tovalen/Plugin/Util/Format.h"
#include "Tovalen/Plugin/Util/Utility.h"
#include "Audio/AudioClipPath.h"
#include "UI/WindowEnum.h"
#include "UI/Windows/Window_Game/Window_Game.h"

namespace Tovalen::GameUI {

using GameClient::Client;
using GameClient::EventEnum;
using GameClient::Listener;
using P = Props_Window_Shop;

namespace {

constexpr const char* kScroll = "Content/ScrollRect";
constexpr const char* kLists = "Content/ScrollRect/Viewport/Content";
constexpr const char* kSale = "Content/ScrollRect/Viewport/Content/Sale";
constexpr const char* kOwn = "Content/ScrollRect/Viewport/Content/Own";

struct Tab {
    const char* path;
    int32_t type;
};
// The types go to GoodsOf unchanged and must be whole kinds as SkinType yields them; SkinsOf would
// leave out every offer for a value such as 7001.
constexpr Tab kTabs[] = {{"Content/Top/ToggleGroup/TogWallPaper", 6000},
                         {"Content/Top/ToggleGroup/TogBall", 7000},
                         {"Content/Top/ToggleGroup/TogBottle", 8000}};

Engine::Toggle* ToggleAt(Engine::UIWindow& w, const char* path) {
    Engine::Node* n = Flow::Part(w, path);
    return n ? n->GetComponent<Engine::Toggle>() : nullptr;
}

}  // namespace

void P::Describe(Engine::PropsSchema<P>& s) {
    s.Field("actBtnNoAds", "Content/Bottom/BtnNoAds", &P::actBtnNoAds);
    s.Field("txtBtnCoin", "Content/Bottom/BtnCoin/Count", &P::txtBtnCoin);
    s.Field("actBtnCoinAd", "Content/Bottom/BtnCoin/Ad", &P::actBtnCoinAd);
    s.Field("actAdBannerBG", "AdBannerBG", &P::actAdBannerBG);
}

Window_Shop::Window_Shop(std::string assetPath) : GameWindow(std::move(assetPath)), steps_(*this) {}

void Window_Shop::Show(const std::string& fromPath) {
    Engine::UIManager* ui = Engine::UIManager::Current();
    if (!ui) {
        Client::LogError("[Window_Shop] no window framework: the shop cannot open");
        return;
    }
    Msg_Component_Shop msg;
    msg.FromPath = fromPath;
    ui->ShowWindow(ToInt(WindowEnum::Shop), &msg);
}

void Window_Shop::OnLoad() {
    GameWindow::OnLoad();
    BindButton("Content/Top/BtnBack", &Window_Shop::BtnBack);
    BindButton("Content/Bottom/BtnNoAds", &Window_Shop::BtnNoAds);
    BindButton("Content/Bottom/BtnCoin", &Window_Shop::BtnCoin);
}

void Window_Shop::OnFirstOpen() {
    steps_.Bump();
    // A level-complete window may have the board hidden already; it stays so.
    restoreGame_ = GameScreenShown();
    // Has to follow the question above: with the screen hidden first, it could be remembered as
    // hidden, and OnClose would not bring it back.
    SetGameScreenShown(false);
    if (Client::Inst && Client::Inst->Event)
        Client::Inst->Event->AddEvent(EventEnum::ShopRefresh, Listener::Member(this, &Window_Shop::OnShopRefresh));
    paid_ = false;
    openedAt_ = Manager().GetApp().GetTime().UnscaledTime();
    // Ball themes first: the skin that changes the board the most.
    currentType_ = 7000;
    // Comes after currentType_ is set, because ConnectTabs uses it to choose the tab that starts
    // switched on.
    ConnectTabs(true);
    // One timer per opening, however often Open runs while shown.
    steps_.Every(1, [this] { RefreshCoin(); });
}

// Can run again while the shop is shown; it then rebuilds the current kind rather than going back
// to ball themes. A message of another type, or none, leaves the earlier FromPath in place.
void Window_Shop::OnOpen(const Engine::UIMessage* message) {
    if (const auto* m = Engine::MessageAs<Msg_Component_Shop>(message)) msg_.FromPath = m->FromPath;
    msg_.OnIAPSuccess = [this] { paid_ = true; };
    // Each cell copies FromPath and OnIAPSuccess from msg_ as it is built, so both must be set by
    // now.
    ShowGoods(currentType_);
    Client* client = Client::Inst;
    const bool iap = client && client->Config && client->Config->IAPEnable;
    const bool adFree = client && client->Ad && client->Ad->IsRemoveAd();
    props.actBtnNoAds = iap && !adFree;
    props.actAdBannerBG = client && client->Config && client->Config->ADPolicyEnable;
    // Its Commit also publishes the two flags set just above, which came too late for the Commit
    // in ShowGoods.
    RefreshCoin();
}

void Window_Shop::ConnectTabs(bool on) {
    for (const Tab& tab : kTabs) {
        Engine::Toggle* toggle = ToggleAt(*this, tab.path);
        if (!toggle) continue;
        if (!on) {
            toggle->onValueChanged = nullptr;
            continue;
        }
        toggle->SetIsOn(tab.type == currentType_, false);
        const int32_t type = tab.type;
        toggle->onValueChanged = [this, type](bool isOn) {
            // Changing tabs can switch one toggle off as another goes on; acting on the "on"
            // change alone builds the lists once.
            if (!isOn || !isOpen) return;
            Flow::PlaySound(Audio::AudioClipPath::Button_Tap);
            ShowGoods(type);
        };
    }
}

void Window_Shop::ShowGoods(int32_t itemType) {
    currentType_ = itemType;
    // Both animations were aimed at the lists about to be replaced, and a running scroll would
    // work against the jump to the top below.
    scroll_.Kill();
    pulse_.Kill();
    cells_.clear();
    Engine::Node* sale = Flow::Part(*this, kSale);
    Engine::Node* own = Flow::Part(*this, kOwn);
    if (!sale || !own) return;
    // Plain pointers into cells_. They survive the vector's growth because each cell has its own
    // allocation, but not the next cells_.clear().
    std::vector<ShopCell*> forSale, owned;
    for (const ShopGood& good : ShopGoods::Current().GoodsOf(itemType)) {
        const bool has = OwnsSkin(good.Item);
        Engine::Node* list = has ? own : sale;
        std::vector<ShopCell*>& column = has ? owned : forSale;
        // Sides alternate by the number of cells already placed in that list: five skins go left,
        // right, left, right, left. A skipped offer does not count, so it leaves no gap.
        Engine::Node* parent = list->Find(column.size() % 2 == 0 ? "Left" : "Right");
        if (!parent) continue;
        std::unique_ptr<ShopCell> cell;
        if (good.IsStore) cell = std::make_unique<Component_Shop_Vip>(*parent);
        else cell = std::make_unique<Component_Shop_Normal>(*parent);
        if (!cell->Root()) continue;
        Msg_Component_Shop_Normal m;
        m.Index = good.Index;
        m.Info = good;
        m.FromPath = msg_.FromPath;
        m.OnIAPSuccess = msg_.OnIAPSuccess;
        cell->Open(m);
        // The pointer must be taken before the move below, which leaves cell empty.
        column.push_back(cell.get());
        cells_.push_back(std::move(cell));
    }
    const float saleHeight = PlaceList(kSale, forSale);
    sale->SetActive(!forSale.empty());
    own->SetActive(!owned.empty());
    // PlaceList returns the caption's 90 even for an empty list, so emptiness is tested separately
    // here. With three skins for sale and four owned, each list is 90 + 2 * 580 = 1250 high; the
    // owned list starts 1290 down and the content is 2540 high. With none for sale, the owned list
    // starts at the top.
    const float top = forSale.empty() ? 0 : saleHeight + kListGap;
    own->SetAnchoredPosition({0, -top});
    const float ownHeight = PlaceList(kOwn, owned);
    if (Engine::Node* content = Flow::Part(*this, kLists))
        content->SetSizeDelta({content->SizeDelta().x, top + (owned.empty() ? 0 : ownHeight)});
    if (Engine::Node* view = Flow::Part(*this, kScroll))
        if (auto* scroll = view->GetComponent<Engine::ScrollRect>()) {
            scroll->StopMovement();
            scroll->SetContentPosition({0, 0});
        }
    Commit();
}

float Window_Shop::PlaceList(const char* list, const std::vector<ShopCell*>& cells) {
    Engine::Node* node = Flow::Part(*this, list);
    if (!node) return 0;
    // Rounds up, so an odd last cell gets a row of its own: five cells make three rows and a
    // height of 90 + 3 * 580 = 1830.
    const size_t rows = (cells.size() + 1) / 2;
    const float height = kCaption + static_cast<float>(rows) * kPitch;
    node->SetSizeDelta({node->SizeDelta().x, height});
    for (const char* side : {"Left", "Right"}) {
        Engine::Node* column = node->Find(side);
        if (!column) continue;
        column->SetAnchors({0.5f, 1}, {0.5f, 1});
        column->SetPivot({0.5f, 1});
        column->SetAnchoredPosition({side[0] == 'L' ? -kColumnX : kColumnX, -kCaption});
        column->SetSizeDelta({column->SizeDelta().x, static_cast<float>(rows) * kPitch});
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        Engine::Node* root = cells[i]->Root();
        if (!root) continue;
        root->SetAnchors({0.5f, 1}, {0.5f, 1});
        // Neighbours share a row through i / 2, so the order must be the one in which ShowGoods
        // dealt them to the sides. Cell 3 is in row 1 and gets y -(580 + 280) = -860, half a cell
        // below the row's top edge.
        root->SetAnchoredPosition({0, -(static_cast<float>(i / 2) * kPitch + kCellHeight / 2)});
    }
    return height;
}

ShopCell* Window_Shop::CellOf(int32_t item) const {
    for (const auto& cell : cells_)
        if (cell->Item() == item) return cell.get();
    return nullptr;
}

void Window_Shop::OnShopRefresh(EventEnum, const GameClient::EventArgs& args) {
    // The first argument is the rebuild flag, the second the skin's id. An absent argument or one
    // of another type reads as null, which means no rebuild or no scroll.
    const auto* rebuild = args.empty() ? nullptr : std::get_if<bool>(&args[0]);
    const auto* item = args.size() < 2 ? nullptr : std::get_if<int32_t>(&args[1]);
    if (!isOpen) return;
    // A new ball theme or bottle style rebuilt the board, which brings the
    // gameplay screen back: it steps aside again while the shop is open.
    SetGameScreenShown(false);
    if (rebuild && *rebuild) {
        ShowGoods(currentType_);
        if (item) {
            // Copied because item points into args, and the scroll runs after this handler has
            // returned.
            const int32_t target = *item;
            // The lists are placed before the frame draws; the scroll waits
            // for that frame so the viewport has its size.
            steps_.After(0, [this, target] { ScrollTo(target); });
        }
        // The new cells were refreshed when ShowGoods opened them.
        return;
    }
    // Covers the whole tab, since a change of skin alters two cells: the one gaining the in-use
    // mark and the one losing it.
    for (const auto& cell : cells_) cell->Refresh();
}

void Window_Shop::ScrollTo(int32_t item) {
    Engine::Node* view = Flow::Part(*this, kScroll);
    auto* scroll = view ? view->GetComponent<Engine::ScrollRect>() : nullptr;
    Engine::Node* own = Flow::Part(*this, kOwn);
    if (!scroll || !own) return;
    Engine::Node* cell = nullptr;
    for (const char* side : {"Left", "Right"}) {
        Engine::Node* column = own->Find(side);
        // Cells are found by the name Open gave them, the skin's id, and in the owned list only.
        if (!cell && column) cell = column->Find(std::to_string(item));
    }
    // Ends here for a skin that is not owned or belongs to another tab, and for a node already on
    // its way out.
    if (!cell || cell->IsDestroying()) return;
    // The content position that puts the cell's bottom 25 units above the
    // viewport's bottom (the top when the cell is in the first screen).
    const float depth = -own->AnchoredPosition().y + kCaption - cell->AnchoredPosition().y + kCellHeight / 2;
    // With the owned list at y -1290 and a first-row cell at -280, depth is 1290 + 90 + 280 + 280
    // = 1940. A viewport 1500 high then gives 1940 - 1500 + 25 = 465; a negative result becomes 0.
    const float target = std::max(0.0f, depth - view->Size().y + 25);
    const Engine::Vec2 start = scroll->ContentPosition();
    // The animations outlast this call, and a tab change may destroy the cell meanwhile, so they
    // keep handles and resolve them at each step.
    const Engine::NodeHandle viewHandle = view->Handle();
    const Engine::NodeHandle cellHandle = cell->Handle();
    Engine::Scene* scene = &GetScene();
    Engine::TweenManager& tw = Manager().Tweens();
    scroll_.Kill();
    pulse_.Kill();
    scroll_ = tw.Value(0, 1, 0.8, [scene, viewHandle, start, target](float t) {
        Engine::Node* v = scene->Resolve(viewHandle);
        auto* s = v ? v->GetComponent<Engine::ScrollRect>() : nullptr;
        // A quarter of a sine wave slows the scroll towards its end: at t = 0.5 it has covered
        // about 0.71 of the way.
        const float f = std::clamp(static_cast<float>(std::sin(t * std::numbers::pi / 2)), 0.0f, 1.0f);
        if (s) s->SetContentPosition({start.x, start.y + (target - start.y) * f});
    });
    // Captures this and writes pulse_, so scroll_ must not outlive the opening; OnClose kills it.
    scroll_.OnComplete([this, scene, cellHandle, &tw] {
        auto scale = [scene, cellHandle](float s) {
            if (Engine::Node* c = scene->Resolve(cellHandle)) c->SetLocalScale({s, s});
        };
        pulse_ = tw.MakeSequence();
        // Swells the whole cell to 1.05 and back within 0.4 seconds. It scales the root, so the
        // icon's own scale from Fill is untouched.
        pulse_.Append(tw.Value(1, 1.05f, 0.2, scale).SetEase(Engine::Ease::InSine))
            .Append(tw.Value(1.05f, 1, 0.2, scale).SetEase(Engine::Ease::OutSine));
    });
}

void Window_Shop::RefreshCoin() {
    const int64_t remain = ShopGoods::Current().RemainAdCoinCd();
    // Zero or less means ready: the video mark shows beside the coin amount. With 75 seconds left
    // the mark is off and the text is the remaining time.
    props.actBtnCoinAd = remain <= 0;
    props.txtBtnCoin = remain <= 0 ? Plugin::Util::Format("+{0}", GameClient::ModShop::AdCoinAmount)
                                   : Plugin::Util::Utility::Kit_NumToTime(remain, false);
    Commit();
}

void Window_Shop::BtnCoin() {
    ShopGoods& goods = ShopGoods::Current();
    if (!isOpen || goods.RemainAdCoinCd() > 0 || !goods.GetAdCoin) return;
    // The shop grants the coins, starts the wait and flies the coins.
    goods.GetAdCoin([this, epoch = steps_.Epoch()](bool) {
        // The result is ignored because RefreshCoin reads the wait again, which suits success and
        // failure alike. The epoch taken at the tap keeps an answer from an earlier opening off
        // this one.
        if (epoch == steps_.Epoch()) RefreshCoin();
    });
}

void Window_Shop::BtnNoAds() {
    if (isOpen && ShopGoods::Current().OpenRemoveAds) ShopGoods::Current().OpenRemoveAds();
}

bool Window_Shop::GameScreenShown() const {
    if (!Manager().IsOpen(ToInt(WindowEnum::Game))) return false;
    Engine::UIWindow* game = Manager().GetWindow(ToInt(WindowEnum::Game));
    Engine::Node* content = game && game->Root() ? game->Root()->Find("Content") : nullptr;
    const auto* group = content ? content->GetComponent<Engine::OpacityGroup>() : nullptr;
    // A content node without an opacity group counts as shown; with one, its alpha must be above
    // 0.
    return content && (!group || group->alpha > 0);
}

void Window_Shop::SetGameScreenShown(bool shown) {
    // The wallpaper shows behind the shop; the board comes back on leaving.
    Msg_Window_Game msg;
    msg.msgEnum = shown ? Window_Game_MsgEnum::RefreshUI : Window_Game_MsgEnum::HideUI;
    msg.isRestart = true;
    Manager().SendMessage(ToInt(WindowEnum::Game), &msg);
}

void Window_Shop::OnClose() {
    steps_.Bump();
    scroll_.Kill();
    pulse_.Kill();
    // Builds the listener from the same object and method as in OnFirstOpen, so that it names the
    // one added there.
    if (Client::Inst && Client::Inst->Event)
        Client::Inst->Event->RemoveEvent(EventEnum::ShopRefresh, Listener::Member(this, &Window_Shop::OnShopRefresh));
    cells_.clear();
    Client* client = Client::Inst;
    if (client && client->Analytics) {
        auto params = Plugin::Json::JObject::New();
        params->Set("page_name", "Shop");
        params->Set("if_pay", paid_);
        params->Set("duration",
                    static_cast<int32_t>(std::lround(Manager().GetApp().GetTime().UnscaledTime() - openedAt_)));
        // A missing level module is reported as level 0.
        params->Set("u_level", client->Level ? client->Level->UnlockedLevel : 0);
        client->Analytics->ReportEvent("IAP_Page_Close", params);
    }
    // Cleared only after the report above has read it.
    paid_ = false;
    ConnectTabs(false);
    // Brings the board back only if it was showing when the shop opened and its window is still
    // open; a board hidden by a level-complete window stays hidden.
    if (restoreGame_ && Manager().IsOpen(ToInt(WindowEnum::Game))) SetGameScreenShown(true);
    restoreGame_ = false;
}

}  // namespace Tovalen::GameUI
