#pragma once
// The piggy bank: coins go in 50 at a time up to the largest tier, and the
// whole balance is bought with the store product of the tier it fills.
// Saved under "ModBank": {"Balance", "HasDailyShow"}.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Client/IModBase.h"
#include "Client/Modules/Event/ModEvent.h"
#include "Client/Table/BankData.h"
#include "Tovalen/Plugin/Json/Json.h"

namespace Tovalen::GameClient {

class IAPInfo;

class BankInfo {
public:
    explicit BankInfo(BankData data) : Data(data) {}
    BankData Data;
    int32_t Index() const { return Data.Id; }
    IAPInfo* GetIAPInfo() const;
};

class ModBank : public IModBase {
public:
    ModBank();

    static constexpr int32_t PiggyBankUnlockLevel = 5;
    static constexpr int32_t PiggyBankOnceAdd = 50;

    std::map<int32_t, BankData> BankDatas;
    std::map<int32_t, BankInfo> BankInfos;
    int32_t Balance = 0;
    bool HasDailyShow = false;

    bool IsUnlock() const;
    const std::vector<BankInfo*>& BankInfoList();
    int32_t TransferMinLimit();
    int32_t WithdrawMaxLimit();
    bool CanTransfer() { return !BankInfoList().empty() && Balance >= TransferMinLimit(); }
    bool CanWithdraw() { return Balance < WithdrawMaxLimit(); }
    float WithdrawProgress();
    BankInfo* CurrentBankInfo();
    std::string TransferTip();
    void Withdraw(std::function<void(bool)> onDone);
    void Transfer(std::function<void(bool)> onDone, const std::string& fromPath);
    void DoTransfer();
    bool HasStoreID(const std::string& storeID) const;

    void InitData(Callback onDone) override;
    void InitInfo(const Plugin::Json::JObjectPtr& info, Callback onDone) override;
    void ResetInfo() override;
    std::string ToName() const override { return "ModBank"; }
    Plugin::Json::JObjectPtr ToJson() override;

private:
    void OnDailyRefresh(EventEnum, const EventArgs&);
    std::vector<BankInfo*> list_;
    bool listBuilt_ = false;
};

}  // namespace Tovalen::GameClient
