/*
 * Turns a field name into a kind of binding, finds the node it writes to and puts the value on
 * that node's component. Resolve looks up a path, Target adds the component check for the kind,
 * and Apply writes to the node it is given. ListCell and HideCellsFrom fit a container's children
 * to a list: one grows it on demand, the other switches off the surplus. A failed lookup or build
 * comes back as null and is logged through the context's BindReport, once per key.
 */
#include "Tovalen/Engine/UI/UIProps.h"

#include <array>
#include <utility>

#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Engine/Scene/Image.h"
#include "Tovalen/Engine/Scene/Node.h"
#include "Tovalen/Engine/Scene/Slider.h"
#include "Tovalen/Engine/Scene/Text.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Engine {

std::optional<BindKind> BindKindOfName(std::string_view field) {
    // Longer prefixes first: "slider" before "sli", "stage" before nothing.
    static constexpr std::array<std::pair<std::string_view, BindKind>, 11> kPrefixes{{
        {"progress", BindKind::Slider},
        {"slider", BindKind::Slider},
        {"rewads", BindKind::Child},
        {"items", BindKind::Child},
        {"stage", BindKind::Child},
        {"fill", BindKind::Fill},
        {"txt", BindKind::Text},
        {"act", BindKind::Active},
        {"spr", BindKind::Sprite},
        {"sli", BindKind::Slider},
        {"col", BindKind::Color},
    }};
    // The long prefixes are whole names too ("items", "progress"); the short
    // ones need a name after them.
    for (const auto& [prefix, kind] : kPrefixes) {
        // The first match wins. A prefix longer than four characters may be the whole name, so
        // "stage" gives Child, while a bare "fill" or "txt" falls through to nullopt and "fillBar"
        // gives Fill.
        if (field.starts_with(prefix) && (field.size() > prefix.size() || prefix.size() > 4)) return kind;
    }
    if (field.starts_with("tog") && field.size() > 3) return BindKind::Child;
    return std::nullopt;
}

std::string_view BindKindName(BindKind kind) {
    switch (kind) {
        case BindKind::Text: return "a text";
        case BindKind::Active: return "a shown flag";
        case BindKind::Sprite: return "a sprite";
        case BindKind::Fill: return "a fill amount";
        case BindKind::Slider: return "a slider value";
        case BindKind::Color: return "a colour";
        case BindKind::Child: return "a child record";
        case BindKind::List: return "a list of records";
    }
    return "?";
}

// A key already in the set logs nothing, even when the text differs. Resolve and Target both pass
// the field as key, so a field shows only its first problem.
void BindReport::Once(const std::string& key, const std::string& what) {
    if (keys_.insert(key).second) Plugin::Util::LogError("[UI] " + owner_ + ": " + what);
}

namespace UIBind {

Node* Resolve(Node& base, const std::string& path, BindContext& ctx, const std::string& field) {
    Node* node = path.empty() ? &base : base.Find(path);
    if (!node) ctx.report.Once(field, field + ": no node at " + (path.empty() ? "(root)" : path));
    return node;
}

Node* Target(Node& base, const std::string& path, BindKind kind, BindContext& ctx, const std::string& field) {
    Node* node = Resolve(base, path, ctx, field);
    if (!node) return nullptr;
    const char* missing = nullptr;
    switch (kind) {
        case BindKind::Text:
            if (!node->GetComponent<Text>()) missing = "Text";
            break;
        case BindKind::Sprite:
        case BindKind::Fill:
        case BindKind::Color:
            if (!node->GetComponent<Image>()) missing = "Image";
            break;
        case BindKind::Slider:
            if (!node->GetComponent<Slider>()) missing = "Slider";
            break;
        // Active, Child and List need only the node itself.
        default: break;
    }
    if (missing) {
        ctx.report.Once(field, field + ": no " + missing + " at " + (path.empty() ? "(root)" : path));
        return nullptr;
    }
    return node;
}

// Reads only the argument that belongs to kind. A null text, sprite or color, or a missing
// component, leaves the node as it was.
void Apply(Node& target, BindKind kind, const std::string* text, bool flag, float number, const Sprite* sprite,
           const Color* color) {
    switch (kind) {
        case BindKind::Text:
            if (Text* t = target.GetComponent<Text>(); t && text && t->GetText() != *text) t->SetText(*text);
            break;
        case BindKind::Active: target.SetActive(flag); break;
        case BindKind::Sprite:
            if (Image* img = target.GetComponent<Image>(); img && sprite && sprite->Valid()) img->sprite = *sprite;
            break;
        case BindKind::Fill:
            if (Image* img = target.GetComponent<Image>()) img->fillAmount = std::clamp(number, 0.0f, 1.0f);
            break;
        case BindKind::Slider:
            if (Slider* s = target.GetComponent<Slider>()) s->SetValue(number, false);
            break;
        case BindKind::Color:
            if (Image* img = target.GetComponent<Image>(); img && color) img->color = *color;
            break;
        default: break;
    }
}

// With two children and index 4, the loop builds three cells and returns the last. A container
// that already has the cell needs neither layout nor assets. A cell hidden by HideCellsFrom is
// returned still hidden.
Node* ListCell(Node& container, std::size_t index, const std::string& cellLayout, BindContext& ctx,
               const std::string& field) {
    while (static_cast<std::size_t>(container.ChildCount()) <= index) {
        Node* made = (!cellLayout.empty() && ctx.assets)
                         ? ctx.assets->Instantiate(cellLayout, container.GetScene(), &container)
                         : nullptr;
        // Without this return the loop would not end, as the child count would stay the same.
        // Cells built earlier in the call remain.
        if (!made) {
            ctx.report.Once(field, field + ": no cell " + std::to_string(index) + " under " + container.Name() +
                                       (cellLayout.empty() ? "" : " and " + cellLayout + " did not build"));
            return nullptr;
        }
    }
    return container.Child(static_cast<int>(index));
}

// With count 3 and five children, cells 3 and 4 are switched off but kept for reuse.
void HideCellsFrom(Node& container, std::size_t count) {
    for (int i = static_cast<int>(count); i < container.ChildCount(); ++i) container.Child(i)->SetActive(false);
}

}  // namespace UIBind
}  // namespace Tovalen::Engine
