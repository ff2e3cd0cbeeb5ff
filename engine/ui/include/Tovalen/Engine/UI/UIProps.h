#pragma once
// Props records bound to a view by path.
//
// A props record is a plain struct that says once, in a static
// Describe(PropsSchema<Self>&), which of its fields shows where:
//
//     struct Props_Window_Setting {
//         std::string txtVersion;
//         bool actVip = false;
//         Props_Item_Switch togMusic;
//         static void Describe(PropsSchema<Props_Window_Setting>& s) {
//             s.Field("txtVersion", "Content/Version", &Props_Window_Setting::txtVersion);
//             s.Field("actVip", "Content/Vip", &Props_Window_Setting::actVip);
//             s.Field("togMusic", "Content/Music", &Props_Window_Setting::togMusic);
//         }
//     };
//
// The field's name prefix picks the binding and must agree with its type:
//   txt  string  -> the Text at the path
//   act  bool    -> whether the node at the path is shown
//   spr  Sprite  -> the Image's sprite (a sprite without texture is skipped)
//   fill float   -> the Image's fill amount, 0..1
//   sli, slider, progress  float -> the Slider's value
//   col  Color   -> the Image's colour
//   tog, items, rewads, stage  a props record -> the node at the path, bound
//        by that record's own schema; a std::vector of records -> the
//        node's children in order, one record each (cells made from a
//        layout when there are too few, extra cells hidden)
// Paths are below the view's root ("" is the root itself). A view checks
// every binding when it loads and reports each problem once, naming the view
// and the path; a broken binding is skipped, the rest still works.
// Commit applies every field; only committed values reach the screen.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Tovalen/Engine/Scene/Math.h"
#include "Tovalen/Engine/Scene/Sprite.h"

namespace Tovalen::Engine {

class Assets;
class Node;
class Scene;

enum class BindKind : uint8_t { Text, Active, Sprite, Fill, Slider, Color, Child, List };

// The binding a field name asks for by its prefix; Child stands for the
// record-or-list prefixes. None when no prefix fits.
std::optional<BindKind> BindKindOfName(std::string_view field);
std::string_view BindKindName(BindKind kind);

// Problems of one view's bindings, each logged once as
// "[UI] <owner>: <what>".
class BindReport {
public:
    explicit BindReport(std::string owner = {}) : owner_(std::move(owner)) {}
    void SetOwner(std::string owner) { owner_ = std::move(owner); }
    void Once(const std::string& key, const std::string& what);
    const std::string& Owner() const { return owner_; }
    std::size_t Count() const { return keys_.size(); }

private:
    std::string owner_;
    std::set<std::string> keys_;
};

struct BindContext {
    BindReport& report;
    Assets* assets = nullptr;  // for list cells made from a layout
};

// The non-template steps of a binding. `field` is the full field name for
// messages ("items[2]/txtNum").
namespace UIBind {
Node* Resolve(Node& base, const std::string& path, BindContext& ctx, const std::string& field);
// Resolves and checks that the node has the component the kind writes to.
Node* Target(Node& base, const std::string& path, BindKind kind, BindContext& ctx, const std::string& field);
void Apply(Node& target, BindKind kind, const std::string* text, bool flag, float number, const Sprite* sprite,
           const Color* color);
// The index-th cell under container: an existing child, or one built from
// cellLayout; null (reported) when neither.
Node* ListCell(Node& container, std::size_t index, const std::string& cellLayout, BindContext& ctx,
               const std::string& field);
void HideCellsFrom(Node& container, std::size_t count);
}  // namespace UIBind

template <class P>
class PropsSchema;

template <class P>
concept PropsRecord = requires(PropsSchema<P>& s) { P::Describe(s); };

template <class P>
const PropsSchema<P>& SchemaOf();

// Writes every field of props into the view under root.
template <class P>
void ApplyProps(const P& props, Node& root, BindContext& ctx, const std::string& prefix = {});
// Reports every binding that cannot work: a name without a prefix, a prefix
// that disagrees with the type, a path that finds nothing, a node without
// the component.
template <class P>
void CheckProps(Node& root, BindContext& ctx, const std::string& prefix = {});

namespace UIBindDetail {
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
}  // namespace UIBindDetail

template <class P>
class PropsSchema {
public:
    using ApplyFn = std::function<void(const P&, Node& base, BindContext&, const std::string& prefix)>;
    using CheckFn = std::function<void(Node& base, BindContext&, const std::string& prefix)>;
    struct Entry {
        std::string name;
        std::string path;
        BindKind kind = BindKind::Text;
        std::string error;  // set when the name and the type disagree
        ApplyFn apply;
        CheckFn check;
    };

    // cellLayout: only for lists, the layout a missing cell is built from.
    template <class T>
    void Field(std::string name, std::string path, T P::*member, std::string cellLayout = {}) {
        Entry e;
        e.name = name;
        e.path = path;
        if constexpr (std::is_same_v<T, std::string>) {
            e.kind = BindKind::Text;
        } else if constexpr (std::is_same_v<T, bool>) {
            e.kind = BindKind::Active;
        } else if constexpr (std::is_same_v<T, float>) {
            e.kind = BindKindOfName(name) == BindKind::Slider ? BindKind::Slider : BindKind::Fill;
        } else if constexpr (std::is_same_v<T, Sprite>) {
            e.kind = BindKind::Sprite;
        } else if constexpr (std::is_same_v<T, Color>) {
            e.kind = BindKind::Color;
        } else if constexpr (UIBindDetail::IsVector<T>::value) {
            static_assert(PropsRecord<typename T::value_type>, "a list field holds props records");
            e.kind = BindKind::List;
        } else {
            static_assert(PropsRecord<T>, "a props field is a string, bool, float, Sprite, Color or props record");
            e.kind = BindKind::Child;
        }
        const std::optional<BindKind> asked = BindKindOfName(name);
        const BindKind typed = e.kind == BindKind::List ? BindKind::Child : e.kind;
        if (!asked) {
            e.error = name + ": the name has no binding prefix";
        } else if (*asked != typed) {
            e.error = name + ": the prefix asks for " + std::string(BindKindName(*asked)) + ", the type is " +
                      std::string(BindKindName(e.kind));
        }
        const BindKind kind = e.kind;
        e.apply = [name, path, kind, member, cellLayout](const P& props, Node& base, BindContext& ctx,
                                                         const std::string& prefix) {
            static_cast<void>(kind);  // not every kind of field reads it
            const std::string field = prefix + name;
            const T& value = props.*member;
            if constexpr (UIBindDetail::IsVector<T>::value) {
                Node* container = UIBind::Resolve(base, path, ctx, field);
                if (!container) return;
                for (std::size_t i = 0; i < value.size(); ++i) {
                    const std::string cellField = field + "[" + std::to_string(i) + "]";
                    Node* cell = UIBind::ListCell(*container, i, cellLayout, ctx, cellField);
                    if (!cell) break;
                    UIBind::Apply(*cell, BindKind::Active, nullptr, true, 0, nullptr, nullptr);
                    ApplyProps(value[i], *cell, ctx, cellField + "/");
                }
                UIBind::HideCellsFrom(*container, value.size());
            } else if constexpr (PropsRecord<T>) {
                if (Node* child = UIBind::Resolve(base, path, ctx, field)) ApplyProps(value, *child, ctx, field + "/");
            } else {
                Node* target = UIBind::Target(base, path, kind, ctx, field);
                if (!target) return;
                if constexpr (std::is_same_v<T, std::string>) UIBind::Apply(*target, kind, &value, false, 0, nullptr, nullptr);
                if constexpr (std::is_same_v<T, bool>) UIBind::Apply(*target, kind, nullptr, value, 0, nullptr, nullptr);
                if constexpr (std::is_same_v<T, float>) UIBind::Apply(*target, kind, nullptr, false, value, nullptr, nullptr);
                if constexpr (std::is_same_v<T, Sprite>) UIBind::Apply(*target, kind, nullptr, false, 0, &value, nullptr);
                if constexpr (std::is_same_v<T, Color>) UIBind::Apply(*target, kind, nullptr, false, 0, nullptr, &value);
            }
        };
        e.check = [name, path, kind](Node& base, BindContext& ctx, const std::string& prefix) {
            static_cast<void>(kind);
            const std::string field = prefix + name;
            if constexpr (UIBindDetail::IsVector<T>::value) {
                UIBind::Resolve(base, path, ctx, field);
            } else if constexpr (PropsRecord<T>) {
                if (Node* child = UIBind::Resolve(base, path, ctx, field)) CheckProps<T>(*child, ctx, field + "/");
            } else {
                UIBind::Target(base, path, kind, ctx, field);
            }
        };
        entries_.push_back(std::move(e));
    }

    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

template <class P>
const PropsSchema<P>& SchemaOf() {
    static const PropsSchema<P> schema = [] {
        PropsSchema<P> s;
        P::Describe(s);
        return s;
    }();
    return schema;
}

template <class P>
void ApplyProps(const P& props, Node& root, BindContext& ctx, const std::string& prefix) {
    for (const auto& e : SchemaOf<P>().Entries()) {
        if (e.error.empty()) e.apply(props, root, ctx, prefix);
    }
}

template <class P>
void CheckProps(Node& root, BindContext& ctx, const std::string& prefix) {
    for (const auto& e : SchemaOf<P>().Entries()) {
        if (!e.error.empty()) {
            ctx.report.Once(prefix + e.name + "#type", prefix + e.error);
            continue;
        }
        e.check(root, ctx, prefix);
    }
}

// A records-free props type for views that bind nothing.
struct NoProps {
    static void Describe(PropsSchema<NoProps>&) {}
};

}  // namespace Tovalen::Engine
