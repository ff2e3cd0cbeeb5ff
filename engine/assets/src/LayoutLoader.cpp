/*
 * Builds a node tree from a JSON layout document; bad input is logged and skipped or replaced by a
 * default, and the build carries on. LayoutLoader::Build makes a LayoutBuild for the document, and
 * BuildNode then creates the node or builds its prefab, applies the node fields, recurses into the
 * children and finally runs a reader from kComponents for each component. Fields wraps one JSON
 * object, hands out typed values and remembers the keys asked for, so that Finish can report the
 * rest. References between nodes wait in LayoutBuild until the tree is complete. A prefab goes
 * back through LayoutLoader::Build and gets a LayoutBuild of its own.
 */
#include "Tovalen/Engine/Assets/LayoutLoader.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Engine/Scene/Button.h"
#include "Tovalen/Engine/Scene/Image.h"
#include "Tovalen/Engine/Scene/LayoutGroup.h"
#include "Tovalen/Engine/Scene/Material.h"
#include "Tovalen/Engine/Scene/OpacityGroup.h"
#include "Tovalen/Engine/Scene/ParticleEmitter.h"
#include "Tovalen/Engine/Scene/RecyclingList.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/Scene/ScrollRect.h"
#include "Tovalen/Engine/Scene/Slider.h"
#include "Tovalen/Engine/Scene/SpriteAnimator.h"
#include "Tovalen/Engine/Scene/Text.h"
#include "Tovalen/Engine/Scene/TextInput.h"
#include "Tovalen/Engine/Scene/Toggle.h"
#include "Tovalen/Plugin/Json/JArray.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Engine {

using Plugin::Json::JArray;
using Plugin::Json::JObject;
using Plugin::Json::JToken;

// One instantiation: the file, the log, and the node references that are
// resolved once the whole tree exists.
class LayoutBuild {
public:
    LayoutBuild(LayoutLoader& loader, std::string_view file) : loader_(loader), file_(file) {}

    // The count lives in the loader, not here, so problems found inside nested prefabs add to the
    // same total as those of the outer document.
    void Problem(std::string_view where, std::string_view what) {
        ++loader_.problems_;
        Plugin::Util::LogError("[Layout] " + file_ + ": " +
                               (where.empty() ? std::string("(root)") : std::string(where)) + ": " + std::string(what));
    }

    Assets& GetAssets() { return loader_.assets_; }
    Scene& GetScene() { return loader_.scene_; }
    LayoutLoader& Loader() { return loader_; }

    // The owner is kept as a handle and looked up again at resolve time, so a node that is gone by
    // then gives a logged problem and not a dangling pointer.
    struct Reference {
        NodeHandle owner;
        std::string where, field, path;
        std::function<void(Node&)> apply;
    };
    // Only queues the request. The target may stand later in the document than the component that
    // names it, so the path can't be looked up yet.
    void Refer(Node& owner, std::string where, std::string field, std::string path, std::function<void(Node&)> apply) {
        refs_.push_back({owner.Handle(), std::move(where), std::move(field), std::move(path), std::move(apply)});
    }
    // Runs once the tree of this document is complete. An owner that no longer resolves and a path
    // that finds nothing are reported alike, and the remaining references still go through. An
    // apply callback must not call Refer, since growing refs_ would invalidate this loop.
    void ResolveReferences() {
        for (Reference& r : refs_) {
            Node* owner = GetScene().Resolve(r.owner);
            Node* target = owner ? owner->Find(r.path) : nullptr;
            if (!target) {
                Problem(r.where, r.field + ": no node at '" + r.path + "'");
                continue;
            }
            r.apply(*target);
        }
        refs_.clear();
    }

private:
    LayoutLoader& loader_;
    std::string file_;
    std::vector<Reference> refs_;
};

namespace {

std::string_view TypeName(const JToken& t) {
    return Plugin::Json::ToString(t.Type());
}

// Reads the digits as one base-16 number and scales it so that two digits span 0 to 1: "FF" is 15
// * 16 + 15 = 255 and gives 1.0, "80" is 128 and gives about 0.502. One character that is not a
// hex digit rejects the whole string.
std::optional<float> HexByte(std::string_view s) {
    int v = 0;
    for (char c : s) {
        v *= 16;
        if (c >= '0' && c <= '9') v += c - '0';
        else if (c >= 'a' && c <= 'f') v += c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') v += c - 'A' + 10;
        else return std::nullopt;
    }
    return static_cast<float>(v) / 255.0f;
}

// Typed reads of one object's fields: a field of the wrong type is logged
// and the default kept; fields never read are reported as unknown.
class Fields {
public:
    // Keeps references to the build and the JSON object, so both must outlive this reader. The
    // owner string is put in front of each key in messages, as in "Image.color".
    Fields(LayoutBuild& build, const JObject& obj, std::string where, std::string owner)
        : build_(build), obj_(obj), where_(std::move(where)), owner_(std::move(owner)) {}

    const JToken* Get(std::string_view key) {
        // The key is noted before the lookup, so asking for a field is what makes it known to
        // Finish, whether or not it is there. An explicit null then counts as known too, and reads
        // as absent.
        used_.insert(std::string(key));
        const JToken* t = obj_.Find(key);
        return t && !t->IsNull() ? t : nullptr;
    }
    void Bad(std::string_view key, std::string_view expected, const JToken& got) {
        build_.Problem(where_, owner_ + std::string(key) + ": expected " + std::string(expected) + ", got " +
                                   std::string(TypeName(got)));
    }
    void Bad(std::string_view key, std::string_view message) {
        build_.Problem(where_, owner_ + std::string(key) + ": " + std::string(message));
    }

    // An absent or null field gives the default silently; a wrong type or a non-finite value gives
    // it with a logged problem. Callers can therefore clamp the result without checking for NaN
    // first.
    float Float(std::string_view key, float def) {
        const JToken* t = Get(key);
        if (!t) return def;
        if (!t->IsNumber() || !std::isfinite(t->OptFloat(0))) {
            Bad(key, "a finite number", *t);
            return def;
        }
        return t->OptFloat(def);
    }
    int Int(std::string_view key, int def) {
        const JToken* t = Get(key);
        if (!t) return def;
        if (!t->IsNumber()) {
            Bad(key, "a number", *t);
            return def;
        }
        return t->OptInt(def);
    }
    bool Bool(std::string_view key, bool def) {
        const JToken* t = Get(key);
        if (!t) return def;
        if (!t->IsBool()) {
            Bad(key, "true or false", *t);
            return def;
        }
        return t->OptBool(def);
    }
    // Absent, null and wrongly typed all come back as nullopt, and only the last is logged.
    // Callers use this form when a missing field must be told apart from an empty string.
    std::optional<std::string> String(std::string_view key) {
        const JToken* t = Get(key);
        if (!t) return std::nullopt;
        if (!t->IsString()) {
            Bad(key, "a string", *t);
            return std::nullopt;
        }
        return t->OptString("");
    }
    std::string String(std::string_view key, std::string def) { return String(key).value_or(std::move(def)); }

    // [n, n, ...] of exactly `count` finite numbers.
    std::optional<std::vector<float>> Numbers(const JToken& t, size_t minCount, size_t maxCount) {
        // Both bounds are inclusive: (2, 2) takes only pairs, (3, 4) takes a colour with or
        // without alpha. One bad element rejects the whole array. Nothing is logged here; the
        // caller reports it, since it knows the field name and the expected shape.
        const JArray* a = dynamic_cast<const JArray*>(&t);
        if (!a || a->Count() < static_cast<int>(minCount) || a->Count() > static_cast<int>(maxCount))
            return std::nullopt;
        std::vector<float> out;
        for (int i = 0; i < a->Count(); ++i) {
            auto e = a->At(i);
            if (!e->IsNumber() || !std::isfinite(e->OptFloat(0))) return std::nullopt;
            out.push_back(e->OptFloat(0));
        }
        return out;
    }
    Vec2 Vec(std::string_view key, Vec2 def, bool numberToo = false) {
        const JToken* t = Get(key);
        if (!t) return def;
        // With numberToo a single number fills both axes, so a scale of 2 means (2, 2). Other
        // values fall through to the [x, y] form.
        if (numberToo && t->IsNumber() && std::isfinite(t->OptFloat(0))) return {t->OptFloat(1), t->OptFloat(1)};
        auto n = Numbers(*t, 2, 2);
        if (!n) {
            Bad(key, numberToo ? "a number or [x, y]" : "[x, y]", *t);
            return def;
        }
        return {(*n)[0], (*n)[1]};
    }
    // Returns nullopt without logging, so that both Col and the colour arrays of a material can
    // word their own message.
    std::optional<Color> ColorOf(const JToken& t) {
        if (t.IsString()) {
            const std::string s = t.OptString("");
            // The length includes the '#': 7 for "#RRGGBB", 9 for "#RRGGBBAA".
            if (s.size() != 7 && s.size() != 9) return std::nullopt;
            if (s[0] != '#') return std::nullopt;
            Color c;
            for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
                // Pair i starts at character 1 + 2i, so "#FF800040" gives r 1.0, g about 0.502, b
                // 0 and a about 0.251. With 7 characters the loop ends after blue and alpha keeps
                // the value a new Color has.
                auto v = HexByte(std::string_view(s).substr(1 + i * 2, 2));
                if (!v) return std::nullopt;
                (i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a) = *v;
            }
            return c;
        }
        auto n = Numbers(t, 3, 4);
        if (!n) return std::nullopt;
        // Array components are taken as they stand, with no division by 255, and a missing fourth
        // one means an alpha of 1.
        return Color{(*n)[0], (*n)[1], (*n)[2], n->size() == 4 ? (*n)[3] : 1.0f};
    }
    Color Col(std::string_view key, Color def) {
        const JToken* t = Get(key);
        if (!t) return def;
        auto c = ColorOf(*t);
        if (!c) {
            Bad(key, "\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)]", *t);
            return def;
        }
        return *c;
    }
    template <class E, size_t N>
    E Enum(std::string_view key, const std::pair<std::string_view, E> (&table)[N], E def) {
        // The match is exact, case included. "left" in an hAlign field keeps the default and logs
        // "'left' is not one of Left, Center, Right".
        auto s = String(key);
        if (!s) return def;
        for (const auto& [name, value] : table)
            if (name == *s) return value;
        std::string names;
        for (const auto& [name, value] : table) names += (names.empty() ? "" : ", ") + std::string(name);
        Bad(key, "'" + *s + "' is not one of " + names);
        return def;
    }
    // A reference to another node, by path from this component's node.
    void Reference(Node& owner, std::string_view key, std::function<void(Node&)> apply) {
        // Without a path nothing is queued and the component's field stays as it was. The callback
        // runs later, from ResolveReferences, when the locals of the reader that made it are gone.
        if (auto path = String(key)) build_.Refer(owner, where_, owner_ + std::string(key), *path, std::move(apply));
    }
    // nullopt covers both a missing field and a sprite that fails to load; only the failure is
    // logged. Callers leave their current sprite alone in either case.
    std::optional<Sprite> SpriteAt(std::string_view key) {
        auto path = String(key);
        if (!path) return std::nullopt;
        auto sprite = build_.GetAssets().LoadSprite(*path);
        if (!sprite) Bad(key, "sprite '" + *path + "' not found");
        return sprite;
    }
    // Must come after the last read, because any key not yet asked for is reported as unknown.
    // This is how a misspelt field name shows up in the log.
    void Finish() {
        for (const auto& e : obj_.Entries())
            if (!used_.count(std::string(e.node->Name())))
                build_.Problem(where_, owner_ + std::string(e.node->Name()) + ": unknown field");
    }
    LayoutBuild& Build() { return build_; }
    const std::string& Where() const { return where_; }

private:
    LayoutBuild& build_;
    const JObject& obj_;
    std::string where_;
    std::string owner_;  // "Image." or "" for node fields
    std::set<std::string> used_;
};

// The strings in these tables are the spellings a layout document has to use. An enum value
// without a row here can't be chosen from a layout.
constexpr std::pair<std::string_view, HAlign> kHAlign[] = {
    {"Left", HAlign::Left}, {"Center", HAlign::Center}, {"Right", HAlign::Right}};
constexpr std::pair<std::string_view, VAlign> kVAlign[] = {
    {"Top", VAlign::Top}, {"Middle", VAlign::Middle}, {"Bottom", VAlign::Bottom}};
constexpr std::pair<std::string_view, Render::BlendMode> kBlend[] = {
    {"Blend", Render::BlendMode::Blend}, {"Additive", Render::BlendMode::Additive}};
constexpr std::pair<std::string_view, FillMethod> kFill[] = {
    {"None", FillMethod::None}, {"Vertical", FillMethod::Vertical}, {"Horizontal", FillMethod::Horizontal}};
constexpr std::pair<std::string_view, ImageType> kImageType[] = {
    {"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}};
constexpr std::pair<std::string_view, Render::FontFamily> kFont[] = {
    {"Body", Render::FontFamily::Body}, {"Title", Render::FontFamily::Title}};

// Like the other readers, passes the new component's own values as defaults, so an absent field
// changes nothing.
void ReadImage(Node& node, Fields& f) {
    Image& c = node.AddComponent<Image>();
    if (auto s = f.SpriteAt("sprite")) c.sprite = *s;
    // Read after the sprite, because assigning the sprite replaces the whole struct, borders
    // included. The order is left, right, top, bottom, so [10, 12, 4, 6] puts 10 on the left and
    // 12 on the right.
    if (const JToken* t = f.Get("border")) {
        if (auto n = f.Numbers(*t, 4, 4)) {
            c.sprite.borderLeft = (*n)[0], c.sprite.borderRight = (*n)[1];
            c.sprite.borderTop = (*n)[2], c.sprite.borderBottom = (*n)[3];
        } else {
            f.Bad("border", "[left, right, top, bottom]", *t);
        }
    }
    c.type = f.Enum("imageType", kImageType, c.type);
    c.preserveAspect = f.Bool("preserveAspect", c.preserveAspect);
    c.color = f.Col("color", c.color);
    c.fillMethod = f.Enum("fillMethod", kFill, c.fillMethod);
    c.fillAmount = std::clamp(f.Float("fillAmount", c.fillAmount), 0.0f, 1.0f);
    c.raycastTarget = f.Bool("raycastTarget", c.raycastTarget);
    c.cornerRadius = f.Float("cornerRadius", c.cornerRadius);
    c.blend = f.Enum("blend", kBlend, c.blend);
    // Comes after the sprite and its borders are set. Components are read after the node fields,
    // so this also runs after "sizeDelta" has been applied.
    if (f.Bool("nativeSize", false)) c.SetNativeSize();
}

constexpr float kDefaultFitFloor = 0.7f;

void ReadText(Node& node, Fields& f) {
    Text& c = node.AddComponent<Text>();
    c.SetText(f.String("text", ""));
    c.SetFamily(f.Enum("font", kFont, c.Family()));
    c.SetFontSize(std::max(1.0f, f.Float("fontSize", c.FontSize())));
    c.SetBold(f.Bool("bold", c.Bold()));
    c.SetWrap(f.Bool("wrap", c.Wrap()));
    c.color = f.Col("color", c.color);
    c.hAlign = f.Enum("hAlign", kHAlign, c.hAlign);
    c.vAlign = f.Enum("vAlign", kVAlign, c.vAlign);
    c.raycastTarget = f.Bool("raycastTarget", c.raycastTarget);
    // Layout labels shrink to fit by default, to 70 % of their size: a
    // translation longer than the English still fits its box. 0 fixes the size.
    c.minFontSize = std::max(0.0f, f.Float("minFontSize", std::round(c.FontSize() * kDefaultFitFloor)));
}

void ReadButton(Node& node, Fields& f) {
    Button& c = node.AddComponent<Button>();
    c.interactable = f.Bool("interactable", c.interactable);
}

// Takes no fields, so anything but "type" in its object is reported as unknown by the Finish call
// in BuildNode. ReadClipMask works the same way.
void ReadPointerHandler(Node& node, Fields&) { node.AddComponent<PointerHandler>(); }

void ReadSlider(Node& node, Fields& f) {
    Slider& c = node.AddComponent<Slider>();
    c.minValue = f.Float("min", c.minValue);
    c.maxValue = f.Float("max", c.maxValue);
    c.wholeNumbers = f.Bool("wholeNumbers", c.wholeNumbers);
    c.interactable = f.Bool("interactable", c.interactable);
    // Without a "value" field the slider starts at the minimum just read, so "min" must be read
    // before this.
    c.SetValue(f.Float("value", c.minValue), false);
    const NodeHandle self = node.Handle();
    Scene& scene = node.GetScene();
    // The callback runs after the whole tree is built, so it captures the node's handle and finds
    // the component again by type, doing nothing if either is missing. The toggle and the scroll
    // rect do the same.
    f.Reference(node, "fill", [&scene, self](Node& n) {
        if (Slider* s = scene.Resolve(self) ? scene.Resolve(self)->GetComponent<Slider>() : nullptr)
            s->fillNode = n.Handle();
    });
    f.Reference(node, "handle", [&scene, self](Node& n) {
        if (Slider* s = scene.Resolve(self) ? scene.Resolve(self)->GetComponent<Slider>() : nullptr)
            s->handleNode = n.Handle();
    });
}

void ReadToggle(Node& node, Fields& f) {
    Toggle& c = node.AddComponent<Toggle>();
    c.interactable = f.Bool("interactable", c.interactable);
    c.group = f.String("group", "");
    c.SetIsOn(f.Bool("isOn", false), false);
    const NodeHandle self = node.Handle();
    Scene& scene = node.GetScene();
    f.Reference(node, "checkmark", [&scene, self](Node& n) {
        if (Toggle* t = scene.Resolve(self) ? scene.Resolve(self)->GetComponent<Toggle>() : nullptr) {
            t->checkmark = n.Handle();
            // The checkmark node becomes known only here, after SetIsOn has already run, so the
            // toggle is laid out again with it.
            t->Layout();
        }
    });
}

void ReadTextInput(Node& node, Fields& f) {
    TextInput& c = node.AddComponent<TextInput>();
    c.interactable = f.Bool("interactable", c.interactable);
    // A negative limit becomes 0, the same value as when the field is absent.
    c.characterLimit = std::max(0, f.Int("characterLimit", 0));
    c.placeholder = f.String("placeholder", "");
    c.SetText(f.String("text", ""));
    c.Layout();
}

// Holds the fields that horizontal and vertical groups share; the two readers differ only in the
// component type they add. Padding is in the order left, right, top, bottom.
void ReadLayoutGroup(LayoutGroup& c, Fields& f) {
    if (const JToken* t = f.Get("padding")) {
        if (auto n = f.Numbers(*t, 4, 4)) c.padding = {(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
        else f.Bad("padding", "[left, right, top, bottom]", *t);
    }
    c.spacing = f.Float("spacing", c.spacing);
    c.childHAlign = f.Enum("childHAlign", kHAlign, c.childHAlign);
    c.childVAlign = f.Enum("childVAlign", kVAlign, c.childVAlign);
    c.controlChildWidth = f.Bool("controlChildWidth", c.controlChildWidth);
    c.controlChildHeight = f.Bool("controlChildHeight", c.controlChildHeight);
}
void ReadHorizontal(Node& node, Fields& f) { ReadLayoutGroup(node.AddComponent<HorizontalLayoutGroup>(), f); }
void ReadVertical(Node& node, Fields& f) { ReadLayoutGroup(node.AddComponent<VerticalLayoutGroup>(), f); }

void ReadOpacityGroup(Node& node, Fields& f) {
    OpacityGroup& c = node.AddComponent<OpacityGroup>();
    c.alpha = std::clamp(f.Float("alpha", c.alpha), 0.0f, 1.0f);
    c.blocksRaycasts = f.Bool("blocksRaycasts", c.blocksRaycasts);
    c.interactable = f.Bool("interactable", c.interactable);
}

void ReadClipMask(Node& node, Fields&) { node.AddComponent<ClipMask>(); }

void ReadScrollRect(Node& node, Fields& f) {
    ScrollRect& c = node.AddComponent<ScrollRect>();
    c.horizontal = f.Bool("horizontal", c.horizontal);
    c.vertical = f.Bool("vertical", c.vertical);
    const NodeHandle self = node.Handle();
    Scene& scene = node.GetScene();
    f.Reference(node, "content", [&scene, self](Node& n) {
        if (ScrollRect* s = scene.Resolve(self) ? scene.Resolve(self)->GetComponent<ScrollRect>() : nullptr)
            s->content = n.Handle();
    });
}

void ReadRecyclingList(Node& node, Fields& f) {
    RecyclingList& c = node.AddComponent<RecyclingList>();
    // Rows are kept at least 1 high, so a zero or negative height from the document never reaches
    // the list.
    c.itemHeight = std::max(1.0f, f.Float("itemHeight", c.itemHeight));
    c.spacing = f.Float("spacing", c.spacing);
    if (auto cell = f.String("cell")) {
        Assets* assets = &f.Build().GetAssets();
        const std::string path = *cell;
        // The assets must outlive the list: cells are made on demand.
        c.createCell = [assets, path](Node& content) -> Node& {
            Scene& scene = content.GetScene();
            // The factory has to return a node by reference, so a cell layout that can't be
            // instantiated is replaced by a bare node named "Cell" under the same parent.
            if (Node* n = assets->Instantiate(path, scene, &content)) return *n;
            return scene.CreateNode("Cell", &content);
        };
    }
    // Comes last, so that the row height, the spacing and the cell factory are in place before the
    // list is given any items.
    c.SetItemCount(std::max(0, f.Int("itemCount", 0)));
}

void ReadParticleEmitter(Node& node, Fields& f) {
    // The seed goes in through the constructor. Negative seeds are raised to 0 first, since
    // casting them to an unsigned type would wrap to huge values.
    ParticleEmitter& c = node.AddComponent<ParticleEmitter>(static_cast<uint64_t>(std::max(0, f.Int("seed", 1))));
    c.emitting = f.Bool("emitting", c.emitting);
    c.worldSpace = f.Bool("worldSpace", c.worldSpace);
    c.rate = std::max(0.0f, f.Float("rate", c.rate));
    c.lifetime = std::max(0.0f, f.Float("lifetime", c.lifetime));
    // Two fields travel in one Vec2: "speed" is [min, max] and "size" below is [start, end]. A
    // document gives both numbers or neither; an absent or malformed pair keeps both defaults.
    const Vec2 speed = f.Vec("speed", {c.speedMin, c.speedMax});
    c.speedMin = speed.x, c.speedMax = speed.y;
    c.angle = f.Float("angle", c.angle);
    c.spread = f.Float("spread", c.spread);
    c.gravity = f.Vec("gravity", c.gravity);
    const Vec2 size = f.Vec("size", {c.startSize, c.endSize});
    c.startSize = size.x, c.endSize = size.y;
    c.startColor = f.Col("startColor", c.startColor);
    c.endColor = f.Col("endColor", c.endColor);
    c.maxParticles = std::clamp(f.Int("maxParticles", c.maxParticles), 0, 10000);
    c.blend = f.Enum("blend", kBlend, c.blend);
    if (auto s = f.SpriteAt("sprite")) c.sprite = *s;
    // Follows the other settings, so the burst is requested with the sprite, colours and particle
    // cap already set. A burst of 0 makes no call.
    if (const int burst = std::clamp(f.Int("burst", 0), 0, 10000)) c.Burst(burst);
}

// Walks clips, then tracks, then frames. Each clip and each track gets its own Fields with a
// longer prefix, so unknown keys are caught at every level and messages name the clip. A bad entry
// is logged and left out while its siblings are kept.
void ReadSpriteAnimator(Node& node, Fields& f) {
    SpriteAnimator& c = node.AddComponent<SpriteAnimator>();
    if (const JToken* clips = f.Get("clips")) {
        const JObject* obj = dynamic_cast<const JObject*>(clips);
        if (!obj) {
            f.Bad("clips", "an object of clips", *clips);
        } else {
            for (const auto& e : obj->Entries()) {
                const std::string name(e.node->Name());
                const JObject* clipObj = dynamic_cast<const JObject*>(e.node.get());
                if (!clipObj) {
                    f.Bad("clips." + name, "an object", *e.node);
                    continue;
                }
                Fields cf(f.Build(), *clipObj, f.Where(), "SpriteAnimator.clips." + name + ".");
                SpriteClip clip;
                clip.fps = cf.Float("fps", clip.fps);
                clip.loop = cf.Bool("loop", clip.loop);
                const JToken* tracks = cf.Get("tracks");
                const JArray* arr = tracks ? dynamic_cast<const JArray*>(tracks) : nullptr;
                if (tracks && !arr) cf.Bad("tracks", "an array", *tracks);
                for (int i = 0; arr && i < arr->Count(); ++i) {
                    auto t = arr->At(i);
                    const JObject* to = dynamic_cast<const JObject*>(t.get());
                    if (!to) {
                        cf.Bad("tracks", "objects in the array", *t);
                        continue;
                    }
                    Fields tf(f.Build(), *to, f.Where(), "SpriteAnimator.clips." + name + ".tracks.");
                    SpriteTrack track;
                    track.part = tf.String("part", "");
                    const JToken* frames = tf.Get("frames");
                    const JArray* fa = frames ? dynamic_cast<const JArray*>(frames) : nullptr;
                    if (frames && !fa) tf.Bad("frames", "an array of sprite paths", *frames);
                    for (int k = 0; fa && k < fa->Count(); ++k) {
                        // A frame that doesn't load is dropped and the later ones move up: if the
                        // second of three fails, the track has two frames. The message gives the
                        // zero-based position in the document, not in the shortened track.
                        auto fr = fa->At(k);
                        std::optional<Sprite> s;
                        if (fr->IsString()) s = f.Build().GetAssets().LoadSprite(fr->OptString(""));
                        if (s) track.frames.push_back(*s);
                        else tf.Bad("frames", "frame " + std::to_string(k) + " is not a sprite that loads");
                    }
                    tf.Finish();
                    clip.tracks.push_back(std::move(track));
                }
                cf.Finish();
                c.AddClip(name, std::move(clip));
            }
        }
    }
    // Must follow the clips, since only a clip added above can be found by name.
    if (auto play = f.String("play")) {
        if (c.HasClip(*play)) c.Play(*play);
        else f.Bad("play", "no clip '" + *play + "'");
    }
}

void ReadMaterial(Node& node, Fields& f) {
    Material& c = node.AddComponent<Material>();
    if (auto routine = f.String("routine")) {
        if (const auto* r = f.Build().GetAssets().FindMaterialRoutine(*routine)) c.drawRoutine = *r;
        else f.Bad("routine", "no drawing routine '" + *routine + "' is registered");
    }
    // Calls one(name, value) for every entry of an object field. An absent field does nothing and
    // a non-object is logged once. The callbacks check each value themselves, so one bad parameter
    // doesn't stop the others.
    auto each = [&](std::string_view key, auto&& one) {
        const JToken* t = f.Get(key);
        if (!t) return;
        const JObject* o = dynamic_cast<const JObject*>(t);
        if (!o) {
            f.Bad(key, "an object of named parameters", *t);
            return;
        }
        for (const auto& e : o->Entries()) one(std::string(e.node->Name()), *e.node);
    };
    each("floats", [&](const std::string& name, const JToken& v) {
        if (v.IsNumber()) c.SetFloat(name, v.OptFloat(0));
        else f.Bad("floats." + name, "a number", v);
    });
    each("floatArrays", [&](const std::string& name, const JToken& v) {
        // Takes from 0 to 1024 finite numbers, so an empty array is accepted.
        if (auto n = f.Numbers(v, 0, 1024)) c.SetFloatArray(name, *n);
        else f.Bad("floatArrays." + name, "an array of numbers", v);
    });
    each("colorArrays", [&](const std::string& name, const JToken& v) {
        const JArray* a = dynamic_cast<const JArray*>(&v);
        std::vector<Color> out;
        for (int i = 0; a && i < a->Count(); ++i) {
            auto col = f.ColorOf(*a->At(i));
            if (!col) {
                // Setting a to null ends the loop and marks the array as bad, so one bad colour
                // drops the whole parameter instead of shortening it and shifting the later
                // indices. The vector arrays below use the same signal.
                a = nullptr;
                break;
            }
            out.push_back(*col);
        }
        if (a) c.SetColorArray(name, std::move(out));
        else f.Bad("colorArrays." + name, "an array of colours", v);
    });
    each("vectorArrays", [&](const std::string& name, const JToken& v) {
        const JArray* a = dynamic_cast<const JArray*>(&v);
        std::vector<Vec4> out;
        for (int i = 0; a && i < a->Count(); ++i) {
            auto n = f.Numbers(*a->At(i), 1, 4);
            if (!n) {
                a = nullptr;
                break;
            }
            // Short vectors are filled up with zeros: [0.5, 2] becomes (0.5, 2, 0, 0).
            n->resize(4, 0);
            out.push_back({(*n)[0], (*n)[1], (*n)[2], (*n)[3]});
        }
        if (a) c.SetVectorArray(name, std::move(out));
        else f.Bad("vectorArrays." + name, "an array of [x, y, z, w]", v);
    });
    each("textures", [&](const std::string& name, const JToken& v) {
        const std::string path = v.IsString() ? v.OptString("") : std::string();
        // Id 0 stands for failure, so a non-string, an empty path and a picture that doesn't load
        // all end in the same message.
        const Render::TextureId t = path.empty() ? 0 : f.Build().GetAssets().LoadTexture(path);
        if (t) c.SetTexture(name, t);
        else f.Bad("textures." + name, "a picture that loads");
    });
}

using Reader = void (*)(Node&, Fields&);
// Maps a component's "type" to its reader. A new component needs a reader and a row here; until
// then it is logged as unknown and skipped.
constexpr std::pair<std::string_view, Reader> kComponents[] = {
    {"Image", ReadImage},
    {"Text", ReadText},
    {"Button", ReadButton},
    {"PointerHandler", ReadPointerHandler},
    {"Slider", ReadSlider},
    {"Toggle", ReadToggle},
    {"TextInput", ReadTextInput},
    {"HorizontalLayoutGroup", ReadHorizontal},
    {"VerticalLayoutGroup", ReadVertical},
    {"OpacityGroup", ReadOpacityGroup},
    {"ClipMask", ReadClipMask},
    {"ScrollRect", ReadScrollRect},
    {"RecyclingList", ReadRecyclingList},
    {"ParticleEmitter", ReadParticleEmitter},
    {"SpriteAnimator", ReadSpriteAnimator},
    {"Material", ReadMaterial},
};

Node* BuildNode(LayoutBuild& b, const JObject& obj, Node* parent, const std::string& where, int depth);

// Node fields over what the node has (a prefab's values stay unless given).
void ApplyNodeFields(Node& node, Fields& f) {
    if (auto name = f.String("name")) node.SetName(*name);
    node.SetActive(f.Bool("active", node.ActiveSelf()));
    node.SetAnchorMin(f.Vec("anchorMin", node.AnchorMin()));
    node.SetAnchorMax(f.Vec("anchorMax", node.AnchorMax()));
    node.SetPivot(f.Vec("pivot", node.Pivot()));
    node.SetAnchoredPosition(f.Vec("position", node.AnchoredPosition()));
    node.SetSizeDelta(f.Vec("sizeDelta", node.SizeDelta()));
    node.SetLocalScale(f.Vec("scale", node.LocalScale(), true));
    node.SetRotation(f.Float("rotation", node.Rotation()));
}

// Always returns a node, even when the prefab fails. The depth counts nested prefabs, not levels
// of the tree, which is why children are built with the same depth.
Node* BuildNode(LayoutBuild& b, const JObject& obj, Node* parent, const std::string& parentWhere, int depth) {
    const std::string name = [&] {
        // The name is read straight from the object because Fields needs the finished path first.
        // A missing or non-string name gives "Node" here; ApplyNodeFields reads it again through
        // Fields, which logs a wrong type and marks the key as known.
        const JToken* n = obj.Find("name");
        return n && n->IsString() ? n->OptString("") : std::string("Node");
    }();
    const std::string where = parentWhere.empty() ? name : parentWhere + "/" + name;
    Fields f(b, obj, where, "");
    Node* node = nullptr;
    if (auto prefab = f.String("prefab")) {
        // Stops a prefab that includes itself, directly or through others, from recursing without
        // end. At the limit the problem is logged and a plain node is created below.
        if (depth >= LayoutLoader::kMaxPrefabDepth) {
            f.Bad("prefab", "'" + *prefab + "' nests too deep (a cycle?)");
        } else if (auto doc = b.GetAssets().LoadJson(*prefab)) {
            // The nested build resolves its own references before it returns, so a path inside the
            // prefab can't reach the children this document adds afterwards. Messages from inside
            // carry the prefab's file name, and their node paths start again at the prefab's root.
            node = b.Loader().Build(*doc, *prefab + ".json", parent, depth + 1);
        } else {
            f.Bad("prefab", "'" + *prefab + "' does not load");
        }
    }
    // Covers both a node without a prefab and one whose prefab failed, so the children and
    // components below still have a node to attach to.
    if (!node) node = &b.GetScene().CreateNode(name, parent);
    ApplyNodeFields(*node, f);

    // Children first: components such as an animator look parts up by path.
    if (const JToken* kids = f.Get("children")) {
        const JArray* arr = dynamic_cast<const JArray*>(kids);
        if (!arr) f.Bad("children", "an array", *kids);
        for (int i = 0; arr && i < arr->Count(); ++i) {
            auto c = arr->At(i);
            if (const JObject* co = dynamic_cast<const JObject*>(c.get())) BuildNode(b, *co, node, where, depth);
            else f.Bad("children", "objects in the array", *c);
        }
    }
    if (const JToken* comps = f.Get("components")) {
        const JArray* arr = dynamic_cast<const JArray*>(comps);
        if (!arr) f.Bad("components", "an array", *comps);
        for (int i = 0; arr && i < arr->Count(); ++i) {
            auto c = arr->At(i);
            const JObject* co = dynamic_cast<const JObject*>(c.get());
            if (!co) {
                f.Bad("components", "objects in the array", *c);
                continue;
            }
            const JToken* type = co->Find("type");
            const std::string typeName = type && type->IsString() ? type->OptString("") : std::string();
            Reader reader = nullptr;
            // The names are compared exactly, and a missing or non-string "type" arrives as an
            // empty string, which matches no row.
            for (const auto& [n, r] : kComponents)
                if (n == typeName) reader = r;
            if (!reader) {
                b.Problem(where, typeName.empty() ? "a component without a \"type\""
                                                  : "unknown component '" + typeName + "'");
                continue;
            }
            Fields cf(b, *co, where, typeName + ".");
            // Marks "type" as read; otherwise Finish would report it as an unknown field of every
            // component.
            cf.Get("type");
            reader(*node, cf);
            cf.Finish();
        }
    }
    // Has to wait until "children" and "components" have been asked for, or both would be reported
    // as unknown.
    f.Finish();
    return node;
}

}  // namespace

// Entry point for a document and, through BuildNode, for each prefab inside it. The references are
// resolved before the LayoutBuild that holds them goes out of scope. Bad content shows up as
// logged problems and a higher count, not as a null result.
Node* LayoutLoader::Build(const JObject& doc, std::string_view file, Node* parent, int depth) {
    LayoutBuild b(*this, file);
    Node* root = BuildNode(b, doc, parent, "", depth);
    b.ResolveReferences();
    return root;
}

}  // namespace Tovalen::Engine
