#pragma once
// The store products and the game side of store billing: a purchase is
// buy, then consume, then report to the seller, who grants the goods. Keeps
// the payment history, tells the SDK which products exist, takes its local
// prices and asks it for purchases the player already owns. Saved under
// "ModIAP": {"IsFirstIAP", "FirstPayTime", "TotalPayAmount"}.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Client/IModBase.h"
#include "Client/Table/IAPData.h"
#include "Tovalen/Plugin/Json/Json.h"

namespace Tovalen::GameClient {

enum class IAPType : int32_t { Consumable = 0, NonConsumable = 1, Subscription = 2 };

// The waiting tip a purchase shows; the window framework installs the real
// one, the defaults are log lines and a real-time timer.
struct IAPLinks {
    std::function<void(const std::string& text)> ShowWait;
    std::function<void(const std::string& text)> SetWaitText;
    // Closes after delay seconds of real time, then onDone.
    std::function<void(double delay, std::function<void()> onDone)> HideWait;
};

class IAPInfo {
public:
    explicit IAPInfo(IAPData data) : Data(std::move(data)), Name(Data.Name), Desc(Data.Desc) {}

    IAPData Data;
    std::string Name;       // set by the seller before a purchase
    std::string Desc;
    std::string LocalPath;  // the selling screen
    std::string FromPath;   // where the player came from: the purchase entrance
    bool IsAvailable = true;

    int32_t Index() const { return Data.Id; }
    IAPType Type() const { return static_cast<IAPType>(Data.Type); }
    const std::string& StoreID() const { return Data.GPStoreID; }
    // The store's local price text, else "$" and the dollar price.
    std::string LocalPrice() const;
    // Buys and consumes; callback(success) 2 s after the outcome, when the
    // waiting tip closes. A second purchase while one runs is refused.
    void Consumable(std::function<void(bool)> callback, const Plugin::Json::JObjectPtr& ext = nullptr);
    Plugin::Json::JObjectPtr ToJson(const Plugin::Json::JObjectPtr& ext = nullptr) const;
};

class ModIAP : public IModBase {
public:
    ModIAP();

    static constexpr double CloseDelay = 2.0;  // seconds the outcome stays on the waiting tip

    std::map<int32_t, IAPData> IAPDatas;
    std::map<int32_t, std::unique_ptr<IAPInfo>> IAPInfos;
    bool IsFirstIAP = true;
    int64_t FirstPayTime = 0;
    double TotalPayAmount = 0;
    bool IsIAPInited = false;     // the SDK reported its prices
    bool IsNeedCheckIAP = false;  // the end-of-start check waits for the SDK
    bool IsNeedQueryIAP = false;  // a query was asked for before the SDK was ready
    bool IsConsuming = false;     // a purchase is in progress (interstitials wait)
    IAPLinks Links;

    IAPInfo* GetIAP(int32_t iapId) const;
    IAPInfo* operator[](int32_t iapId) const { return GetIAP(iapId); }
    IAPInfo* GetIAPByStoreID(const std::string& storeID) const;
    const std::vector<IAPInfo*>& IAPInfoList();
    // Asks the SDK for owned purchases of a type and delivers them through
    // the shop; onDone(found). Unconsumed consumables are consumed first, so
    // a recovered purchase is delivered once.
    void QueryPurchases(IAPType type, std::function<void(bool)> onDone);

    void PreLoad(Callback onDone) override;
    void InitData(Callback onDone) override;
    void InitInfo(const Plugin::Json::JObjectPtr& info, Callback onDone) override;
    void InitEnd() override;
    void ResetInfo() override;
    std::string ToName() const override { return "ModIAP"; }
    Plugin::Json::JObjectPtr ToJson() override;

    // Payment bookkeeping of a confirmed purchase (analytics and history).
    void OnPaid(const IAPInfo& info);
    IAPLinks& UseLinks();

private:
    void OnIAPUpdate(const Plugin::Json::JObjectPtr& prices);
    void RunCheck();
    void ConnectLinks();
    std::vector<IAPInfo*> list_;
    bool listBuilt_ = false;
};

}  // namespace Tovalen::GameClient
