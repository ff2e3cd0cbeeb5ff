#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "ClockFixture.h"
#include "Tovalen/Plugin/Util/Utility.h"

namespace Tovalen::Plugin::Util::Test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

struct ListCase {
    const char* text;
    std::vector<int32_t> list;
};

class UtilityToList : public ::testing::TestWithParam<ListCase> {};

TEST_P(UtilityToList, ReadsNumbers) {
    EXPECT_EQ(Utility::UtilityToList(GetParam().text), GetParam().list);
}

INSTANTIATE_TEST_SUITE_P(Cases, UtilityToList,
                         ::testing::Values(ListCase{"", {}}, ListCase{"5", {5}},
                                           ListCase{"1,2,3", {1, 2, 3}},
                                           ListCase{" 1 ,\t-2,+3 ", {1, -2, 3}},
                                           ListCase{"007", {7}},
                                           ListCase{"2147483647,-2147483648",
                                                    {2147483647, -2147483647 - 1}}));

struct BadListCase {
    const char* text;
    std::size_t badPart;
};

class UtilityToListErrors : public ::testing::TestWithParam<BadListCase> {};

TEST_P(UtilityToListErrors, ThrowsNamingThePart) {
    const BadListCase& c = GetParam();
    try {
        Utility::UtilityToList(c.text);
        FAIL() << "no error for \"" << c.text << "\"";
    } catch (const ListFormatException& e) {
        EXPECT_EQ(e.PartIndex(), c.badPart);
        EXPECT_THAT(e.what(), HasSubstr(c.text));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UtilityToListErrors,
                         ::testing::Values(BadListCase{",", 0}, BadListCase{"1,", 1},
                                           BadListCase{",1", 0}, BadListCase{"1,,2", 1},
                                           BadListCase{" ", 0}, BadListCase{"a", 0},
                                           BadListCase{"1,2.5", 1}, BadListCase{"0x10", 0},
                                           BadListCase{"1 2", 0}, BadListCase{"+-1", 0},
                                           BadListCase{"--1", 0}, BadListCase{"+", 0},
                                           BadListCase{"3,2147483648", 1},
                                           BadListCase{"-2147483649", 0}));

// Hands out the words it was given, then the largest word (never rejected,
// so a test cannot hang on a draw).
struct ScriptedWords {
    using result_type = uint64_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return std::numeric_limits<uint64_t>::max(); }
    result_type operator()() { return next < words.size() ? words[next++] : max(); }

    std::vector<uint64_t> words;
    std::size_t next = 0;
};

TEST(Shuffle, SwapsFromTheBackWithTheDrawnIndex) {
    // Words that draw k = 0 each time: n = 4 swaps 0<->3, n = 3 swaps 0<->2,
    // n = 2 swaps 0<->1.
    std::vector<char> list = {'a', 'b', 'c', 'd'};
    ScriptedWords words{{4, 3, 2}};
    Utility::Shuffle(list, words);
    EXPECT_THAT(list, ElementsAre('b', 'c', 'd', 'a'));
    EXPECT_EQ(words.next, 3u);  // one draw per n from the count down to 2
}

TEST(Shuffle, ShortListsStayAsTheyAre) {
    std::vector<int> one = {42};
    std::vector<int> none;
    ScriptedWords words;
    Utility::Shuffle(one, words);
    Utility::Shuffle(none, words);
    Utility::Shuffle(one);
    EXPECT_THAT(one, ElementsAre(42));
    EXPECT_THAT(none, IsEmpty());
    EXPECT_EQ(words.next, 0u);
}

TEST(Shuffle, EveryOrderIsEquallyLikely) {
    // 60000 shuffles of three elements from a fixed seed: each of the six
    // orders must come up about 10000 times. A draw from 0..n-2 (Sattolo)
    // or a biased modulo would miss orders or skew the counts far more.
    std::map<std::array<int, 3>, int> counts;
    Utility::ShuffleEngine engine(20240510);
    for (int i = 0; i < 60000; ++i) {
        std::array<int, 3> list = {0, 1, 2};
        Utility::Shuffle(list, engine);
        ++counts[list];
    }
    ASSERT_EQ(counts.size(), 6u);
    for (const auto& [order, count] : counts) {
        EXPECT_NEAR(count, 10000, 400) << order[0] << order[1] << order[2];
    }
}

TEST(Shuffle, DrawsRejectTheBiasedLowWords) {
    // 2^64 mod 3 == 1, so the word 0 would favour 0 and is drawn again.
    ScriptedWords words{{0, 5}};
    EXPECT_EQ(Utility::UniformBelow(words, 3), 2u);
    EXPECT_EQ(words.next, 2u);
}

TEST(Shuffle, ASeedRepeatsItsOrder) {
    std::vector<int> original(20);
    std::iota(original.begin(), original.end(), 0);
    std::vector<int> a = original;
    std::vector<int> b = original;
    Utility::Shuffle(a, 7);
    Utility::Shuffle(b, 7);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, original);
    EXPECT_TRUE(std::is_permutation(a.begin(), a.end(), original.begin()));
}

TEST_F(ClockFixture, DefaultShufflesWithinOneSecondDiffer) {
    // The device clock stands still, as it does within a second.
    std::vector<int> c(20);
    std::iota(c.begin(), c.end(), 0);
    std::vector<int> d = c;
    Utility::Shuffle(c);
    Utility::Shuffle(d);
    EXPECT_NE(c, d);
}

}  // namespace
}  // namespace Tovalen::Plugin::Util::Test
