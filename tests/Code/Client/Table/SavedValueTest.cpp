/*
 * Feeds small JSON texts to the SavedValue readers and checks what comes back when the saved data
 * has a wrong type, is too large or is absent. Each test parses its own text and compares the
 * result with a default, an end of the range or the value itself. No state is shared between the
 * tests.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "Client/SavedValue.h"

namespace {

using namespace Tovalen::GameClient;
using Tovalen::Plugin::Json::JArray;
using Tovalen::Plugin::Json::JObject;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(SavedValue, ReadsOnlyNumbersAndClampsThemIntoTheRange) {
    struct Case {
        const char* json;  // the value of "v"
        int32_t expected;  // read with default 5 in [1, 1000]
    };
    // Anything but a number gives the default 5, even "7" in quotes; a number outside the range
    // gives the nearer end. 4294967297 is 2^32 + 1, so keeping only its low 32 bits would give 1
    // where 1000 is expected.
    const Case cases[] = {
        {"7", 7},       {"\"7\"", 5},   {"true", 5},       {"null", 5},         {"[7]", 5},
        {"{}", 5},      {"3.9", 3},     {"-4", 1},         {"1e308", 1000},     {"-1e308", 1},
        {"2147483648", 1000},           {"4294967297", 1000}, {"-2147483649", 1}, {"1000", 1000},
    };
    for (const auto& c : cases) {
        const auto doc = JObject::Parse(std::string("{\"v\":") + c.json + "}");
        EXPECT_EQ(SavedValue::ReadInt(doc->At("v"), 5, 1, 1000), c.expected) << c.json;
    }
    // An absent key reads like a wrong type and gives the default.
    const auto empty = JObject::New();
    EXPECT_EQ(SavedValue::ReadInt(empty->At("missing"), 5, 1, 1000), 5);
    EXPECT_EQ(SavedValue::ReadCount(JObject::Parse(R"({"v":1e308})")->At("v")), kMax);
    EXPECT_EQ(SavedValue::ReadLong(JObject::Parse(R"({"v":"12"})")->At("v"), 9, 0, 100), 9);
    EXPECT_TRUE(SavedValue::ReadBool(JObject::Parse(R"({"v":true})")->At("v"), false));
    EXPECT_FALSE(SavedValue::ReadBool(JObject::Parse(R"({"v":"true"})")->At("v"), false));
    // An id outside int32 is no id: its low bits would name another level.
    EXPECT_FALSE(SavedValue::ReadId(*JObject::Parse(R"({"v":4294967297})")->At("v")));
    EXPECT_EQ(SavedValue::ReadId(*JObject::Parse(R"({"v":-3})")->At("v")), -3);
}

TEST(SavedValue, SaturatingAddStopsAtTheEnds) {
    EXPECT_EQ(SavedValue::SaturatingAdd(kMax, 1), kMax);
    EXPECT_EQ(SavedValue::SaturatingAdd(kMax - 1, 1), kMax);
    EXPECT_EQ(SavedValue::SaturatingAdd(kMin, -1), kMin);
    EXPECT_EQ(SavedValue::SaturatingAdd(kMax, -1), kMax - 1);
    EXPECT_EQ(SavedValue::SaturatingAdd(40, 2), 42);
}

TEST(SavedValue, ReadTailKeepsTheNewestEntriesThatRead) {
    const auto list = JArray::Parse(R"([1, "x", 2, 3, null, 4, 5.5, 6])");
    auto id = [](const Tovalen::Plugin::Json::JToken& t) { return SavedValue::ReadId(t); };
    // The limit counts entries that read, taken from the end: 6, 5.5 cut to 5, and 4 make three.
    // The result keeps list order.
    EXPECT_EQ(SavedValue::ReadTail(*list, 3, id), (std::vector<int32_t>{4, 5, 6}));
    EXPECT_EQ(SavedValue::ReadTail(*list, 20, id), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(SavedValue::ReadTail(*list, 0, id).empty());
}

}  // namespace
