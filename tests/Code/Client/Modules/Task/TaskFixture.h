/*
 * Replaces the task, challenge and achievement tables in the scratch database, then boots a client
 * over them. The constructor does the writing and SetUp the booting, so the rows are in place
 * before any module reads them. Tests then drive the client by sending events, cutting the network
 * or loading saved text into one module, and read the results from the bag and the recorded
 * windows.
 */
#pragma once
// A booted client over a small task world: one task per checker, a daily
// sequence of three (the third the "challenges done" prize, task 1003), a
// pool of three tasks, and a few achievements.

#include <gtest/gtest.h>

#include "../Ad/AdFixture.h"
#include "Client/Table/AchieveData.h"
#include "Client/Table/StageTaskData.h"
#include "Client/Table/TaskData.h"

namespace Tovalen::Testing {

// Rewards are flat item id and amount pairs. Every row gets Type 2000.
inline TaskData Task(int32_t id, std::string checker, int32_t goal, std::vector<int32_t> rewards, bool show = false) {
    TaskData t;
    t.Id = id;
    t.Name = "Task {0}";
    t.Desc = t.Name;
    t.Checker = std::move(checker);
    t.Goal = goal;
    t.Type = 2000;
    t.Rewards = std::move(rewards);
    t.IsShow = show;
    return t;
}

// Type, goal and firstGoal are neighbouring integers that the compiler cannot tell apart: Stage(1,
// 1001, 1, 3, 1) is a sequence row with goal 3, or 1 on the unlock day.
inline StageTaskData Stage(int32_t id, int32_t taskId, int32_t type, int32_t goal, int32_t firstGoal,
                           std::vector<int32_t> rewards = {}) {
    StageTaskData s;
    s.Id = id;
    s.TaskId = taskId;
    s.Type = type;
    s.Goal = goal;
    s.FirstGoal = firstGoal;
    s.Rewards = std::move(rewards);
    return s;
}

class TaskFixture : public AdFixture {
protected:
    TaskFixture() {
        SQLite::Database db((env.scratch / "game.db").string(), SQLite::OPEN_READWRITE);
        // One wallpaper more than the advert world's catalogue: a skin reward.
        ItemData skin;
        skin.Id = 6004;
        skin.Name = "Item6004";
        skin.ItemType = 6000;
        skin.MaxAmount = 1;
        // The rows must be read before the table is dropped, since the new table is the old
        // catalogue plus the skin.
        auto items = tables->All<ItemData>();
        items.push_back(skin);
        db.exec("DROP TABLE ItemData");
        WriteTable(db, items);
        // Tasks 1001 to 1006 use six different checkers. 2002 names one outside those six.
        WriteTable(db, std::vector<TaskData>{
                           Task(1001, "WinLevel", 3, {1001, 60}),
                           Task(1002, "CompleteBottle", 5, {3002, 1}),
                           Task(1003, "TaskRewarded", 2, {1001, 200}),
                           Task(1004, "CollectStar", 10, {3001, 1}),
                           Task(1005, "UseUndo", 2, {3002, 2}),
                           Task(1006, "CollectWater", 8, {3003, 1}),
                           Task(2001, "WinLevel", 2, {1001, 10}, true),
                           Task(2002, "NoSuch", 2, {1001, 10}, true),
                       });
        // Rows 4 and 5 share task 1004 and form its chain, so four pool rows make three tasks. The
        // sequence rows carry no rewards and leave those to the task's own row.
        WriteTable(db, std::vector<StageTaskData>{
                           Stage(1, 1001, 1, 3, 1), Stage(2, 1002, 1, 5, 2), Stage(3, 1003, 1, 2, 2),
                           Stage(4, 1004, 2, 10, 4, {1001, 70}), Stage(5, 1004, 2, 15, 6, {1001, 90}),
                           Stage(6, 1005, 2, 2, 1, {3002, 3}), Stage(7, 1006, 2, 8, 4, {3003, 1}),
                       });
        AchieveData loop{3, "Restart a level {0} times", true, 3};
        AchieveData wins{1, "Win {0} levels", false, 1};
        AchieveData streak{6, "Reach a win streak of {0}", false, 2};
        // Achievement 1 goes first because AchieveTest expects it at AchieveInfos[0].
        WriteTable(db, std::vector<AchieveData>{wins, streak, loop});
        WriteTable(db, std::vector<AchieveLevelData>{
                           {101, 1, 10, {1001, 100}, "Level Master"},
                           {102, 1, 30, {6004, 1, 1001, 800}, "Level Master"},
                           {601, 6, 10, {3004, 1}, "Win Streak"},
                           {301, 3, 50, {1001, 50}, "Fresh Start"},
                       });
    }
    void SetUp() override {
        Links().Tables = tables;
        Boot();
        // Set after Boot, so the list holds only windows opened from here on. A window without a
        // message is kept with an empty text.
        Links().OpenWindow = [this](int32_t id, const Plugin::Json::JObjectPtr& msg) {
            windows.emplace_back(id, msg ? msg->ToString() : "");
        };
    }
    void Send(EventEnum kind, EventArgs args = {}) { env.client->Event->SendEvent(kind, args); }
    void Offline() { env.app->GetDevice().SetReachability(Engine::Reachability::NotReachable); }
    int32_t Held(ItemEnum item) { return env.client->Bag->GetItem(item)->Amount(); }
    // Loads a saved state into the module named, through its own InitInfo.
    template <class M>
    void Load(M& mod, const std::string& saved) {
        // InitInfo gets a whole save document, so the module's text is placed under its own name
        // first. Passing "{}" loads a state with no saved fields.
        auto doc = Plugin::Json::JObject::New();
        doc->Set(mod.ToName(), Plugin::Json::JObject::Parse(saved));
        mod.InitInfo(doc, [] {});
    }

    std::vector<std::pair<int32_t, std::string>> windows;
};

}  // namespace Tovalen::Testing
