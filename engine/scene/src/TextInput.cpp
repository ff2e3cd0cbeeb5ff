/*
 * Edits a single line of UTF-8 text and shows it through the Text on the same node. SetText,
 * InsertText and Backspace update text_ and caret_ first and then call Changed, which refreshes
 * the Text and tells the listener. Focus lives in the scene's input, not here, and typing,
 * Backspace and Submit do nothing without it.
 */
#include "Tovalen/Engine/Scene/TextInput.h"

#include "Tovalen/Engine/Scene/Geometry.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/Scene/Text.h"

namespace Tovalen::Engine {
namespace {

// UTF-8 continuation bytes have the top bits 10; counting the others counts code points, so "aé"
// is 3 bytes but 2.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (char c : s) n += IsContinuation(c) ? 0 : 1;
    return n;
}

}  // namespace

TextInput::~TextInput() {
    // Otherwise the input would keep pointing at a destroyed object.
    if (IsFocused()) GetNode().GetScene().Input().SetFocus(nullptr);
}

bool TextInput::IsFocused() const { return GetNode().GetScene().Input().Focused() == this; }

void TextInput::Focus() {
    if (IsInteractableInHierarchy()) GetNode().GetScene().Input().SetFocus(this);
}

void TextInput::Blur() {
    if (IsFocused()) GetNode().GetScene().Input().SetFocus(nullptr);
}

void TextInput::SetText(std::string text) {
    std::string kept;
    for (char c : text)
        if (c != '\n' && c != '\r') kept.push_back(c);
    if (characterLimit > 0) {
        size_t n = 0, i = 0;
        for (; i < kept.size(); ++i) {
            // Stops at the first byte of the code point past the limit, so none is cut in half:
            // limit 2 turns "aéb" into "aé", 3 bytes.
            if (!IsContinuation(kept[i]) && n++ == static_cast<size_t>(characterLimit)) break;
        }
        kept.resize(i);
    }
    // The caret goes to the end even when the text turns out unchanged.
    caret_ = kept.size();
    if (kept == text_) return;
    text_ = std::move(kept);
    Changed();
}

void TextInput::SetCaret(size_t byteOffset) {
    // Past the end means the end; an offset inside a code point moves back to its first byte.
    caret_ = std::min(byteOffset, text_.size());
    while (caret_ > 0 && caret_ < text_.size() && IsContinuation(text_[caret_])) --caret_;
}

void TextInput::InsertText(std::string_view utf8) {
    if (!IsFocused()) return;
    std::string add;
    for (char c : utf8)
        if (c != '\n' && c != '\r') add.push_back(c);
    if (characterLimit > 0) {
        // The min keeps the unsigned subtraction from wrapping when the text is already over the
        // limit; room is then 0 and nothing is added.
        const size_t room = static_cast<size_t>(characterLimit) - std::min<size_t>(CodePoints(text_), characterLimit);
        size_t n = 0, i = 0;
        for (; i < add.size(); ++i)
            if (!IsContinuation(add[i]) && n++ == room) break;
        add.resize(i);
    }
    if (add.empty()) return;
    text_.insert(caret_, add);
    caret_ += add.size();
    Changed();
}

void TextInput::Backspace() {
    if (!IsFocused() || caret_ == 0) return;
    // Steps back over continuation bytes to erase a whole code point: in "aé" with the caret at 3,
    // bytes 1 and 2 go.
    size_t from = caret_ - 1;
    while (from > 0 && IsContinuation(text_[from])) --from;
    text_.erase(from, caret_ - from);
    caret_ = from;
    Changed();
}

void TextInput::Submit() {
    if (IsFocused() && onSubmit) onSubmit(text_);
}

void TextInput::Changed() {
    Layout();
    if (onValueChanged) onValueChanged(text_);
}

void TextInput::Layout() {
    if (Text* t = GetNode().GetComponent<Text>()) t->SetText(text_.empty() ? placeholder : text_);
}

void TextInput::Draw(DrawContext& ctx) {
    if (!IsFocused()) return;
    // The caret after the shown text (edits happen at the end in practice).
    const Text* t = GetNode().GetComponent<Text>();
    // An empty field shows the placeholder, whose width must not push the caret along.
    const float w = t && !text_.empty() ? t->RenderedSize().x : 0;
    const float h = t ? t->FontSize() : ctx.rect.h * 0.6f;
    const Rect& r = ctx.rect;
    const HAlign a = t ? t->hAlign : HAlign::Left;
    // Centred text 80 wide in a rect 200 wide ends at 140, which is (200 + 80) / 2.
    const float x = a == HAlign::Left ? r.x + w : a == HAlign::Right ? r.x + r.w : r.x + (r.w + w) * 0.5f;
    const Color c = MulAlpha(t ? t->color : Color{}, ctx.alpha);
    Geometry::AddRect(ctx.list, ctx.toCanvas, {x + 2, r.y + (r.h - h) * 0.5f, 4, h}, c);
}

}  // namespace Tovalen::Engine
