#pragma once
// A client on virtual time over the scripted SDK, with a small item
// catalogue, the toast recorded, and helpers that answer the SDK's advert
// callbacks and push its events the way the native side does.

#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <memory>
#include <string>
#include <vector>

#include "../Level/PuzzleFixture.h"
#include "../Vask/VaskTestSupport.h"
#include "Client/Client.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Client/Table/ItemData.h"
#include "Client/Table/TableAccess.h"

namespace Tovalen::Testing {

using namespace Tovalen::GameClient;

class AdFixture : public ::testing::Test {
protected:
    AdFixture() {
        {
            SQLite::Database db((env.scratch / "game.db").string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            std::vector<ItemData> items;
            for (int32_t id : {1001, 3001, 3002, 3003, 3004, 5001}) {
                ItemData item;
                item.Id = id;
                item.Name = "Item" + std::to_string(id);
                item.ItemType = id / 1000 * 1000;
                item.MaxAmount = id == 5001 ? 1 : 0;
                items.push_back(item);
            }
            WriteTable(db, items);
        }
        tables = std::make_shared<TableAccess>(env.scratch / "game.db");
        env.sdk->strings["getConfig"] = "";
    }
    ~AdFixture() override { Links() = GameLinks{}; }

    void Boot() {
        env.client->PreLoad();
        env.client->Item->Tables = tables.get();
        env.client->Item->Links.ShowTip = [this](const std::string& text) { tips.push_back(text); };
        ASSERT_TRUE(env.Start());
        env.sdk->calls.clear();
    }

    // Delivery, then the bridge's one-frame delay.
    void Pump(int frames = 3) {
        for (int i = 0; i < frames; ++i) env.app->Frame();
    }

    // The last SDK call of `method`, and its three callback ids (start,
    // finish, click): the last three arguments.
    std::string LastCall(std::string_view method) const {
        for (auto it = env.sdk->calls.rbegin(); it != env.sdk->calls.rend(); ++it)
            if (it->rfind(std::string(method) + "(", 0) == 0) return *it;
        return "";
    }
    std::vector<int32_t> CallbackIds(std::string_view method) const {
        std::string line = LastCall(method);
        std::vector<int32_t> ids;
        if (line.empty()) return ids;
        line = line.substr(0, line.size() - 1);
        for (int i = 0; i < 3; ++i) {
            const auto comma = line.rfind(',');
            ids.insert(ids.begin(), std::stoi(line.substr(comma + 1)));
            line.resize(comma);
        }
        return ids;
    }
    // Answers callback `which` (0 start, 1 finish, 2 click) of the last
    // `method` call with `content`.
    void Answer(std::string_view method, int which, const std::string& content) {
        const auto ids = CallbackIds(method);
        ASSERT_EQ(ids.size(), 3u) << method;
        env.sdk->PostCallback(ids[static_cast<std::size_t>(which)], content);
        Pump();
    }
    void Push(const std::string& event, const std::string& content) {
        env.sdk->PostEvent(event, content);
        Pump(1);
    }

    // The "Ad_*" and impression analytics since the last look, as
    // "event:type:placement" or the milestone's name.
    std::vector<std::string> AdReports() {
        std::vector<std::string> out;
        for (const auto& c : env.sdk->calls) {
            if (c.rfind("reportEvent(", 0) != 0) continue;
            const std::string body = c.substr(12, c.size() - 13);
            const std::string name = body.substr(0, body.find(','));
            if (name.rfind("Ad_", 0) == 0) {
                auto params = Plugin::Json::JObject::OptParse(body.substr(body.find(',') + 1));
                out.push_back(name + ":" + params->At("ad_adtype")->OptString("") + ":" +
                              params->At("ad_reason")->OptString(""));
            } else if (name.find("impression") != std::string::npos) {
                out.push_back(name);
            }
        }
        env.sdk->calls.clear();
        return out;
    }

    ModAd& Ad() { return *env.client->Ad; }

    ClientOverSdk env;
    std::shared_ptr<TableAccess> tables;
    std::vector<std::string> tips;
};

// Records a bool callback's calls.
struct Seen {
    std::vector<bool> values;
    ModAd::AdCallback Fn() {
        return [this](bool v) { values.push_back(v); };
    }
};

}  // namespace Tovalen::Testing
