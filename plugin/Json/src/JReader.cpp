/*
 * Parses JSON text by recursive descent and returns the node tree. Root skips blanks and comments,
 * Value picks a method by the first character, and Object and Array call Value again for what they
 * hold. The value methods share the cursor p_: they start on the first character of their item and
 * leave p_ just past it, and Fail reads it to report the place. Children collect on stacks in the
 * parser until their container closes, and ReaderBuild then moves them in. Syntax errors leave as
 * JsonReaderException.
 */
#include "Tovalen/Plugin/Json/JReader.h"

#include <array>

#include <fmt/format.h>

#include "NumberText.h"
#include "Tovalen/Plugin/Json/JArray.h"
#include "Tovalen/Plugin/Json/JException.h"
#include "Tovalen/Plugin/Json/JObject.h"
#include "Tovalen/Plugin/Json/JValue.h"
#include "Tovalen/Plugin/Json/Utf8.h"
#include "Tovalen/Plugin/Json/detail/NodePool.h"

namespace Tovalen::Plugin::Json {

namespace detail {

// Builds the reader's containers from its scratch stacks in one step each.
class ReaderBuild {
public:
    // Distinct keys (the usual case) move in whole, each node named by its
    // key; a repeated key goes through Set, so its first position keeps the
    // last value.
    static JObjectPtr Object(JObject::Entry* first, JObject::Entry* last, std::vector<uint32_t>& slots) {
        auto object = JObject::New();
        if (!Distinct(first, last, slots)) {
            // Set finds the earlier entry, so {"a":1,"b":2,"a":3} becomes a=3, b=2.
            for (auto* e = first; e != last; ++e) object->Set(e->key.View(), std::move(e->node));
            return object;
        }
        // Names are assigned first, because the move below may empty the keys. The hash index is
        // not built here; JObject makes it on the first large lookup.
        for (auto* e = first; e != last; ++e) e->node->name_.Assign(e->key);
        object->entries_.assign(std::make_move_iterator(first), std::make_move_iterator(last));
        return object;
    }

    // Moves the pointers out and leaves nulls on the stack, which the caller then cuts off.
    static JArrayPtr Array(JTokenPtr* first, JTokenPtr* last) {
        auto array = JArray::New();
        array->list_.assign(std::make_move_iterator(first), std::make_move_iterator(last));
        return array;
    }

private:
    // Pairwise below 16 keys (short keys compare as two words), else an
    // open-addressed table of entry positions + 1.
    static bool Distinct(const JObject::Entry* first, const JObject::Entry* last, std::vector<uint32_t>& slots) {
        const auto n = static_cast<std::size_t>(last - first);
        if (n < 16) {
            for (std::size_t i = 1; i < n; ++i) {
                for (std::size_t j = 0; j < i; ++j) {
                    if (first[i].key == first[j].key) return false;
                }
            }
            return true;
        }
        // At most half of the slots fill, so each probe meets an empty one: 16 keys get 32 slots,
        // 40 keys get 128.
        std::size_t capacity = 32;
        while (capacity < n * 2) capacity *= 2;
        slots.assign(capacity, 0);
        const std::size_t mask = capacity - 1;
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t slot = std::hash<std::string_view>{}(first[i].key.View()) & mask;
            for (; slots[slot] != 0; slot = (slot + 1) & mask) {
                if (first[slots[slot] - 1].key == first[i].key) return false;
            }
            slots[slot] = static_cast<uint32_t>(i + 1);
        }
        return true;
    }
};

}  // namespace detail

namespace {

// Characters that end a plain run inside a string: its quote and backslash.
constexpr auto MakeStops(char quote) {
    std::array<bool, 256> t{};
    t[static_cast<unsigned char>(quote)] = true;
    t[static_cast<unsigned char>('\\')] = true;
    return t;
}
constexpr auto kStopDouble = MakeStops('"');
constexpr auto kStopSingle = MakeStops('\'');

class Parser {
public:
    explicit Parser(std::string_view text) : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()) {}

    JTokenPtr Root() {
        SkipBlank();
        // Blank text or nothing but comments yields null, not an error.
        if (p_ == end_) return nullptr;
        if (*p_ != '{' && *p_ != '[') Fail("the top level must be an object or an array");
        return Value(0);  // text after the first value is ignored
    }

private:
    // Counts lines and columns from the start of the text only now, so parsing pays nothing for
    // them. Both start at 1 and a column is a byte, so a two-byte character moves it by 2.
    [[noreturn]] void Fail(std::string_view what) const {
        int line = 1, column = 1;
        for (const char* q = begin_; q < p_ && q < end_; ++q) {
            if (*q == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string near = p_ < end_ ? fmt::format(" near '{}'", *p_) : std::string(" at the end of the text");
        throw JsonReaderException(fmt::format("Invalid JSON: {}{} (line {}, column {})", what, near, line, column));
    }

    // Compact text has no blanks at all: one test, inlined, settles that.
    void SkipBlank() {
        if (p_ < end_ && static_cast<unsigned char>(*p_) > ' ' && *p_ != '/') return;
        SkipBlankSlow();
    }

    void SkipBlankSlow() {
        while (p_ < end_) {
            char c = *p_;
            if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
                ++p_;
            } else if (c == '/' && p_ + 1 < end_ && p_[1] == '/') {
                // The scan stops on the newline, which the next round skips as a blank; the end of
                // the text closes the comment too.
                p_ += 2;
                while (p_ < end_ && *p_ != '\n') ++p_;
            } else if (c == '/' && p_ + 1 < end_ && p_[1] == '*') {
                const char* start = p_;
                p_ += 2;
                while (p_ + 1 < end_ && !(p_[0] == '*' && p_[1] == '/')) ++p_;
                if (p_ + 1 >= end_) {
                    // Back to the opening, so the error names where the comment began.
                    p_ = start;
                    Fail("unterminated comment");
                }
                p_ += 2;
            } else {
                return;
            }
        }
    }

    JTokenPtr Value(int depth) {
        if (p_ == end_) Fail("a value is missing");
        switch (*p_) {
            // The depth counts open containers: Root passes 0, so the outermost one is at depth 1.
            case '{': return Object(depth + 1);
            case '[': return Array(depth + 1);
            case '"':
            case '\'': return StringValue();
            case 't': Literal("true"); return detail::New<JBool>(true);
            case 'f': Literal("false"); return detail::New<JBool>(false);
            case 'n': Literal("null"); return detail::New<JNull>();
            default:
                if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) return Number();
                Fail("unexpected character");
        }
    }

    void Literal(std::string_view word) {
        if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
            Fail("unknown literal");
        // What follows the word is not looked at here: in [truex] the caller fails on the x.
        p_ += word.size();
    }

    // Members and elements gather on scratch stacks shared by every level,
    // so each container is built once at its final size.
    JTokenPtr Object(int depth) {
        // Bounds the recursion and so the call stack; kMaxDepth levels themselves are allowed.
        if (depth > JReader::kMaxDepth) Fail("containers are nested too deeply");
        ++p_;  // {
        // A position, not a pointer, since nested objects may make the vector grow and move. In
        // {"x":1,"a":{"b":2}} the inner object has base 1, builds from b alone and cuts the stack
        // back to x before a is pushed.
        const std::size_t base = members_.size();
        SkipBlank();
        if (p_ < end_ && *p_ == '}') {
            ++p_;
            return JObject::New();
        }
        while (true) {
            SkipBlank();
            // Reached after a comma as well, so {"a":1,} fails here.
            if (p_ == end_ || (*p_ != '"' && *p_ != '\'')) Fail("a property name in quotes is expected");
            // A key without escapes is taken where it stands in the text.
            std::string_view keyText;
            if (!PlainString(keyText)) {
                // StringInto appends, so the text of the last key must go first.
                keyBuffer_.clear();
                StringInto(keyBuffer_);
                keyText = keyBuffer_;
            }
            detail::CompactString key(keyText);  // before the value: nested keys reuse the buffer
            SkipBlank();
            if (p_ == end_ || *p_ != ':') Fail("':' is expected after a property name");
            ++p_;
            SkipBlank();
            JTokenPtr value = Value(depth);
            members_.push_back(JObject::Entry{std::move(key), std::move(value)});
            SkipBlank();
            if (p_ == end_) Fail("the object is not closed");
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ == '}') {
                ++p_;
                break;
            }
            Fail("',' or '}' is expected");
        }
        auto object = detail::ReaderBuild::Object(members_.data() + base, members_.data() + members_.size(), slots_);
        // Drops the moved-from entries and leaves those of the enclosing objects.
        members_.resize(base);
        return object;
    }

    JTokenPtr Array(int depth) {
        if (depth > JReader::kMaxDepth) Fail("containers are nested too deeply");
        ++p_;  // [
        const std::size_t base = items_.size();
        SkipBlank();
        if (p_ < end_ && *p_ == ']') {
            ++p_;
            return JArray::New();
        }
        while (true) {
            SkipBlank();
            // Value may push and cut items_ itself, but the stack is back at this array's own
            // items when the new one is pushed. In [1,] it meets the ] and fails.
            items_.push_back(Value(depth));
            SkipBlank();
            if (p_ == end_) Fail("the array is not closed");
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ == ']') {
                ++p_;
                break;
            }
            Fail("',' or ']' is expected");
        }
        auto array = detail::ReaderBuild::Array(items_.data() + base, items_.data() + items_.size());
        items_.resize(base);
        return array;
    }

    uint32_t Hex4() {
        // Checked once for all four digits, so the loop can read without testing the end.
        if (end_ - p_ < 4) Fail("a \\u escape needs four hexadecimal digits");
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            char c = *p_;
            uint32_t d;
            if (c >= '0' && c <= '9') d = static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') d = static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') d = static_cast<uint32_t>(c - 'A' + 10);
            else Fail("a \\u escape needs four hexadecimal digits");
            v = (v << 4) | d;
            ++p_;
        }
        return v;
    }

    // A string in double or single quotes; p_ is on the opening quote. The
    // text is appended to out.
    void StringInto(std::string& out) {
        const char quote = *p_++;
        const auto& stop = quote == '"' ? kStopDouble : kStopSingle;
        // Copies plain runs in one append and stops only at the quote in use or a backslash; the
        // other quote and raw line breaks pass as they are.
        while (true) {
            const char* run = p_;
            while (p_ < end_ && !stop[static_cast<unsigned char>(*p_)]) ++p_;
            out.append(run, static_cast<std::size_t>(p_ - run));
            if (p_ == end_) Fail("the string is not closed");
            if (*p_ == quote) {
                ++p_;
                return;
            }
            ++p_;  // backslash
            if (p_ == end_) Fail("the string is not closed");
            char e = *p_++;
            switch (e) {
                case '"': out.push_back('"'); break;
                case '\'': out.push_back('\''); break;
                case '\\': out.push_back('\\'); break;
                case '/': out.push_back('/'); break;
                case 'b': out.push_back('\b'); break;
                case 'f': out.push_back('\f'); break;
                case 'n': out.push_back('\n'); break;
                case 'r': out.push_back('\r'); break;
                case 't': out.push_back('\t'); break;
                case 'u': {
                    uint32_t cp = Hex4();
                    if (cp >= 0xD800 && cp <= 0xDBFF && end_ - p_ >= 6 && p_[0] == '\\' && p_[1] == 'u') {
                        const char* save = p_;
                        p_ += 2;
                        uint32_t low = Hex4();
                        if (low >= 0xDC00 && low <= 0xDFFF) {
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                        } else {
                            p_ = save;  // a lone high surrogate; the next escape stands alone
                        }
                    }
                    AppendUtf8(out, cp);
                    break;
                }
                default:
                    // Back onto the escape letter, so the message shows it.
                    --p_;
                    Fail("unknown escape sequence");
            }
        }
    }

    // When the string at p_ has no escapes: its text in place, p_ past it.
    // Otherwise false and p_ unchanged.
    bool PlainString(std::string_view& text) {
        const char quote = *p_;
        const auto& stop = quote == '"' ? kStopDouble : kStopSingle;
        const char* q = p_ + 1;
        while (q < end_ && !stop[static_cast<unsigned char>(*q)]) ++q;
        // An unclosed string is false here too, and StringInto then reports it.
        if (q == end_ || *q != quote) return false;
        text = std::string_view(p_ + 1, static_cast<std::size_t>(q - p_ - 1));
        p_ = q + 1;
        return true;
    }

    JTokenPtr StringValue() {
        if (std::string_view plain; PlainString(plain)) return detail::New<JString>(std::string(plain));
        std::string text;
        StringInto(text);
        return detail::New<JString>(std::move(text));
    }

    // Checks the number's form by hand and picks the node type: a fraction or exponent gives
    // JDouble, so 1e2 is a double, and plain digits give JInt or JLong by size.
    JTokenPtr Number() {
        const char* start = p_;
        bool negative = false;
        if (*p_ == '-') {
            negative = true;
            ++p_;
        }
        auto digits = [&] {
            const char* d = p_;
            while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
            return p_ - d;
        };
        // The integer part is summed while it is scanned: one pass for the
        // common short integer. Past 19 digits the sum may wrap, so it is
        // redone below with an overflow check.
        const char* intStart = p_;
        uint64_t magnitude = 0;
        // Below '0' the difference is negative and turns into a huge unsigned value, so one
        // comparison tests both ends.
        while (p_ < end_ && static_cast<unsigned>(*p_ - '0') <= 9) {
            magnitude = magnitude * 10 + static_cast<uint64_t>(*p_ - '0');
            ++p_;
        }
        const auto count = static_cast<std::size_t>(p_ - intStart);
        if (count == 0) Fail("a digit is expected");
        // intStart is past the sign, so -01 fails as 01 does, while 0 and 0.5 pass. p_ moves to
        // the digit after the zero for the message.
        if (*intStart == '0' && count > 1) {
            p_ = intStart + 1;
            Fail("a number may not start with 0");
        }
        bool floating = false;
        if (p_ < end_ && *p_ == '.') {
            floating = true;
            ++p_;
            if (digits() == 0) Fail("a digit is expected after '.'");
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            floating = true;
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (digits() == 0) Fail("a digit is expected in the exponent");
        }
        if (floating) {
            double v;
            if (!detail::ParseDouble(std::string_view(start, static_cast<std::size_t>(p_ - start)), v))
                Fail("an invalid number");
            return detail::New<JDouble>(v);
        }
        // Integer literal: int32, else int64, else the same 64 bits of a
        // uint64 (so it reads back negative), else 0.
        bool overflow = false;
        if (count > 19) {  // 19 digits never overflow uint64
            magnitude = 0;
            for (const char* q = intStart; q < p_; ++q) {
                uint64_t d = static_cast<uint64_t>(*q - '0');
                // Tests before multiplying, as a wrapped sum cannot be told afterwards. For
                // 18446744073709551615 the last step has 1844674407370955161 against the same
                // limit and passes; a last digit of 6 lowers the limit by one and overflows.
                if (magnitude > (UINT64_MAX - d) / 10) {
                    overflow = true;
                    break;
                }
                magnitude = magnitude * 10 + d;
            }
        }
        if (overflow) return detail::New<JInt>(0);
        if (negative) {
            // 2147483648 is one more than INT32_MAX, so the sign is applied in 64 bits before
            // narrowing to the lowest int32_t.
            if (magnitude <= 2147483648ULL) return detail::New<JInt>(static_cast<int32_t>(-static_cast<int64_t>(magnitude)));
            // Subtracting from 0 in unsigned arithmetic is defined even for 9223372036854775808,
            // which has no positive form in int64_t.
            if (magnitude <= 9223372036854775808ULL)
                return detail::New<JLong>(static_cast<int64_t>(0 - magnitude));
            return detail::New<JInt>(0);
        }
        if (magnitude <= INT32_MAX) return detail::New<JInt>(static_cast<int32_t>(magnitude));
        // Above INT64_MAX the bits are kept: 18446744073709551615 becomes -1.
        return detail::New<JLong>(static_cast<int64_t>(magnitude));
    }

    const char* begin_;
    // Runs from begin_ to end_; the text need not end in a zero, so reads are tested against end_.
    const char* p_;
    const char* end_;
    // Members of the open objects; the decoded text of a key with escapes;
    // the duplicate-key table of large objects.
    std::vector<JObject::Entry> members_;
    std::string keyBuffer_;
    std::vector<uint32_t> slots_;
    std::vector<JTokenPtr> items_;
};

}  // namespace

// The parser lives for this call only, so its scratch stacks are freed on return and on a throw.
// The text must stay valid until then.
JTokenPtr JReader::Read(std::string_view text) { return Parser(text).Root(); }

}  // namespace Tovalen::Plugin::Json
