#pragma once
// A one-line text field. A tap gives it the keyboard focus (a tap elsewhere
// takes it away); keyboard input arrives through InsertText / Backspace /
// Submit while focused. It shows its text (or the placeholder when empty)
// through a Text component on the same node, and a caret while focused.

#include <functional>
#include <string>

#include "Tovalen/Engine/Scene/Component.h"

namespace Tovalen::Engine {

class TextInput : public Component {
public:
    using Component::Component;
    ~TextInput() override;

    bool interactable = true;
    int characterLimit = 0;  // code points; 0: none
    std::string placeholder;
    std::function<void(const std::string&)> onValueChanged;
    std::function<void(const std::string&)> onSubmit;

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);  // caret to the end, limit applied
    size_t Caret() const { return caret_; }  // byte offset, on a code point boundary
    void SetCaret(size_t byteOffset);
    bool IsFocused() const;
    void Focus();
    void Blur();

    // Edits at the caret; ignored unless focused.
    void InsertText(std::string_view utf8);
    void Backspace();
    void Submit();

    void Layout() override;
    void Draw(DrawContext& ctx) override;
    bool HandlesPress() const override { return true; }
    bool Interactable() const override { return interactable; }
    void OnClick(const PointerData&) override { Focus(); }

private:
    void Changed();
    std::string text_;
    size_t caret_ = 0;
};

}  // namespace Tovalen::Engine
