/*
 * Pins down the text form of the Json library from both sides: which token a literal is read as,
 * and what text a token is written as. Reader cases go through Parse, which raises on malformed
 * text, or OptParse, which gives a fallback instead. Writer cases mostly put one value into an
 * array and cut off the brackets. Several cases feed written text back to the reader, so the two
 * halves are also checked against each other. The tests share no state, so their order does not
 * matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Tovalen/Plugin/Json/Json.h"

using namespace Tovalen::Plugin::Json;

namespace {

// Goes through an array because a scalar's own ToString uses another format: 3.0 gives "3" there
// but "3.0" as an array element. Cutting the first and last character drops the brackets, so
// "[3.0]" becomes "3.0".
std::string WriteDouble(double v) {
    auto a = JArray::New();
    a->Add(std::make_shared<JDouble>(v));
    auto s = a->ToString();
    return s.substr(1, s.size() - 2);
}

// Builds the JFloat node directly so that the single-precision format is used, with its shorter
// digit count, and the value is not widened to a JDouble first.
std::string WriteFloat(float v) {
    auto a = JArray::New();
    a->Add(std::make_shared<JFloat>(v));
    auto s = a->ToString();
    return s.substr(1, s.size() - 2);
}

// Only the brackets are cut, so the result keeps its quotes and the expected texts must include
// them. The view is copied with its length, which lets a NUL byte through.
std::string WriteString(std::string_view v) {
    auto a = JArray::New();
    a->Add(std::string(v));
    auto s = a->ToString();
    return s.substr(1, s.size() - 2);
}

// The text must be an array with at least one element: Parse gives null for another kind of root,
// and the result is used here unchecked.
JTokenPtr First(std::string_view text) { return JArray::Parse(text)->At(0); }

}  // namespace

TEST(JText, NumbersAreTypedByTheirLiteral) {
    struct Case {
        const char* text;
        const char* kind;
        // The value AsLong must give. For a double the fraction is dropped, so -2.5e-1, which is
        // -0.25, gives 0.
        int64_t asLong;
    } cases[] = {
        {"[2147483647]", "int", 2147483647},
        {"[-2147483648]", "int", -2147483648LL},
        {"[2147483648]", "long", 2147483648LL},
        {"[-2147483649]", "long", -2147483649LL},
        {"[9223372036854775807]", "long", INT64_MAX},
        {"[-9223372036854775808]", "long", INT64_MIN},
        {"[18446744073709551615]", "long", -1},  // the same 64 bits as uint64 max
        {"[18446744073709551616]", "int", 0},    // beyond uint64
        {"[-9223372036854775809]", "int", 0},
        {"[-0]", "int", 0},
        {"[1.0]", "double", 1},
        {"[1e3]", "double", 1000},
        {"[1E3]", "double", 1000},
        {"[-2.5e-1]", "double", 0},
    };
    for (const auto& c : cases) {
        auto v = First(c.text);
        // The node's concrete class shows how the literal was typed. The last branch gives a text
        // and not a null pointer, so an unexpected class fails with a readable message.
        const char* kind = dynamic_cast<JInt*>(v.get())      ? "int"
                           : dynamic_cast<JLong*>(v.get())   ? "long"
                           : dynamic_cast<JDouble*>(v.get()) ? "double"
                                                             : "other";
        EXPECT_STREQ(kind, c.kind) << c.text;
        EXPECT_EQ(v->AsLong(), c.asLong) << c.text;
    }
    // A magnitude outside the range of double is not an error: too large reads as infinity, too
    // small as zero. The zero check accepts either sign, since -0.0 equals 0.0.
    EXPECT_TRUE(std::isinf(First("[1e400]")->AsDouble()));
    EXPECT_EQ(First("[-1e-400]")->AsDouble(), 0.0);
    // Exponents at the very end of a long: the sign still decides, with no
    // overflow on the way (the sanitizers abort on one).
    EXPECT_TRUE(std::isinf(First("[12.5e9223372036854775807]")->AsDouble()));
    EXPECT_EQ(First("[0.5e-9223372036854775807]")->AsDouble(), 0.0);
}

TEST(JText, ReaderShapes) {
    // Text without any value gives null and does not raise, unlike malformed text. OptParse turns
    // that null into its default, as the last check of this test shows.
    EXPECT_EQ(JToken::Parse(""), nullptr);
    EXPECT_EQ(JToken::Parse(" \n\t "), nullptr);
    // Reading ends with the first complete root value, so whatever follows is never looked at,
    // valid or not.
    EXPECT_EQ(JToken::Parse("{\"x\":1} trailing ]] junk")->ToString(), "{\"x\":1}");
    EXPECT_EQ(JToken::Parse("[1][2]")->ToString(), "[1]");
    // For a repeated key the last value wins but the first position stays: a, b, a is written as
    // a, b with the second value of a.
    EXPECT_EQ(JObject::Parse(R"({"a":1,"a":2})")->ToString(), R"({"a":2})");
    EXPECT_EQ(JObject::Parse(R"({"a":1,"b":0,"a":2})")->ToString(), R"({"a":2,"b":0})");
    // Escaped and plain spellings of one key are the same key.
    EXPECT_EQ(JObject::Parse(R"({"a\u0062":1,"q":{"x\"y":[]},"ab":2})")->ToString(), R"({"ab":2,"q":{"x\"y":[]}})");
    // Comments and single quotes are read, never written.
    EXPECT_EQ(JToken::Parse("// lead\n{ /* c */ 'k' : 'v\\'q', \"n\" : null // tail\n}")->ToString(),
              R"({"k":"v'q","n":null})");
    EXPECT_EQ(JToken::Parse("  [ true , false , null , \"\" , [] , {} ] ")->ToString(),
              R"([true,false,null,"",[],{}])");
    // A well-formed root of the wrong kind gives null from Parse, while OptParse without a default
    // gives an empty container on which Count can be called.
    EXPECT_EQ(JObject::Parse("[1]"), nullptr);
    EXPECT_EQ(JArray::Parse("{}"), nullptr);
    EXPECT_EQ(JObject::OptParse("[1]")->Count(), 0);
    EXPECT_EQ(JArray::OptParse("nonsense")->Count(), 0);
    auto def = JObject::New();
    // Comparing pointers shows that the caller's default object itself comes back, not a copy of
    // it.
    EXPECT_EQ(JObject::OptParse("{bad", def).get(), def.get());
    EXPECT_EQ(JToken::OptParse("", def).get(), def.get());
}

// The reader moves members in whole only when their keys are distinct; the
// checks differ by object size (pairwise or hashed) and key length (inline
// or heap), so each case crosses one of those lines.
TEST(JText, RepeatedKeysKeepTheirFirstPlaceAcrossObjectSizesAndKeyLengths) {
    // "k<from>":<from>,... up to but not including to, each followed by a comma.
    auto keys = [](int from, int to) {
        // keys(0, 3) gives "k0":0,"k1":1,"k2":2, with the comma at the end, so ranges can be
        // joined directly but some other member must close the object.
        std::string text;
        for (int i = from; i < to; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
        return text;
    };
    // The JSON quotes are part of this string, so it can be joined straight into the object texts
    // below.
    const std::string longKey = "\"a key longer than fifteen bytes\"";
    struct Case {
        std::string text;
        // Includes the member "end", because the loop stores it before writing the object out.
        std::string written;
    } cases[] = {
        {"{" + keys(0, 20) + "\"k3\":99}", "{" + keys(0, 3) + "\"k3\":99," + keys(4, 20) + "\"end\":0}"},
        {"{" + keys(0, 20) + "\"k\\u0031\":7}", "{" + keys(0, 1) + "\"k1\":7," + keys(2, 20) + "\"end\":0}"},
        {"{" + longKey + ":1,\"b\":2," + longKey + ":3}", "{" + longKey + ":3,\"b\":2,\"end\":0}"},
        // The longest inline key and the shortest heap key.
        {R"({"fifteen_bytes__":1,"sixteen_bytes___":2,"fifteen_bytes__":3,"sixteen_bytes___":4})",
         R"({"fifteen_bytes__":3,"sixteen_bytes___":4,"end":0})"},
        {"{" + keys(0, 16) + longKey + ":1}", "{" + keys(0, 16) + longKey + ":1,\"end\":0}"},
    };
    for (auto& c : cases) {
        // In the first case the text has 21 members but 20 distinct keys: k3 must stay in fourth
        // place and hold 99, the value read last.
        auto object = JObject::Parse(c.text);
        ASSERT_TRUE(object) << c.text;
        object->Set("end", 0);  // a store after reading finds the keys the reader made
        EXPECT_EQ(object->ToString(), c.written) << c.text;
        // Replacing the value of a repeated key must leave the new node named after its key and
        // reachable through Find. An index still pointing at the dropped node would fail here even
        // if the written text were right.
        for (const auto& e : object->Entries()) {
            EXPECT_EQ(e.node->Name(), e.key.View()) << c.text;
            EXPECT_EQ(object->Find(e.key.View()), e.node.get()) << c.text;
        }
    }
}

TEST(JText, MalformedTextRaisesReaderError) {
    const char* bad[] = {
        "5", "\"s\"", "true", "{", "[", "[1,", "[1 2]", "{\"a\" 1}", "{a:1}", "{\"a\":}", "[01]", "[1.]",
        "[.5]", "[1e]", "[-]", "[tru]", "[\"abc]", "[\"\\x\"]", "[\"\\u12\"]", "/* open", "[1,]", "{,}",
    };
    for (const char* text : bad) {
        // Both entry points see the same text: Parse must raise, and OptParse must swallow that
        // error and hand back its default, here null.
        EXPECT_THROW(JToken::Parse(text), JsonReaderException) << text;
        EXPECT_EQ(JToken::OptParse(text, nullptr), nullptr) << text;
    }
    try {
        JToken::Parse("{\n  \"a\": ?\n}");
        FAIL();
    } catch (const JsonException& e) {
        // The question mark follows two spaces, the three characters of "a", a colon and a space,
        // so it is the eighth character of the second line. Both counts start at one.
        EXPECT_NE(std::string(e.what()).find("line 2, column 8"), std::string::npos) << e.what();
    }
}

TEST(JText, DeepNestingIsRejectedNotOverflowed) {
    // The brackets are never closed, so the text is malformed anyway. What matters is that the
    // reader gives up with an exception before its nesting can exhaust the stack.
    std::string deep(100000, '[');
    EXPECT_THROW(JToken::Parse(deep), JsonReaderException);
    // The limit is inclusive: exactly kMaxDepth nested arrays must still be read.
    std::string ok = std::string(JReader::kMaxDepth, '[') + std::string(JReader::kMaxDepth, ']');
    EXPECT_NO_THROW(JToken::Parse(ok));
}

// Doubles are rounded to 15 significant digits, which is why 0.1 + 0.2 gives 0.3 and a 16-digit
// number loses its last digit. The exponent form starts at 1e15 and below 0.0001, with at least
// two exponent digits. A plain text without a fraction gets ".0", so that it reads back as a
// double and not as an int.
TEST(JText, FloatingPointWrittenInGeneralFormat) {
    struct Case {
        double value;
        const char* text;
    } doubles[] = {
        {3, "3.0"},
        {0.5, "0.5"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1e20, "1E+20"},
        {0.1 + 0.2, "0.3"},
        {-1.5, "-1.5"},
        {123456789012345.0, "123456789012345.0"},
        {1234567890123456.0, "1.23456789012346E+15"},
        {1e15, "1E+15"},
        {1e14, "100000000000000.0"},
        {-0.0, "-0.0"},
        {2.5e-300, "2.5E-300"},
    };
    for (const auto& c : doubles) EXPECT_EQ(WriteDouble(c.value), c.text) << c.value;

    // Floats keep seven digits: 16777216 has eight and is rounded into exponent form, while
    // 1234567 has seven and stays plain.
    EXPECT_EQ(WriteFloat(16777216.0f), "1.677722E+07");
    EXPECT_EQ(WriteFloat(0.1f), "0.1");
    EXPECT_EQ(WriteFloat(2.0f), "2.0");
    EXPECT_EQ(WriteFloat(1234567.0f), "1234567.0");

    // A float written out reads back as a double.
    EXPECT_TRUE(dynamic_cast<JDouble*>(First("[" + WriteFloat(2.0f) + "]").get()));
    // A long that fits in int32 reads back as an int.
    auto a = JArray::New();
    // The text does not record the integer type, so the reader chooses by magnitude alone and the
    // JLong comes back as a JInt.
    a->Add(std::make_shared<JLong>(5));
    EXPECT_TRUE(dynamic_cast<JInt*>(JArray::Parse(a->ToString())->At(0).get()));
}

TEST(JText, NonFiniteNumbersAreWrittenAsNullSoTheTextStaysReadable) {
    EXPECT_EQ(WriteDouble(std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(WriteDouble(std::nan("")), "null");
    EXPECT_EQ(WriteFloat(-std::numeric_limits<float>::infinity()), "null");
    auto o = JObject::New();
    o->Set("x", std::nan(""));
    // The member is kept with a null value, not left out, so At("x") still finds a node after
    // reading back.
    EXPECT_TRUE(JObject::Parse(o->ToString())->At("x")->IsNull());
}

// Everything outside printable ASCII is written as an escape with four uppercase hex digits, and a
// slash is left alone. A character above U+FFFF takes two escapes: U+1F600 less 0x10000 is 0xF600,
// whose upper ten bits 0x3D give D83D and whose lower ten bits 0x200 give DE00.
TEST(JText, StringEscapes) {
    struct Case {
        // A std::string and not a char pointer, so that the row with a lone NUL keeps its length
        // of one.
        std::string value;
        const char* text;
    } cases[] = {
        {"a\"b", R"("a\"b")"},
        {"a\\b", R"("a\\b")"},
        {"a/b", R"("a/b")"},
        {"\xC3\xA9", R"("\u00E9")"},
        {"\t", R"("\t")"},
        {"\v", R"("\u000B")"},
        {"\b\f\n\r", R"("\b\f\n\r")"},
        {std::string("\0", 1), R"("\u0000")"},
        {"\x7F", R"("\u007F")"},
        {"\xE2\x82\xAC", R"("\u20AC")"},
        {"\xF0\x9F\x98\x80", R"("\uD83D\uDE00")"},  // surrogate halves separately
        {"\xFF", R"("\uFFFD")"},                    // not UTF-8: the replacement character
        {"plain ~text~", R"("plain ~text~")"},
    };
    for (const auto& c : cases) EXPECT_EQ(WriteString(c.value), c.text) << c.text;
    auto absent = JArray::New();
    // A JString can hold no value at all. It is then written as a bare null, distinct from the
    // quoted empty string.
    absent->Add(std::make_shared<JString>(std::nullopt));
    EXPECT_EQ(absent->ToString(), "[null]");
}

TEST(JText, StringsRoundTrip) {
    const char* texts[] = {
        R"(["\u00e9\u20AC\uD83D\uDE00"])",
        R"(["\uD800 lone high", "lone low \uDC00"])",
        R"(["\"\\\/\b\f\n\r\t"])",
    };
    for (const char* text : texts) {
        auto once = JToken::Parse(text)->ToString();
        EXPECT_EQ(JToken::Parse(once)->ToString(), once) << text;
    }
    EXPECT_EQ(First(R"(["\u00e9"])")->AsString(), "\xC3\xA9");
    EXPECT_EQ(First(R"(["\uD83D\uDE00"])")->AsString(), "\xF0\x9F\x98\x80");
    // Half of a surrogate pair must survive reading and writing unchanged, and not turn into the
    // replacement character.
    EXPECT_EQ(JToken::Parse(R"(["\uD800x"])")->ToString(), R"(["\uD800x"])");
}

// A scalar's own ToString gives its bare value, not JSON: 3.0 loses its ".0" and a quote is
// neither escaped nor enclosed. Such text must not be pasted into a document.
TEST(JText, ScalarOwnTexts) {
    EXPECT_EQ(JValue::From(0.1)->ToString(), "0.1");
    EXPECT_EQ(JValue::From(3.0)->ToString(), "3");
    EXPECT_EQ(JValue::From(1e20)->ToString(), "1E+20");
    EXPECT_EQ(JValue::From(0.1f)->ToString(), "0.1");
    EXPECT_EQ(JValue::From(-7)->OptString(), "-7");
    EXPECT_EQ(JValue::From("q\"")->ToString(), "q\"");
}

TEST(JText, IndentedFormReadsBackToTheSameTree) {
    auto o = JObject::Parse(R"({"a":[1,{"b":[]}],"c":{},"d":"x"})");
    auto pretty = o->ToFormatString();
    // Without this check the test would also pass if ToFormatString simply gave the compact form.
    EXPECT_NE(pretty.find('\n'), std::string::npos);
    EXPECT_EQ(JObject::Parse(pretty)->ToString(), o->ToString());
}
