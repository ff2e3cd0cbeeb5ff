/*
 * Pins down the JSON node model: reading scalars, storing in objects and arrays, paths, copy,
 * merge and the exact text of errors. Three access families run through the tests: AsInt and its
 * kind raise on a wrong type, GetInt and its kind give an empty optional, and OptInt and its kind
 * convert where they can or fall back to a default. A missing object key yields a JNone carrying
 * that key. A name belongs to the node and is set when an object stores it, which matters once a
 * node is shared.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Tovalen/Plugin/Json/Json.h"

using namespace Tovalen::Plugin::Json;
using ::testing::HasSubstr;

namespace {

// Uses EXPECT because ASSERT leaves the function without a value and so needs one that returns
// void.
JObjectPtr Obj(std::string_view text) {
    auto o = JObject::Parse(text);
    EXPECT_TRUE(o) << text;
    return o;
}

// Gives the text of a JsonException so that tests can compare whole messages. Other exception
// types pass through and fail the test, and the marker returned without a throw matches no
// expected message.
template <class F>
std::string MessageOf(F&& f) {
    try {
        f();
    } catch (const JsonException& e) {
        return e.what();
    }
    return "<no exception>";
}

}  // namespace

TEST(JModel, MissingKeyGivesNoneThatAnswersDefaults) {
    auto o = JObject::New();
    auto missing = o->At("gone");
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->IsNone());
    EXPECT_FALSE(missing->IsValid());
    EXPECT_EQ(missing->Name(), "gone");
    EXPECT_EQ(missing->OptInt(7), 7);
    EXPECT_EQ(missing->OptString("d"), "d");
    EXPECT_FALSE(missing->GetInt().has_value());
    EXPECT_FALSE(Same(missing, nullptr));
    EXPECT_TRUE(Same(nullptr, nullptr));
    EXPECT_FALSE(Same(std::make_shared<JNull>(), nullptr));
    // Chained indexing through a JNone is the strict base indexer.
    EXPECT_EQ(MessageOf([&] { missing->At("x"); }), "Try to do Get[string]() on None token! (name=\"gone\")");
}

TEST(JModel, ScalarAccessFamilies) {
    auto s = JValue::From("12");
    // Opt parses text, As does not: the same "12" gives 12 here and raises in AsInt. Text that
    // cannot be converted, such as "x1" as a number or "yes" as a flag, falls back to the default.
    EXPECT_EQ(s->OptInt(0), 12);
    EXPECT_EQ(s->OptLong(0), 12);
    EXPECT_DOUBLE_EQ(s->OptDouble(0), 12.0);
    EXPECT_EQ(MessageOf([&] { s->AsInt(); }), "Try to do AsInt() on String token! (name=\"\")");
    EXPECT_EQ(JValue::From("x1")->OptInt(5), 5);
    EXPECT_EQ(JValue::From(" -3 ")->OptInt(0), -3);
    EXPECT_EQ(JValue::From("99999999999")->OptInt(4), 4);  // does not fit int32
    EXPECT_EQ(JValue::From("99999999999")->OptLong(4), 99999999999LL);
    EXPECT_TRUE(JValue::From("TRUE")->OptBool(false));
    EXPECT_FALSE(JValue::From("fAlSe")->OptBool(true));
    EXPECT_TRUE(JValue::From("yes")->OptBool(true));

    auto i = JValue::From(12);
    EXPECT_EQ(i->OptString(std::nullopt), "12");
    EXPECT_EQ(MessageOf([&] { i->AsString(); }), "Try to do AsString() on Number token! (name=\"\")");
    EXPECT_FALSE(i->GetBool().has_value());
    EXPECT_EQ(MessageOf([&] { i->AsBool(); }), "Try to do AsBool() on Number token! (name=\"\")");

    EXPECT_FALSE(JValue::From(false)->OptBool(true));  // the default is ignored
    EXPECT_EQ(JValue::From(true)->OptString(), "True");
    EXPECT_EQ(JValue::From(true)->ToString(), "True");
    EXPECT_FALSE(JValue::From(true)->GetString().has_value());
}

// Fractions are cut toward zero, so -2.9 becomes -2 and not -3. A long read as an int wraps:
// 0x1'0000'0005 is 4294967301 and leaves 5. A double beyond the integer range stops at the limit
// of that range, but 1e300 read as a float becomes infinity.
TEST(JModel, NumberConversions) {
    EXPECT_EQ(JValue::From(2.9)->AsInt(), 2);
    EXPECT_EQ(JValue::From(-2.9)->AsInt(), -2);
    EXPECT_EQ(JValue::From(-2.9f)->AsLong(), -2);
    // int64 to int32 keeps the low 32 bits.
    EXPECT_EQ(JValue::From(int64_t{0x1'0000'0005})->AsInt(), 5);
    EXPECT_EQ(JValue::From(int64_t{-1})->AsInt(), -1);
    // Out of range and NaN are defined: saturation and 0.
    EXPECT_EQ(JValue::From(1e20)->AsInt(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(JValue::From(-1e30)->AsLong(), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(JValue::From(std::nan(""))->AsInt(), 0);
    EXPECT_TRUE(std::isinf(JValue::From(1e300)->AsFloat()));
    EXPECT_EQ(JValue::From(7)->OptDouble(0), 7.0);
    EXPECT_EQ(JValue::From(7)->OptInt(1), 7);  // numbers ignore the default
}

TEST(JModel, EqualityIsByTypeAndValueForScalarsAndIdentityForContainers) {
    EXPECT_TRUE(Same(JValue::From(1), JValue::From(1)));
    EXPECT_FALSE(Same(JValue::From(1), JValue::From(int64_t{1})));  // JInt never equals JLong
    EXPECT_FALSE(Same(JValue::From(1), JValue::From("1")));
    EXPECT_TRUE(Same(std::make_shared<JNull>(), std::make_shared<JNull>()));
    EXPECT_FALSE(Same(std::make_shared<JNull>(), std::make_shared<JNone>()));
    EXPECT_FALSE(Same(JObject::New(), JObject::New()));
    auto a = JArray::New();
    EXPECT_TRUE(Same(a, a));
    EXPECT_EQ(JValue::From("k")->GetHashCode(), JValue::From("k")->GetHashCode());
}

TEST(JModel, ObjectStoresAndNames) {
    auto o = JObject::New();
    o->Set("n", nullptr);
    EXPECT_TRUE(o->At("n")->IsNull());
    EXPECT_EQ(o->Count(), 1);
    EXPECT_EQ(o->ToString(), R"({"n":null})");

    o->Set("a", 1);
    o->Set("a", 2);  // replaced in place: first position, last value
    o->Set("b", "x");
    EXPECT_EQ(o->ToString(), R"({"n":null,"a":2,"b":"x"})");
    EXPECT_EQ(o->At("a")->Name(), "a");

    o->Set(3, true);  // int keys are their decimal text
    EXPECT_TRUE(o->At("3")->AsBool());

    // A node stored under two keys answers to the later key everywhere.
    auto shared = JValue::From(9);
    auto other = JObject::New();
    o->Set("first", shared);
    other->Set("second", shared);
    // Storing under "second" renamed the one shared node. The lookup by "first" still finds it, as
    // the entry keeps its own key, but Name and ToString go by the node's name.
    EXPECT_EQ(o->At("first")->Name(), "second");
    EXPECT_THAT(o->ToString(), HasSubstr(R"("second":9)"));

    o->Remove("nope");
    o->Remove("b");
    EXPECT_FALSE(o->ContainsKey("b"));
    // Keys goes by the entries and not by the node names, hence "first" and not "second".
    EXPECT_EQ(o->Keys(), (std::vector<std::string>{"n", "a", "3", "first"}));

    // An entry that came from a missing key is written as null.
    o->Clear();
    o->Set("m", JObject::New()->At("missing"));
    EXPECT_EQ(o->ToString(), R"({"m":null})");
}

// Short names compare as their 16 bytes, so every way of giving a
// CompactString short text must leave the same bytes as building it fresh.
TEST(JModel, CompactNamesCompareEqualHoweverTheTextArrived) {
    // The 15 and 16 character texts sit right around the 16 byte size. All 25 pairs are run, so
    // long text is replaced by short and the other way round.
    const std::string_view texts[] = {"", "ab", "fifteen_bytes__", "sixteen_bytes___", "a much longer name than that"};
    for (std::string_view before : texts) {
        for (std::string_view after : texts) {
            const detail::CompactString fresh(after);
            detail::CompactString assigned(before), copied(before), moved(before);
            assigned.Assign(after);
            copied = fresh;
            moved = detail::CompactString(after);
            for (const auto* s : {&assigned, &copied, &moved}) {
                EXPECT_EQ(s->View(), after) << before << " -> " << after;
                // View can be right while old bytes remain behind a shorter text, for example when
                // "ab" replaces 15 characters; this compare would catch that.
                EXPECT_TRUE(*s == fresh) << before << " -> " << after;
            }
            EXPECT_EQ(fresh == detail::CompactString(before), before == after) << before << " vs " << after;
        }
    }
    detail::CompactString self("ab");
    // The source points into the string being overwritten, so Assign must not clear or overwrite
    // those bytes before it has read them.
    self.Assign(self.View().substr(1));  // text from inside the string itself
    EXPECT_TRUE(self == detail::CompactString("b"));
}

TEST(JModel, LargeObjectLookupSurvivesGrowthAndRemoval) {
    auto o = JObject::New();
    for (int i = 0; i < 200; ++i) o->Set("k" + std::to_string(i), i);
    // Removes k0, k3 and so on up to k198, which is 67 keys. Looking up all 200 afterwards would
    // reveal entries lost or mixed up by a removal.
    for (int i = 0; i < 200; i += 3) o->Remove("k" + std::to_string(i));
    for (int i = 0; i < 200; ++i) {
        auto v = o->At("k" + std::to_string(i));
        if (i % 3 == 0) EXPECT_TRUE(v->IsNone()) << i;
        else EXPECT_EQ(v->AsInt(), i) << i;
    }
    // k3 was among the removed keys, so this adds an entry instead of replacing one: 200 - 67 + 1
    // = 134.
    o->Set("k3", -1);
    EXPECT_EQ(o->At("k3")->AsInt(), -1);
    EXPECT_EQ(o->Count(), 200 - 67 + 1);
}

TEST(JModel, ArrayBoundsAndNames) {
    auto a = JArray::New();
    a->Add(1);
    a->Add(nullptr);
    a->Add("s");
    EXPECT_TRUE(a->At(1)->IsNull());
    EXPECT_EQ(MessageOf([&] { a->At(3); }), "Index 3 out of array range! (count=3,name=\"\")");
    EXPECT_EQ(MessageOf([&] { a->At(-1); }), "Index -1 out of array range! (count=3,name=\"\")");
    // Text made of digits works as an index; other text raises a type error, not a range error.
    EXPECT_EQ(a->At("2")->AsString(), "s");
    EXPECT_EQ(MessageOf([&] { a->At("x"); }), "Try to do Get[string]() on Array token! (name=\"\")");

    auto holder = JObject::New();
    holder->Set("list", a);
    EXPECT_EQ(MessageOf([&] { a->At(5); }), "Index 5 out of array range! (count=3,name=\"list\")");
    EXPECT_EQ(a->At(0)->Name(), "");  // elements get no name

    EXPECT_EQ(a->IndexOf(JValue::From("s")), 2);
    EXPECT_TRUE(a->Contains(JValue::From(1)));
    EXPECT_FALSE(a->Contains(JValue::From(int64_t{1})));
    EXPECT_TRUE(a->Remove(JValue::From(1)));
    // After the removal the array is [null,"s"]. Inserting 0 in front gives three elements, so
    // index 3 equals the count and appends, while 9 lies past the end and raises.
    a->Insert(0, JValue::From(0));
    a->Insert(3, JValue::From(3));
    EXPECT_EQ(a->ToString(), R"([0,null,"s",3])");
    EXPECT_THROW(a->Insert(9, nullptr), JIndexOutOfRangeException);
    a->RemoveAt(1);
    EXPECT_EQ(a->First()->AsInt(), 0);
    EXPECT_EQ(a->Last()->AsInt(), 3);
    EXPECT_EQ(JArray::New()->First(), nullptr);

    a->AddRange(std::vector<int>{7, 8});
    EXPECT_EQ(a->ToString(), R"([0,"s",3,7,8])");
}

TEST(JModel, DefaultsOfTheBaseAndConvenienceForms) {
    auto n = std::make_shared<JNull>();
    EXPECT_EQ(MessageOf([&] { n->Count(); }), "Try to do Count() on Null token! (name=\"\")");
    EXPECT_EQ(MessageOf([&] { n->Set(0, nullptr); }), "Try to do Set[int]() on Null token! (name=\"\")");
    EXPECT_EQ(MessageOf([&] { n->AsObject(); }), "Try to do AsObject() on Null token! (name=\"\")");
    // A null token does not split the path, so the result carries the whole text as its name; a
    // walk from an object ends with the last segment as the name.
    EXPECT_EQ(n->Get("a.b")->Name(), "a.b");
    EXPECT_EQ(n->OptString(), "");
    // An empty optional as the default stays empty, whereas the call without an argument gives "".
    EXPECT_EQ(n->OptString(std::optional<std::string>{}), std::nullopt);
    EXPECT_TRUE(n->OptArray()->IsArray());
    EXPECT_TRUE(n->OptCollection()->IsArray());
    EXPECT_TRUE(n->OptObject()->IsObject());
    EXPECT_EQ(n->ToString(), "null");
    auto o = JObject::New();
    EXPECT_EQ(o->OptObject().get(), o.get());
    EXPECT_EQ(o->AsCollection().get(), o.get());
    EXPECT_EQ(o->ToJson().get(), o.get());
}

TEST(JModel, CreateConvertsValues) {
    EXPECT_TRUE(JToken::Create(nullptr)->IsNull());
    EXPECT_TRUE(JToken::Create(JTokenPtr{})->IsNull());
    EXPECT_TRUE(JToken::Create(static_cast<const char*>(nullptr))->IsNull());
    EXPECT_TRUE(JToken::Create(std::optional<int>{})->IsNull());
    EXPECT_EQ(JToken::Create(std::optional<int>{4})->AsInt(), 4);
    EXPECT_TRUE(dynamic_cast<JLong*>(JToken::Create(int64_t{4}).get()));
    EXPECT_TRUE(dynamic_cast<JFloat*>(JToken::Create(1.5f).get()));
    auto arr = JToken::Create(std::vector<std::vector<int>>{{1, 2}, {3}});
    EXPECT_EQ(arr->ToString(), "[[1,2],[3]]");
    auto node = JValue::From(1);
    EXPECT_EQ(JToken::Create(node).get(), node.get());  // a node is itself
    // rfind with position 0 tests the start of the message; what follows is left unchecked.
    EXPECT_EQ(MessageOf([] { JToken::Create(std::any(3.0L)); }).rfind("Can not cast from ", 0), 0u);
    EXPECT_EQ(JToken::Create(std::any(std::string("t")))->AsString(), "t");
}

TEST(JModel, EnumAccess) {
    enum class Kind { A = 0, B = 3 };
    auto o = Obj(R"({"k":3,"s":"x"})");
    EXPECT_EQ(o->At("k")->AsEnum<Kind>(), Kind::B);
    // The text "x" gives no enum value, so the default comes back.
    EXPECT_EQ(o->At("s")->OptEnum(Kind::A), Kind::A);
    EXPECT_FALSE(o->At("z")->GetEnum<Kind>().has_value());
}

TEST(JModel, CopyIsDeepAndIndependent) {
    auto o = Obj(R"({"a":{"b":[1,{"c":2}]},"d":"e"})");
    auto c = std::static_pointer_cast<JObject>(o->Copy());
    // Changes a node deep inside, past an object and an array; a shallow copy would share it and
    // turn the original's 2 into 5.
    c->Get("a.b")->At(1)->Set("c", 5);
    EXPECT_EQ(o->Get("a.b.1.c")->AsInt(), 2);
    EXPECT_EQ(c->Get("a.b.1.c")->AsInt(), 5);
    EXPECT_EQ(c->At("a")->Name(), "a");
}

TEST(JModel, MergeFoldsWithoutDeleting) {
    auto into = Obj(R"({"a":{"y":2},"b":3,"l":[1,2,3]})");
    // Objects merge by key and arrays by index: a gains x, l takes 5 and [9] at 0 and 1 and keeps
    // its 3, b is untouched and n is added.
    into->Merge(*Obj(R"({"a":{"x":1},"l":[5,[9]],"n":{"z":0}})"));
    EXPECT_EQ(into->ToString(), R"({"a":{"y":2,"x":1},"b":3,"l":[5,[9],3],"n":{"z":0}})");

    auto arr = JArray::Parse("[1,2]");
    arr->Merge(*JArray::Parse("[5]"));
    EXPECT_EQ(arr->ToString(), "[5,2]");
    arr->Merge(*arr);  // merging into itself changes nothing
    arr->Merge(*JArray::New());
    EXPECT_EQ(arr->ToString(), "[5,2]");

    // Merged-in nodes are copies: changing the source later does not leak.
    auto src = Obj(R"({"n":{"v":1}})");
    auto dst = JObject::New();
    dst->Merge(*src);
    src->Get("n")->Set("v", 2);
    EXPECT_EQ(dst->Get("n.v")->AsInt(), 1);
}

TEST(JModel, PathLookup) {
    EXPECT_TRUE(Obj(R"({"a":{"b":true}})")->Get("a.b")->AsBool());
    // Stepping into the number 1 does not raise; the result is a none named after the last
    // segment.
    auto none = Obj(R"({"a":1})")->Get("a.b");
    EXPECT_TRUE(none->IsNone());
    EXPECT_EQ(none->Name(), "b");
    EXPECT_EQ(Obj(R"({"a":[10,20]})")->Get("a.1")->AsInt(), 20);
    // Arrays are stricter than objects: a segment that is no number, or an index past the end,
    // raises.
    EXPECT_THROW(Obj(R"({"a":[10]})")->Get("a.x"), JInvalidTypeException);
    EXPECT_THROW(Obj(R"({"a":[10]})")->Get("a.4"), JIndexOutOfRangeException);
    // The walk goes on past the missing q, so the none is named r. Calling At on a none raises
    // instead.
    EXPECT_EQ(Obj(R"({"a":{}})")->Get("a.q.r")->Name(), "r");
}
