#pragma once
// The text form's writer: compact (no whitespace at all) or indented.

#include <string>

#include "Tovalen/Plugin/Json/JToken.h"

namespace Tovalen::Plugin::Json {

class JWriter {
public:
    // indent > 0 gives the indented form with that many spaces per level.
    explicit JWriter(std::string& out, int indent = 0) : out_(out), indent_(indent) {}

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view key);
    void Null();
    void Bool(bool v);
    void Int(int32_t v);
    void Long(int64_t v);
    // General format, 7 / 15 significant digits, ".0" appended when the text
    // has neither "." nor "E". Non-finite values are written as null: JSON has
    // no text for them, and a save holding one would no longer read back.
    void Float(float v);
    void Double(double v);
    // Escaped as the format fixes it: \" \\ \b \t \n \f \r, printable ASCII as
    // itself, every other UTF-16 code unit as \uXXXX (upper-case hex).
    void String(std::string_view v);

    // Escaped body of a string, without the quotation marks.
    static void AppendEscaped(std::string& out, std::string_view text);
    // The general numeric texts, shared by ToString and the writer.
    static void AppendGeneral(std::string& out, double v, int precision);

private:
    // Comma (and, indented, a line break) before every value but the first
    // of a container and the one that follows a key.
    void Separate() {
        if (afterKey_) {
            afterKey_ = false;
            return;
        }
        if (!first_) out_.push_back(',');
        first_ = false;
        if (indent_ > 0 && depth_ > 0) NewLine();
    }
    void NewLine();

    std::string& out_;
    int indent_;
    int depth_ = 0;
    bool first_ = true;     // no element yet in the current container
    bool afterKey_ = false; // the next value follows a key
};

}  // namespace Tovalen::Plugin::Json
