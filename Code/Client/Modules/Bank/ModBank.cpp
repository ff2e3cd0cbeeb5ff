/*
 * Keeps a coin balance that grows in fixed steps up to the largest tier's limit and is paid into
 * the bag once a matching store product is bought. InitData loads the tier rows and InitInfo
 * builds the tiers from them before it reads the saved balance, so the two must run in that order.
 * The limits, the progress and the tier on offer come from one list sorted by limit, built on
 * first use. Transfer starts the purchase and, on success, DoTransfer pays out and empties the
 * balance.
 */
#include "Client/Modules/Bank/ModBank.h"

#include <algorithm>
#include <limits>

#include "Client/Client.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Client/SavedValue.h"

namespace Tovalen::GameClient {

using Plugin::Json::JObject;
using Plugin::Json::JObjectPtr;

// Null when the row names no product (IAPId 0) or there is no store module, so callers must check
// the result.
IAPInfo* BankInfo::GetIAPInfo() const {
    if (Data.IAPId == 0 || Client::Inst == nullptr || Client::Inst->IAP == nullptr) return nullptr;
    return Client::Inst->IAP->GetIAP(Data.IAPId);
}

ModBank::ModBank() : IModBase("ModBank") {}

// Without a level module the bank stays locked, while a missing config counts as purchases
// enabled. Level 5 itself already unlocks it.
bool ModBank::IsUnlock() const {
    if (Client::Inst == nullptr || Client::Inst->Level == nullptr) return false;
    const bool iap = Client::Inst->Config == nullptr || Client::Inst->Config->IAPEnable;
    return iap && Client::Inst->Level->UnlockedLevel >= PiggyBankUnlockLevel;
}

// The pointers aim into BankInfos, so code that refills or clears that map must also reset
// listBuilt_. The stable sort leaves tiers with equal limits in identifier order, as the map
// yields them.
const std::vector<BankInfo*>& ModBank::BankInfoList() {
    if (!listBuilt_) {
        list_.clear();
        for (auto& [id, info] : BankInfos) list_.push_back(&info);
        std::stable_sort(list_.begin(), list_.end(),
                         [](const BankInfo* a, const BankInfo* b) { return a->Data.Limit < b->Data.Limit; });
        listBuilt_ = true;
    }
    return list_;
}

int32_t ModBank::TransferMinLimit() { return BankInfoList().empty() ? 0 : BankInfoList().front()->Data.Limit; }

int32_t ModBank::WithdrawMaxLimit() { return BankInfoList().empty() ? 0 : BankInfoList().back()->Data.Limit; }

float ModBank::WithdrawProgress() {
    const int32_t max = WithdrawMaxLimit();
    return max <= 0 ? 0.0f : static_cast<float>(Balance) / static_cast<float>(max);
}

// Picks the smallest tier that can hold the balance: with limits of 300 and 600, a balance of 300
// gives the first and 350 the second. A balance above the largest limit still gets the last tier.
BankInfo* ModBank::CurrentBankInfo() {
    const auto& list = BankInfoList();
    if (list.empty()) return nullptr;
    for (BankInfo* info : list)
        if (info->Data.Limit >= Balance) return info;
    return list.back();
}

std::string ModBank::TransferTip() {
    if (Balance < TransferMinLimit()) return "Add at least 300 coins to the\nPiggy Bank to buy it at a great deal!";
    if (Balance < WithdrawMaxLimit()) return "Break Piggy Bank to collect coins\nor save more coins for best deal!";
    return "Piggy Bank is full\nBreak it now for best deal!";
}

void ModBank::Withdraw(std::function<void(bool)> onDone) {
    if (!IsUnlock() || BankInfoList().empty()) {
        if (onDone) onDone(false);
        return;
    }
    const int32_t max = WithdrawMaxLimit();
    // The sum is taken in 64 bits so that it cannot overflow before the cap applies: with a cap of
    // 600, 580 + 50 becomes 600.
    Balance = static_cast<int32_t>(std::min<int64_t>(int64_t{Balance} + PiggyBankOnceAdd, max));
    SaveInfo(true);
    if (onDone) onDone(true);
}

void ModBank::Transfer(std::function<void(bool)> onDone, const std::string& fromPath) {
    BankInfo* tier = BankInfoList().empty() || Balance < TransferMinLimit() ? nullptr : CurrentBankInfo();
    IAPInfo* iap = tier ? tier->GetIAPInfo() : nullptr;
    if (iap == nullptr) {
        Client::LogWarning("[ModBank] the bank cannot be bought now (balance " + std::to_string(Balance) + ")");
        if (onDone) onDone(false);
        return;
    }
    iap->Name = "PiggyBank";
    iap->Desc = "PiggyBank";
    iap->LocalPath = "PiggyBank";
    iap->FromPath = fromPath;
    // The callback does not hold this module; it looks the bank up again when the purchase ends
    // and reports false if there is none by then.
    iap->Consumable([onDone](bool ok) {
        ModBank* bank = Client::Inst ? Client::Inst->Bank : nullptr;
        if (ok && bank) bank->DoTransfer();
        if (onDone) onDone(ok && bank);
    });
}

void ModBank::DoTransfer() {
    const int32_t paid = Balance;
    if (paid > 0 && Client::Inst && Client::Inst->Bag) Client::Inst->Bag->AddReward(ItemInfo(ItemEnum::Coin, paid), "PiggyBank");
    Balance = 0;
    SaveInfo(true);
    Client::Log("[ModBank] paid out " + std::to_string(paid) + " coins");
}

bool ModBank::HasStoreID(const std::string& storeID) const {
    for (const auto& [id, info] : BankInfos) {
        const IAPInfo* iap = info.GetIAPInfo();
        if (iap != nullptr && iap->StoreID() == storeID) return true;
    }
    return false;
}

void ModBank::InitData(Callback onDone) {
    BankDatas.clear();
    if (const auto& tables = Links().Tables) {
        for (auto& row : tables->All<BankData>()) BankDatas[row.Id] = row;
    } else {
        Client::LogError("[ModBank] No table access: the piggy bank has no tiers");
    }
    IModBase::InitData(std::move(onDone));
}

void ModBank::InitInfo(const JObjectPtr& info, Callback onDone) {
    const JObjectPtr saved = info ? info->At(ToName())->OptObject() : JObject::New();
    BankInfos.clear();
    // The map is being refilled, so the old list points at destroyed tiers; the cap below must
    // come from a fresh one.
    listBuilt_ = false;
    for (const auto& [id, row] : BankDatas) BankInfos.emplace(id, BankInfo(row));
    // A balance beyond the cap (an edited file) is cut to it.
    const int32_t max = std::max(WithdrawMaxLimit(), 0);
    Balance = SavedValue::ReadInt(saved->At("Balance"), 0, 0, max);
    HasDailyShow = SavedValue::ReadBool(saved->At("HasDailyShow"), false);
    if (Client::Inst && Client::Inst->Event) {
        const Listener daily = Listener::Member(this, &ModBank::OnDailyRefresh);
        // Removing first keeps a repeated InitInfo from registering the handler twice.
        Client::Inst->Event->RemoveEvent(EventEnum::DailyRefresh, daily);
        Client::Inst->Event->AddEvent(EventEnum::DailyRefresh, daily);
    }
    IModBase::InitInfo(info, std::move(onDone));
}

void ModBank::OnDailyRefresh(EventEnum, const EventArgs&) {
    HasDailyShow = false;
    SaveInfo(true);
}

void ModBank::ResetInfo() {
    BankInfos.clear();
    list_.clear();
    listBuilt_ = false;
    Balance = 0;
    HasDailyShow = false;
    IModBase::ResetInfo();
}

JObjectPtr ModBank::ToJson() {
    auto o = JObject::New();
    o->Set("Balance", Balance);
    o->Set("HasDailyShow", HasDailyShow);
    return o;
}

}  // namespace Tovalen::GameClient
