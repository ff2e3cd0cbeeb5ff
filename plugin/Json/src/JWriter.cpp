/*
 * Builds JSON text by appending to a string held by the caller. Each key, value and opening
 * bracket calls Separate before writing, and depth_, first_ and afterKey_ carry the position
 * between calls. Begin and End calls must therefore pair up, and within an object Key must come
 * before its value. Text passes through AppendEscaped, whose output is pure ASCII, and floating
 * values pass through AppendGeneral, which keeps them recognisable as non-integers.
 */
#include "Tovalen/Plugin/Json/JWriter.h"

#include <array>
#include <charconv>
#include <cmath>

#include "NumberText.h"

namespace Tovalen::Plugin::Json {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void AppendUnit(std::string& out, uint32_t unit) {
    char buf[6] = {'\\', 'u', kHex[(unit >> 12) & 0xF], kHex[(unit >> 8) & 0xF], kHex[(unit >> 4) & 0xF],
                   kHex[unit & 0xF]};
    out.append(buf, 6);
}

// 1 for bytes written as themselves: printable ASCII other than " and \.
constexpr auto kPlain = [] {
    std::array<bool, 256> t{};
    // The range stops at 0x7E, so the DEL character is escaped like the other control characters.
    for (int c = 0x20; c <= 0x7E; ++c) t[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return t;
}();

// Decodes one UTF-8 sequence at s[i]; returns its length, or 0 when the
// bytes are not a valid sequence. Surrogate code points (as a reader keeps
// lone \uD800-style escapes) are accepted so they round-trip.
std::size_t DecodeUtf8(std::string_view s, std::size_t i, uint32_t& cp) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    unsigned char c = b(0);
    std::size_t n;
    uint32_t min;
    // C0 and C1 are left out as lead bytes since they could only begin overlong two-byte forms.
    // The min value lets the final check catch the longer ones, such as E0 80 80, which decodes to
    // 0.
    if (c >= 0xC2 && c <= 0xDF) { n = 2; cp = c & 0x1F; min = 0x80; }
    else if (c >= 0xE0 && c <= 0xEF) { n = 3; cp = c & 0x0F; min = 0x800; }
    else if (c >= 0xF0 && c <= 0xF4) { n = 4; cp = c & 0x07; min = 0x10000; }
    else return 0;
    // Must come before the loop, which would otherwise read past the end of a sequence cut short.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (b(k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF) return 0;
    return n;
}

}  // namespace

void JWriter::AppendEscaped(std::string& out, std::string_view text) {
    // run marks the start of plain bytes not yet copied. They are appended in one block when a
    // byte needs escaping or the text ends, so run must be moved past each escaped sequence.
    std::size_t i = 0, run = 0;
    const std::size_t n = text.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (kPlain[c]) {
            ++i;
            continue;
        }
        out.append(text.data() + run, i - run);
        switch (c) {
            case '"': out.append("\\\""); ++i; break;
            case '\\': out.append("\\\\"); ++i; break;
            case '\b': out.append("\\b"); ++i; break;
            case '\t': out.append("\\t"); ++i; break;
            case '\n': out.append("\\n"); ++i; break;
            case '\f': out.append("\\f"); ++i; break;
            case '\r': out.append("\\r"); ++i; break;
            default:
                if (c < 0x80) {
                    AppendUnit(out, c);
                    ++i;
                    break;
                }
                uint32_t cp;
                std::size_t len = DecodeUtf8(text, i, cp);
                if (len == 0) {
                    AppendUnit(out, 0xFFFD);  // a stray byte stands for the replacement character
                    // Only one byte is skipped, so the bytes after a broken lead are examined
                    // again and a quote among them is still escaped.
                    ++i;
                } else if (cp >= 0x10000) {
                    // Characters above 0xFFFF need a surrogate pair: U+1F600 leaves 0xF600, which
                    // gives D83D and DE00.
                    cp -= 0x10000;
                    AppendUnit(out, 0xD800 + (cp >> 10));
                    AppendUnit(out, 0xDC00 + (cp & 0x3FF));
                    i += len;
                } else {
                    AppendUnit(out, cp);
                    i += len;
                }
        }
        run = i;
    }
    out.append(text.data() + run, n - run);
}

void JWriter::AppendGeneral(std::string& out, double v, int precision) {
    std::size_t start = out.size();
    detail::AppendGeneral(out, v, precision);
    // The search begins at start because earlier output may contain a point or an E. 5 becomes
    // 5.0, while 1E+20 stays as it is. Callers filter out non-finite values first, or NaN would
    // gain the suffix too.
    if (out.find_first_of(".E", start) == std::string::npos) out.append(".0");
}

void JWriter::NewLine() {
    out_.push_back('\n');
    out_.append(static_cast<std::size_t>(depth_ * indent_), ' ');
}

void JWriter::BeginObject() {
    Separate();
    out_.push_back('{');
    ++depth_;
    first_ = true;
}

void JWriter::EndObject() {
    // Depth drops before the line break so the brace lines up with the level that opened it. If
    // first_ is still set the object is empty and stays {} on one line.
    --depth_;
    if (indent_ > 0 && !first_) NewLine();
    out_.push_back('}');
    // The closed object is itself an element of its parent, so the parent is no longer at its
    // first one.
    first_ = false;
}

void JWriter::BeginArray() {
    Separate();
    out_.push_back('[');
    ++depth_;
    first_ = true;
}

void JWriter::EndArray() {
    --depth_;
    if (indent_ > 0 && !first_) NewLine();
    out_.push_back(']');
    first_ = false;
}

void JWriter::Key(std::string_view key) {
    Separate();
    out_.push_back('"');
    AppendEscaped(out_, key);
    out_.append(indent_ > 0 ? "\": " : "\":");
    afterKey_ = true;
}

void JWriter::Null() {
    Separate();
    out_.append("null");
}

void JWriter::Bool(bool v) {
    Separate();
    out_.append(v ? "true" : "false");
}

void JWriter::Int(int32_t v) {
    Separate();
    // The longest value, -2147483648, takes 11 characters, so the conversion cannot run out of
    // room.
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, static_cast<std::size_t>(r.ptr - buf));
}

void JWriter::Long(int64_t v) {
    Separate();
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, static_cast<std::size_t>(r.ptr - buf));
}

void JWriter::Float(float v) {
    Separate();
    // JSON has no literal for NaN or infinity, so null is written.
    if (!std::isfinite(v)) {
        out_.append("null");
        return;
    }
    // Seven significant digits hide the noise from widening: 0.1f is about 0.100000001 as a double
    // and is written 0.1.
    AppendGeneral(out_, v, 7);
}

void JWriter::Double(double v) {
    Separate();
    if (!std::isfinite(v)) {
        out_.append("null");
        return;
    }
    // With 15 significant digits, 0.1 + 0.2 is written 0.3.
    AppendGeneral(out_, v, 15);
}

void JWriter::String(std::string_view v) {
    Separate();
    out_.push_back('"');
    AppendEscaped(out_, v);
    out_.push_back('"');
}

}  // namespace Tovalen::Plugin::Json
