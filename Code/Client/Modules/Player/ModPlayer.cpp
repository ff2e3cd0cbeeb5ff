#include "Client/Modules/Player/ModPlayer.h"

#include <limits>
#include <utility>

#include "Audio/AudioButton.h"
#include "Client/Client.h"
#include "Client/SavedValue.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Client/ConstDefine.h"
#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Plugin/Util/DeviceClock.h"
#include "Tovalen/Plugin/Util/Format.h"

namespace Tovalen::GameClient {

using Plugin::Json::JObject;
using Plugin::Json::JObjectPtr;
using Plugin::Util::DeviceClock;

namespace {

ModPlayer* Player() { return Client::Inst != nullptr ? Client::Inst->Player : nullptr; }

// The entries that reach advertising: the real module when it is in the
// build, else a log line (and adverts count as not removed).
void FillAdLinks(PlayerLinks& links) {
#if __has_include("Client/Modules/Ad/ModAd.h")
    static constexpr auto Ad = []() -> ModAd* { return Client::Inst != nullptr ? Client::Inst->Ad : nullptr; };
    links.IsRemoveAd = [] { return Ad() != nullptr && Ad()->IsRemoveAd(); };
    links.RemoveAd = [] {
        if (Ad() != nullptr) Ad()->RemoveAd();
    };
    links.BlockNextInterAd = [] {
        if (Ad() != nullptr) Ad()->IsBlockInterAd = true;
    };
    links.ShowBanner = [](const std::string& placement) {
        if (Ad() != nullptr) Ad()->ShowBanner(placement);
    };
    links.ShowInter = [](const std::string& placement, std::function<void(bool)> onStart) {
        if (Ad() == nullptr) {
            if (onStart) onStart(false);
            return;
        }
        // Unchecked: the caller has decided; a purchase that removed adverts still wins.
        Ad()->ShowInter(placement, std::move(onStart), {}, {}, false, false);
    };
#else
    links.IsRemoveAd = [] { return false; };
    links.RemoveAd = [] { Client::Log("[ModPlayer] no advertising module: adverts stay on"); };
    links.BlockNextInterAd = [] {};  // nothing shows interstitials yet, so nothing to block
    links.ShowBanner = [](const std::string& placement) {
        Client::Log("[ModPlayer] no advertising module: banner " + placement + " not shown");
    };
    links.ShowInter = [](const std::string& placement, std::function<void(bool)> onStart) {
        Client::Log("[ModPlayer] no advertising module: interstitial " + placement + " not shown");
        if (onStart) onStart(false);
    };
#endif
}

PlayerLinks DefaultLinks() {
    PlayerLinks links;
    // The window framework fills the game module's window link; until then
    // a due window is a log line.
    links.OpenWindow = [](int32_t windowId) {
        if (const auto& open = GameClient::Links().OpenWindow) return open(windowId, JObject::New());
        Client::Log("[ModPlayer] window " + std::to_string(windowId) + " is due: no window framework yet");
    };
    // The whole game has one toast; the item links carry it.
    links.ShowTip = [](const std::string& text) { ModItem::CurrentLinks().ShowTip(text); };
    links.ShowWait = [](const std::string& text) { Client::Log("[ModPlayer] wait: " + text); };
    links.HideWait = [] { Client::Log("[ModPlayer] wait over"); };
    FillAdLinks(links);
    links.HasRemoveAdItem = [] { return false; };  // without a shop nothing sells the offers
    // The shop and purchases modules have not landed: asking for them is a
    // normal state, so these log as information.
    links.BuyShopItem = [](int32_t itemId, const std::string&, const std::string&, std::function<void(bool)> onDone) {
        Client::Log("[ModPlayer] no shop module: offer " + std::to_string(itemId) + " cannot be bought");
        if (onDone) onDone(false);
    };
    links.QueryNonConsumable = [](std::function<void(bool)> onDone) {
        Client::Log("[ModPlayer] no purchases module: nothing can be restored");
        if (onDone) onDone(false);
    };
    return links;
}

// Percent-escapes every byte outside `keep` and the unreserved characters
// (RFC 3986), so UTF-8 text becomes its escaped bytes.
std::string Escape(std::string_view text, std::string_view keep) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        const bool unreserved = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved || (u < 0x80 && keep.find(c) != std::string_view::npos)) {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 0x0F];
        }
    }
    return out;
}

}  // namespace

ModPlayer::ModPlayer() : IModBase("ModPlayer"), Links(DefaultLinks()) {}

PlayerLinks& ModPlayer::Use() {
    // An entry cleared by whoever wired it falls back to its default rather
    // than throwing bad_function_call in the middle of a service. OpenPraise
    // has no default: empty means no rating window.
    static const PlayerLinks defaults = DefaultLinks();
    auto refill = [this](auto... entries) {
        ((Links.*entries ? void() : void(Links.*entries = defaults.*entries)), ...);
    };
    refill(&PlayerLinks::OpenWindow, &PlayerLinks::ShowTip, &PlayerLinks::ShowWait, &PlayerLinks::HideWait,
           &PlayerLinks::IsRemoveAd, &PlayerLinks::RemoveAd, &PlayerLinks::BlockNextInterAd, &PlayerLinks::ShowBanner,
           &PlayerLinks::ShowInter, &PlayerLinks::HasRemoveAdItem, &PlayerLinks::BuyShopItem,
           &PlayerLinks::QueryNonConsumable);
    return Links;
}

ModPlayer::~ModPlayer() {
    if (timers_ != nullptr) timers_->Cancel(restoreTimer_);
}

std::string ModPlayer::Localize(std::string_view text) const {
    const ModLocalization* local = Client::Inst != nullptr ? Client::Inst->Localization : nullptr;
    return local != nullptr ? local->ToLocal(text) : std::string(text);
}

void ModPlayer::SetHasPraise(bool value) {
    hasPraise = value;
    SaveInfo(true);
}

BagItemInfo* ModPlayer::Coin() const {
    if (Client::Inst == nullptr || Client::Inst->Bag == nullptr) return nullptr;
    return Client::Inst->Bag->GetItem(ItemEnum::Coin);
}

// --- new-player protection and the rating prompt ------------------------------

bool ModPlayer::IsNewPlayer() {
    if (!isNewPlayer) return false;
    const ModConfig& config = *Client::Inst->Config;
    if (PlayGameCount > config.is_safe_level)
        isNewPlayer = DeviceClock::NowUnixSeconds() - OpenGameTime < config.is_safe_time;
    return isNewPlayer;
}

bool ModPlayer::IsNeedPraise() const {
    if (hasPraise || HasShowTodayPraise || !Client::Inst->Config->ReviewEnable) return false;
    const ModConfig& config = *Client::Inst->Config;
    const int64_t gap = LastShowPraiseLevel == 0 ? config.rate_open : config.rate_open_frequency;
    return Client::Inst->Level->UnlockedLevel >= int64_t{LastShowPraiseLevel} + gap;
}

bool ModPlayer::Praise(std::function<void()> onDone) {
    if (IsNeedPraise() && Links.OpenPraise) {
        HasShowTodayPraise = true;
        LastShowPraiseLevel = Client::Inst->Level->UnlockedLevel;
        Links.OpenPraise(std::move(onDone));
        SaveInfo(true);
        return true;
    }
    // Without the rating window nothing is shown, so nothing is recorded as shown.
    if (IsNeedPraise()) Client::Log("[ModPlayer] the rating prompt is due: no rating window yet");
    if (onDone) onDone();
    return false;
}

// --- buying an item with another ----------------------------------------------

bool ModPlayer::CanBuyItem(ItemEnum itemEnum, int32_t count) const {
    if (count <= 0 || Client::Inst == nullptr || Client::Inst->Bag == nullptr) return false;
    BagItemInfo* item = Client::Inst->Bag->GetItem(itemEnum);
    const ItemInfo* cost = item != nullptr ? item->Cost() : nullptr;
    if (cost == nullptr) return false;
    BagItemInfo* purse = Client::Inst->Bag->GetItem(cost->GetItemEnum());
    if (purse == nullptr) return false;
    const int64_t have = purse->IsAutoRestore() ? purse->RestoreAmount->NowValue() : purse->Amount();
    // In 64 bits: a large count times the price must not wrap into "affordable".
    return have >= int64_t{count} * cost->Amount();
}

bool ModPlayer::BuyItem(ItemEnum itemEnum, int32_t count) {
    ModBag* bag = Client::Inst != nullptr ? Client::Inst->Bag : nullptr;
    BagItemInfo* item = bag != nullptr ? bag->GetItem(itemEnum) : nullptr;
    const ItemInfo* cost = item != nullptr ? item->Cost() : nullptr;
    if (cost == nullptr || count <= 0) {
        Client::LogError("[ModPlayer] item " + ItemEnumName(itemEnum) + " cannot be bought " + std::to_string(count) +
                         " times");
        return false;
    }
    if (!CanBuyItem(itemEnum, count)) {
        BagItemInfo* purse = bag->GetItem(cost->GetItemEnum());
        const std::string name =
            purse != nullptr && purse->Data ? Localize(purse->Data->Name) : ItemEnumName(cost->GetItemEnum());
        Use().ShowTip(Plugin::Util::Format(Localize("{0} not Enough"), name));
        return false;
    }
    // CanBuyItem bounds the product by an int32 amount.
    const auto total = static_cast<int32_t>(int64_t{count} * cost->Amount());
    if (!bag->CostItem(cost->GetItemEnum(), total, false, "Main")) return false;
    return bag->AddItem(itemEnum, count, "Main");
}

// --- device, screens and adverts ------------------------------------------------

void ModPlayer::Vibration(int32_t duration, int32_t amplitude) {
    if (Client::Inst == nullptr) return;
    const ModConfig& config = *Client::Inst->Config;
    if (config.VibrationEnable && config.IsVibrationOn()) Client::Inst->Vask->Vibrator(duration, amplitude);
}

void ModPlayer::CheckEnterMain(bool isFirstEnter) {
    Use().OpenWindow(WindowGame);
    Use().ShowBanner("Game");
    if (!isFirstEnter || !Client::Inst->Config->FirstInterEnable || HasShowFirstInterAd) return;
    // Marked when asked, whether or not one was ready: this advert skips the
    // new-player rules, so it is never retried on a later run, when the
    // player may still be new.
    HasShowFirstInterAd = true;
    SaveInfo(true);
    Use().ShowInter("FirstInter", nullptr);
}

bool ModPlayer::IsNetReached() const {
    return Client::Inst != nullptr && Client::Inst->GetApp().GetDevice().IsNetworkReachable();
}

bool ModPlayer::CheckNetwork() {
    if (IsNetReached()) return true;
    Use().OpenWindow(WindowNetTip);
    return false;
}

void ModPlayer::RemoveAds(std::function<void()> onDone, int32_t itemId, const std::string& fromPath) {
    if (Use().IsRemoveAd() || !Use().HasRemoveAdItem()) {
        Use().ShowTip(Localize("Ad has been removed"));
        return;
    }
    Use().BuyShopItem(itemId, "RemoveAds", fromPath,
                      [alive = std::weak_ptr<bool>(alive_), this, onDone = std::move(onDone)](bool success) {
                          if (!success || !alive.lock()) return;
                          Use().RemoveAd();
                          if (onDone) onDone();
                      });
}

void ModPlayer::RestoreIAP(bool isWaiting) {
    if (isWaiting) Use().ShowWait(Localize("Loading") + "...");
    Engine::Scheduler& timers = Client::Inst->GetApp().GetScheduler();
    timers_ = &timers;
    // A second press restarts the wait; there is still one query.
    timers.Cancel(restoreTimer_);
    restoreTimer_ = timers.After(
        RestoreDelay,
        [this, isWaiting] {
            restoreTimer_ = {};
            Use().QueryNonConsumable([alive = std::weak_ptr<bool>(alive_), this, isWaiting](bool found) {
                if (!isWaiting || !alive.lock()) return;
                Use().HideWait();
                if (!found) Use().ShowTip(Localize("Nothing to Restore"));
            });
        },
        Engine::TimeKind::Unscaled);
}

void ModPlayer::ShowLeaderboard() {
    Use().BlockNextInterAd();
    Client::Inst->Vask->ShowLeaderboard(std::string(ConstDefine::LeaderboardID));
}

std::string ModPlayer::ContactUri(std::string_view address, std::string_view product, int32_t versionCode,
                                  std::string_view channel) {
    // Address: '@' and the address characters stay; ',', '?', '&', '#' and
    // '%' are escaped so a configured address cannot add recipients or
    // header fields. Subject values: the query characters a mail URI allows,
    // without '&', '=' and '#'.
    static constexpr std::string_view kAddress = "@!$'*+";
    static constexpr std::string_view kValue = "!$'()*+,;:@";
    return "mailto:" + Escape(address, kAddress) + "?subject=" + Escape(product, kValue) + "(" +
           std::to_string(versionCode) + "," + Escape(channel, kValue) + ")";
}

void ModPlayer::Contact() {
    Use().BlockNextInterAd();
    const ModConfig& config = *Client::Inst->Config;
    if (config.EmailURL.empty()) {
        Client::LogError("[ModPlayer] no support address is set (EMAIL_URL)");
        return;
    }
    Client::Inst->Vask->OpenURL(
        ContactUri(config.EmailURL, ProductName, config.VersionCode, Client::Inst->Vask->GetChannelName()));
}

// --- lifecycle and saved state ---------------------------------------------------

void ModPlayer::ConnectSeams() {
    // Each looks the module up when called, so it outlives any one client.
    if (!Audio::AudioButton::Vibrate)
        Audio::AudioButton::Vibrate = [](int32_t duration, int32_t amplitude) {
            if (ModPlayer* player = Player()) player->Vibration(duration, amplitude);
        };
    GameLinks& game = GameClient::Links();
    if (!game.AddPlayGameCount)
        game.AddPlayGameCount = [] {
            if (ModPlayer* player = Player()) ++player->PlayGameCount;
        };
    if (!game.Praise)
        game.Praise = [] {
            ModPlayer* player = Player();
            return player != nullptr && player->Praise(nullptr);
        };
}

void ModPlayer::PreLoad(Callback onDone) {
    ConnectSeams();
    const JObjectPtr settings = Client::Inst->GetAssets().LoadJson(kProductSettingsPath);
    ProductName = settings ? settings->At("ProductName")->OptString("") : "";
    if (ProductName.empty())
        Client::LogError("[ModPlayer] " + std::string(kProductSettingsPath) + " names no ProductName");
    IModBase::PreLoad(std::move(onDone));
}

void ModPlayer::InitInfo(const JObjectPtr& info, Callback onDone) {
    const JObjectPtr saved = info ? info->At(ToName())->OptObject() : JObject::New();
    using namespace SavedValue;
    isNewPlayer = ReadBool(saved->At("IsNewPlayer"), true);
    HasShowTodayPraise = ReadBool(saved->At("HasShowTodayPraise"), false);
    LastShowPraiseLevel = ReadCount(saved->At("LastShowPraiseLevel"));
    hasPraise = ReadBool(saved->At("HasPraise"), false);
    HasShowFirstInterAd = ReadBool(saved->At("HasShowFirstInterAd"), HasShowFirstInterAd);
    // Unix seconds; before 1970 is no open time this game wrote.
    OpenGameTime = ReadLong(saved->At("OpenGameTime"), DeviceClock::NowUnixSeconds(), 0,
                            std::numeric_limits<int64_t>::max());
    Client::Inst->Event->AddEvent(EventEnum::DailyRefresh, Listener::Member(this, &ModPlayer::OnDailyRefresh));
    IModBase::InitInfo(info, std::move(onDone));
}

void ModPlayer::OnDailyRefresh(EventEnum, const EventArgs&) { SaveInfo(true); }

JObjectPtr ModPlayer::ToJson() {
    auto json = JObject::New();
    json->Set("IsNewPlayer", IsNewPlayer());
    json->Set("HasShowTodayPraise", HasShowTodayPraise);
    json->Set("LastShowPraiseLevel", LastShowPraiseLevel);
    json->Set("HasPraise", hasPraise);
    json->Set("HasShowFirstInterAd", HasShowFirstInterAd);
    json->Set("OpenGameTime", OpenGameTime);
    return json;
}

}  // namespace Tovalen::GameClient
