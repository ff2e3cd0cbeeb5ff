/*
 * Checks a loop that hands each element to a block together with a `next` callback, and moves on
 * when that callback is called. The blocks here call it at once, later, twice or not at all, and
 * the recorded trace shows which elements ran and whether done followed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Tovalen/Plugin/Util/ForEachAsync.h"

namespace Tovalen::Plugin::Util::Test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records the order of blocks and done as one trace.
struct Trace {
    std::vector<std::string> events;
    // The returned function points back at this Trace, which therefore has to outlive the
    // iteration.
    std::function<void()> Done() {
        return [this] { events.emplace_back("done"); };
    }
};

TEST(ForEachAsync, BlocksThatCompleteAtOnceRunNested) {
    Trace trace;
    int depth = 0;
    std::vector<int> depths;
    ForEachAsync(
        std::vector<int>{1, 2, 3},
        [&](const int& item, std::function<void()> next) {
            trace.events.push_back(std::to_string(item));
            // The next block runs inside this block's call to next, before `--depth` is reached,
            // so the depths climb 1, 2, 3. Stack use therefore grows with the number of elements
            // that complete at once.
            depths.push_back(++depth);
            next();
            --depth;
        },
        trace.Done());
    // Everything, done included, happened within the call.
    EXPECT_THAT(trace.events, ElementsAre("1", "2", "3", "done"));
    EXPECT_THAT(depths, ElementsAre(1, 2, 3));
}

TEST(ForEachAsync, ABlockThatCompletesLaterResumesTheIteration) {
    Trace trace;
    std::function<void()> pending;
    {
        std::vector<std::string> list = {"a", "b"};
        ForEachAsync(
            list,
            [&](const std::string& item, std::function<void()> next) {
                trace.events.push_back(item);
                pending = std::move(next);  // overwrites the running next
            },
            trace.Done());
    }  // the caller's list is gone; the iteration holds its own copy
    EXPECT_THAT(trace.events, ElementsAre("a"));
    // While this call runs, the block for "b" assigns a new function to `pending`, replacing the
    // one being executed. The iteration must hold on to what it still needs, or it would go on
    // with freed state.
    pending();
    EXPECT_THAT(trace.events, ElementsAre("a", "b"));
    pending();
    EXPECT_THAT(trace.events, ElementsAre("a", "b", "done"));
}

TEST(ForEachAsync, ABlockThatNeverCompletesStopsIt) {
    Trace trace;
    auto item = std::make_shared<int>(1);
    std::function<void()> kept;
    ForEachAsync(
        std::vector<std::shared_ptr<int>>{item, std::make_shared<int>(2)},
        [&](const std::shared_ptr<int>& element, std::function<void()> next) {
            trace.events.push_back(std::to_string(*element));
            kept = std::move(next);
        },
        trace.Done());
    EXPECT_THAT(trace.events, ElementsAre("1"));
    // One reference is the test's own and one sits in the iteration's copy of the list; the
    // temporary vector passed in is already gone.
    EXPECT_EQ(item.use_count(), 2);  // held by the pending iteration
    kept = nullptr;                  // dropping the last next frees it
    EXPECT_EQ(item.use_count(), 1);
    EXPECT_THAT(trace.events, ElementsAre("1"));
}

// Each next works once. The first call for element 1 runs element 2, whose block keeps its own
// next; the second call must do nothing, or element 2 would run again and `nexts` would hold two
// entries. Calling the kept one twice must likewise give a single "done".
TEST(ForEachAsync, CallingNextTwiceRunsTheRestOnce) {
    Trace trace;
    std::vector<std::function<void()>> nexts;
    ForEachAsync(
        std::vector<int>{1, 2},
        [&](const int& item, std::function<void()> next) {
            trace.events.push_back(std::to_string(item));
            if (item == 1) {
                next();
                next();  // at once, twice
            } else {
                nexts.push_back(next);
            }
        },
        trace.Done());
    ASSERT_EQ(nexts.size(), 1u);
    nexts[0]();
    nexts[0]();  // later, twice
    EXPECT_THAT(trace.events, ElementsAre("1", "2", "done"));
}

TEST(ForEachAsync, AnEmptyListIsDoneAtOnce) {
    Trace trace;
    bool ran = false;
    ForEachAsync(
        std::vector<int>{}, [&](const int&, std::function<void()>) { ran = true; },
        trace.Done());
    EXPECT_FALSE(ran);
    EXPECT_THAT(trace.events, ElementsAre("done"));
    ForEachAsync(std::vector<int>{1}, {}, {});  // empty block and done: no crash
}

}  // namespace
}  // namespace Tovalen::Plugin::Util::Test
