/*
 * Sells store products through the SDK behind Client::Inst->Vask and keeps the payment history.
 * InitData loads the product rows, InitInfo builds an IAPInfo from each and sends the catalogue,
 * and the check for owned purchases runs once both InitEnd and the SDK's price event have
 * happened, in either order. A purchase goes through Purchases, Consumable and OnPaid to the
 * seller's callback, which waits for the tip to close; IsConsuming guards that span. SDK callbacks
 * look the module and product up again instead of holding pointers, because IAPInfos can be
 * rebuilt in between.
 */
#include "Client/Modules/IAP/ModIAP.h"

#include <cmath>
#include <limits>
#include <memory>

#include "Client/Client.h"
#include "Client/ConstDefine.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Client/SavedValue.h"
#include "Tovalen/Plugin/Json/JArray.h"
#include "Tovalen/Plugin/Json/JValue.h"
#include "Tovalen/Plugin/Util/Utility.h"

namespace Tovalen::GameClient {

using Plugin::Json::JArray;
using Plugin::Json::JArrayPtr;
using Plugin::Json::JObject;
using Plugin::Json::JObjectPtr;

namespace {

// Called anew inside each callback, since the client or the module can be gone by the time the SDK
// answers.
ModIAP* IAP() { return Client::Inst ? Client::Inst->IAP : nullptr; }

std::string Local(std::string_view text) { return Plugin::Util::Utility::Kit_Local(text); }

// "1.99", not "1.990000".
std::string DollarText(double usPrice) {
    std::string s = std::to_string(std::round(usPrice * 100) / 100);
    // The decimal point ends the trim, so the zeros of whole numbers survive: 10 gives
    // "10.000000", then "10.", then "10".
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

void Report(const std::string& id, const JObjectPtr& params) {
    if (Client::Inst && Client::Inst->Analytics) Client::Inst->Analytics->ReportEvent(id, params);
}

JObjectPtr PurchaseParams(const IAPInfo& info) {
    auto p = JObject::New();
    p->Set("iap_good_id", info.StoreID());
    p->Set("iap_order_name", info.Name);
    p->Set("order_entrance", info.FromPath);
    p->Set("pay_amount", info.Data.USPrice);
    return p;
}

// An answer about another product than the one asked for is refused: the
// store's word must name what is being paid for.
bool NamesProduct(const JObjectPtr& answer, const IAPInfo& info, const char* step) {
    // No answer counts as failure. Status and StoreID are judged only when present with the
    // expected type, so an answer that leaves both out passes for being there at all.
    if (!answer) return false;
    if (answer->At("Status")->IsBool() && !answer->At("Status")->OptBool(true)) return false;
    const auto storeID = answer->At("StoreID");
    if (storeID->IsString() && storeID->OptString("") != info.StoreID()) {
        Client::LogError(std::string("[ModIAP] ") + step + " answer names " + storeID->OptString("") + ", not " +
                         info.StoreID() + ": refused");
        return false;
    }
    return true;
}

}  // namespace

// ---- one product ----

std::string IAPInfo::LocalPrice() const {
    // Used whenever a step towards the config entry fails. OnIAPUpdate writes those entries, keyed
    // by store id.
    const std::string fallback = "$" + DollarText(Data.USPrice);
    if (Client::Inst == nullptr || Client::Inst->Config == nullptr) return fallback;
    const auto prices = (*Client::Inst->Config)["IAPPrice"];
    if (!prices || !prices->IsObject()) return fallback;
    const auto entry = prices->At(Data.GPStoreID);
    if (!entry || !entry->IsString()) return fallback;
    const std::string text = entry->OptString("");
    return text.empty() ? fallback : text;
}

JObjectPtr IAPInfo::ToJson(const JObjectPtr& ext) const {
    auto o = JObject::New();
    o->Set("id", Data.Id);
    o->Set("name", Name);
    o->Set("desc", Desc);
    o->Set("storeID", Data.GPStoreID);
    o->Set("usPrice", Data.USPrice);
    o->Set("cnPrice", Data.CNPrice);
    o->Set("type", Data.Type);
    if (ext) {
        o->Set("ext", ext);
    } else {
        o->Set("ext", std::make_shared<Plugin::Json::JNull>());
    }
    return o;
}

void IAPInfo::Consumable(std::function<void(bool)> callback, const JObjectPtr& ext) {
    ModIAP* iap = IAP();
    if (iap == nullptr || Client::Inst->Vask == nullptr) {
        if (callback) callback(false);
        return;
    }
    // One purchase at a time. A refusal answers at once, without the waiting tip or an analytics
    // report.
    if (iap->IsConsuming) {
        Client::LogWarning("[ModIAP] a purchase is already in progress: " + StoreID() + " refused");
        if (callback) callback(false);
        return;
    }
    Report("IAP_Any_Click", PurchaseParams(*this));
    iap->IsConsuming = true;
    iap->UseLinks().ShowWait(Local("Loading") + "...");
    // The callbacks capture the id, not this: InitInfo and ResetInfo destroy the IAPInfo objects,
    // and an answer may come after that.
    const int32_t id = Data.Id;
    // One outcome per purchase, however many answers the SDK sends.
    auto settled = std::make_shared<bool>(false);
    // The flag is shared by pointer because finish is copied into the SDK callbacks; a plain bool
    // would be copied too, and each copy could then settle once.
    auto finish = [id, callback, settled](bool ok) {
        if (*settled) return;
        *settled = true;
        ModIAP* self = IAP();
        IAPInfo* info = self ? self->GetIAP(id) : nullptr;
        if (self == nullptr || info == nullptr) {
            if (callback) callback(false);
            return;
        }
        if (!ok) {
            auto p = PurchaseParams(*info);
            p->Set("if_first", self->IsFirstIAP);
            Report("IAP_Any_Failed", p);
            self->UseLinks().SetWaitText(Local("Purchase Failed"));
        } else {
            self->UseLinks().SetWaitText(Local("Purchase Successful"));
            // OnPaid comes before the seller's callback, which runs CloseDelay later, so the
            // payment history is saved before the goods are granted.
            self->OnPaid(*info);
        }
        self->UseLinks().HideWait(ModIAP::CloseDelay, [callback, ok] {
            // The seller grants the goods now, and only then may adverts come back.
            if (callback) callback(ok);
            if (ModIAP* after = IAP()) after->IsConsuming = false;
        });
    };
    const JObjectPtr product = ToJson(ext);
    Client::Inst->Vask->Purchases(product, [id, product, finish](const JObjectPtr& bought) {
        ModIAP* self = IAP();
        IAPInfo* info = self ? self->GetIAP(id) : nullptr;
        if (info == nullptr || !NamesProduct(bought, *info, "purchase")) {
            Client::Log("[ModIAP] purchase of product " + std::to_string(id) + " failed or was cancelled");
            return finish(false);
        }
        Client::Inst->Vask->Consumable(product, [id, finish](const JObjectPtr& consumed) {
            ModIAP* again = IAP();
            IAPInfo* asked = again ? again->GetIAP(id) : nullptr;
            const bool ok = asked != nullptr && NamesProduct(consumed, *asked, "consumption");
            if (!ok) Client::LogWarning("[ModIAP] consumption of product " + std::to_string(id) + " failed");
            // A failure here follows a payment. The seller gets false, and the query for owned
            // consumables at a later start can still deliver the goods.
            finish(ok);
        });
    });
}

// ---- the module ----

ModIAP::ModIAP() : IModBase("ModIAP") {}

// The map keeps ownership; the pointer is valid until InitInfo or ResetInfo clears IAPInfos.
IAPInfo* ModIAP::GetIAP(int32_t iapId) const {
    auto it = IAPInfos.find(iapId);
    return it == IAPInfos.end() ? nullptr : it->second.get();
}

// Scans in id order, so if two products share a store id, the one with the lower id is found.
IAPInfo* ModIAP::GetIAPByStoreID(const std::string& storeID) const {
    for (const auto& [id, info] : IAPInfos)
        if (info->StoreID() == storeID) return info.get();
    return nullptr;
}

const std::vector<IAPInfo*>& ModIAP::IAPInfoList() {
    // The list caches raw pointers into IAPInfos, so whatever clears the map must also reset
    // listBuilt_.
    if (!listBuilt_) {
        list_.clear();
        for (const auto& [id, info] : IAPInfos) list_.push_back(info.get());
        listBuilt_ = true;
    }
    return list_;
}

// Fills just the unset links, and does so on each use: installed ones stay, and a default can be
// replaced at any time.
IAPLinks& ModIAP::UseLinks() {
    if (!Links.ShowWait) Links.ShowWait = [](const std::string& text) { Client::Log("[ModIAP] wait: " + text); };
    if (!Links.SetWaitText) Links.SetWaitText = [](const std::string& text) { Client::Log("[ModIAP] wait: " + text); };
    if (!Links.HideWait) {
        Links.HideWait = [](double delay, std::function<void()> onDone) {
            if (Client::Inst == nullptr) return;
            // Unscaled time closes the tip even while game time stands still.
            Client::Inst->GetApp().GetScheduler().After(
                delay, [onDone] { if (onDone) onDone(); }, Engine::TimeKind::Unscaled);
        };
    }
    return Links;
}

void ModIAP::OnPaid(const IAPInfo& info) {
    auto p = PurchaseParams(info);
    // Read before the flag is cleared below, so the first purchase reports true and later ones
    // false.
    p->Set("if_first", IsFirstIAP);
    Report("IAP_Any_Success", p);
    TotalPayAmount += info.Data.USPrice;
    if (Client::Inst && Client::Inst->Analytics) {
        // 0 means no payment yet; the stamp is taken once, with or without analytics.
        if (FirstPayTime == 0) {
            FirstPayTime = Plugin::Util::Utility::Stamp_NowDateTime();
            Client::Inst->Analytics->ReportUserProperty("first_pay_time", FirstPayTime);
        }
        Client::Inst->Analytics->ReportUserProperty("acc_pay", TotalPayAmount);
    } else if (FirstPayTime == 0) {
        FirstPayTime = Plugin::Util::Utility::Stamp_NowDateTime();
    }
    IsFirstIAP = false;
    // Published now, so the shop's write of the goods carries the history too.
    SaveInfo(false);
}

void ModIAP::PreLoad(Callback onDone) {
    // The links go up before the base class runs, so whatever follows onDone finds the price
    // listener in place.
    ConnectLinks();
    IModBase::PreLoad(std::move(onDone));
}

void ModIAP::OnIAPUpdate(const JObjectPtr& prices) {
    if (Client::Inst && Client::Inst->Config) {
        ModConfig& config = *Client::Inst->Config;
        auto merged = JObject::New();
        // Starts from a copy of the known prices, so a product left out of this update keeps its
        // old one: a price for A updated with one for B leaves both.
        if (const auto old = config["IAPPrice"]; old && old->IsObject()) merged->Merge(*old->AsObject());
        if (prices) {
            for (const std::string& key : prices->Keys()) {
                const auto v = prices->At(key);
                if (v->IsString()) {
                    merged->Set(key, v->OptString(""));
                } else {
                    Client::LogWarning("[ModIAP] IAP.Update: the price of " + key + " is not a text; ignored");
                }
            }
        } else {
            Client::LogWarning("[ModIAP] IAP.Update without a price map: the dollar prices stay");
        }
        auto update = JObject::New();
        update->Set("IAPPrice", merged);
        config.UpdateByNative(update);
    }
    // The event itself marks the SDK as ready, even when it brought no prices.
    IsIAPInited = true;
    if (IsNeedCheckIAP) RunCheck();
}

void ModIAP::InitData(Callback onDone) {
    IAPDatas.clear();
    if (const auto& tables = GameClient::Links().Tables) {
        for (auto& row : tables->All<IAPData>()) IAPDatas[row.Id] = std::move(row);
    } else {
        Client::LogError("[ModIAP] No table access: no store products");
    }
    IModBase::InitData(std::move(onDone));
}

void ModIAP::InitInfo(const JObjectPtr& info, Callback onDone) {
    const JObjectPtr saved = info ? info->At(ToName())->OptObject() : JObject::New();
    IsFirstIAP = SavedValue::ReadBool(saved->At("IsFirstIAP"), true);
    FirstPayTime = SavedValue::ReadLong(saved->At("FirstPayTime"), 0, 0, std::numeric_limits<int64_t>::max());
    TotalPayAmount = saved->At("TotalPayAmount")->OptDouble(0);
    if (!std::isfinite(TotalPayAmount) || TotalPayAmount < 0) {
        Client::LogWarning("[ModIAP] saved TotalPayAmount is not a sum of prices; starting at 0");
        TotalPayAmount = 0;
    }
    IAPInfos.clear();
    listBuilt_ = false;
    auto catalogue = JObject::New();
    for (const auto& [id, row] : IAPDatas) {
        // Each IAPInfo gets its own copy of the row, so a seller changing its Name or Desc leaves
        // IAPDatas alone.
        IAPInfos.emplace(id, std::make_unique<IAPInfo>(row));
        catalogue->Set(row.GPStoreID, row.Type);
    }
    // Sent once IAPInfos is complete: the price event can start the check for owned purchases,
    // which refuses store ids that GetIAPByStoreID does not find.
    if (Client::Inst && Client::Inst->Vask) Client::Inst->Vask->UpdatePrice(catalogue);
    IModBase::InitInfo(info, std::move(onDone));
}

void ModIAP::InitEnd() {
    if (IsIAPInited) {
        RunCheck();
    } else {
        IsNeedCheckIAP = true;
    }
    IModBase::InitEnd();
}

void ModIAP::RunCheck() {
    // Cleared first, so later price events do not run the check again.
    IsNeedCheckIAP = false;
    // Every start looks for paid consumables that were never consumed (a
    // crash between payment and delivery) and delivers them once.
    QueryPurchases(IAPType::Consumable, nullptr);
    // An earlier query came before the SDK was ready and was answered false. The flag does not
    // record its type, so both kept types are asked; its caller is not told again.
    if (IsNeedQueryIAP) {
        IsNeedQueryIAP = false;
        QueryPurchases(IAPType::NonConsumable, nullptr);
        QueryPurchases(IAPType::Subscription, nullptr);
    }
}

void ModIAP::QueryPurchases(IAPType type, std::function<void(bool)> onDone) {
    auto report = [onDone](bool found) {
        if (onDone) onDone(found);
    };
    if (!IsIAPInited) {
        IsNeedQueryIAP = true;
        return report(false);
    }
    if (Client::Inst == nullptr || Client::Inst->Vask == nullptr) return report(false);
    auto ask = JObject::New();
    ask->Set("type", static_cast<int32_t>(type));
    Client::Inst->Vask->QueryPurchases(ask, [type, report](const JObjectPtr& answer) {
        if (!answer) return report(false);
        const JArrayPtr ids = answer->At("Result")->OptArray();
        if (ids->Count() == 0) return report(false);
        // True means that the SDK lists something, not that it has been delivered; consuming and
        // applying come after this.
        report(true);
        ModShop* shop = Client::Inst ? Client::Inst->Shop : nullptr;
        ModIAP* self = IAP();
        if (shop == nullptr || self == nullptr) return;
        // Kept products need no consumption, so the whole list goes to the shop in one call.
        if (type != IAPType::Consumable) return shop->ApplyItemsByStoreID(ids);
        // An owned consumable is consumed before it is delivered, so the
        // next query no longer lists it and nothing is paid out twice.
        for (int32_t i = 0; i < ids->Count(); ++i) {
            const auto token = ids->At(i);
            const std::string storeID = token->IsString() ? token->OptString("") : std::string();
            IAPInfo* info = self->GetIAPByStoreID(storeID);
            if (info == nullptr) {
                Client::LogWarning("[ModIAP] query lists the unknown product '" + storeID + "'; refused");
                continue;
            }
            // Each product is consumed and delivered by itself, so one failure does not hold back
            // the others.
            Client::Inst->Vask->Consumable(info->ToJson(), [storeID](const JObjectPtr& consumed) {
                if (!consumed) {
                    Client::LogWarning("[ModIAP] recovered purchase " + storeID + " could not be consumed; kept for later");
                    return;
                }
                auto one = JArray::New();
                one->Add(storeID);
                if (Client::Inst && Client::Inst->Shop) Client::Inst->Shop->ApplyItemsByStoreID(one);
            });
        }
    });
}

void ModIAP::ResetInfo() {
    IAPInfos.clear();
    list_.clear();
    listBuilt_ = false;
    IModBase::ResetInfo();
}

JObjectPtr ModIAP::ToJson() {
    auto o = JObject::New();
    o->Set("IsFirstIAP", IsFirstIAP);
    o->Set("FirstPayTime", FirstPayTime);
    o->Set("TotalPayAmount", TotalPayAmount);
    return o;
}

void ModIAP::ConnectLinks() {
    if (Client::Inst && Client::Inst->Vask) {
        Client::Inst->Vask->RegisterEvent(std::string(ConstDefine::IAPUpdateEvent),
                                          VaskListener::Of(this, "IAP.Update", [](const JObjectPtr& prices) {
                                              if (ModIAP* self = IAP()) self->OnIAPUpdate(prices);
                                          }));
    }
    if (Client::Inst && Client::Inst->Player) {
        // The player's restore asks for everything kept: non-consumables and
        // subscriptions (remove ads).
        Client::Inst->Player->Links.QueryNonConsumable = [](std::function<void(bool)> onDone) {
            ModIAP* self = IAP();
            if (self == nullptr) {
                if (onDone) onDone(false);
                return;
            }
            // Two queries make one answer: both count into shared totals, and onDone runs at the
            // second. No non-consumable but one subscription found gives any 1 and answers 2, so
            // true. This needs QueryPurchases to report on every path, including its early
            // returns.
            auto any = std::make_shared<int>(0);
            auto answers = std::make_shared<int>(0);
            auto each = [onDone, any, answers](bool found) {
                if (found) ++*any;
                if (++*answers == 2 && onDone) onDone(*any > 0);
            };
            self->QueryPurchases(IAPType::NonConsumable, each);
            self->QueryPurchases(IAPType::Subscription, each);
        };
    }
}

}  // namespace Tovalen::GameClient
