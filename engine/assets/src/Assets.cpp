/*
 * Turns resource paths into file bytes, JSON documents, layout nodes and sprites, and keeps failed
 * loads in the same caches as good ones, so a missing file is not looked for again until Clear.
 * FindSprite takes a set's description from LoadSet and the texture from LoadPicture; LoadPicture
 * and LoadJson get their bytes from ReadFile, which finds the file through Resolve. Sprites carry
 * only a texture id, while textures_ lists what has to be released. The renderer must outlive this
 * object, because the destructor calls it.
 */
#include "Tovalen/Engine/Assets/Assets.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Tovalen/Engine/Assets/LayoutLoader.h"
#include "Tovalen/Plugin/Json/JArray.h"
#include "Tovalen/Plugin/Json/JException.h"
#include "Tovalen/Plugin/Util/Log.h"

#ifndef TOVALEN_DEFAULT_ASSETS_DIR
// A relative fallback, so it depends on the working directory; a build that defines the macro
// replaces it.
#define TOVALEN_DEFAULT_ASSETS_DIR "assets"
#endif
#ifndef TOVALEN_GENERATED_ASSETS_DIR
#define TOVALEN_GENERATED_ASSETS_DIR "generated-assets"
#endif

namespace Tovalen::Engine {
namespace fs = std::filesystem;
using Plugin::Util::LogError;

namespace {

// Checks the path part by part between slashes: "UI/../x" fails at its second part, while "a..b"
// passes because only a whole part of dots is refused. Empty parts, as in "a//b", are let through.
bool SafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    // The bound includes path.size() because a trailing slash leaves start there; substr then
    // gives an empty part and the loop ends.
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string_view part = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (part == ".." || part == ".") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::string ShortName(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

std::string Assets::DefaultRoot() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("TOVALEN_ASSETS"); env && *env) return env;
    return TOVALEN_DEFAULT_ASSETS_DIR;
}

std::string Assets::DefaultGeneratedRoot() {
    if (const char* env = std::getenv("TOVALEN_GENERATED_ASSETS"); env && *env) return env;
    return TOVALEN_GENERATED_ASSETS_DIR;
}

Assets::Assets(const AssetsDef& def)
    : root_(def.root.empty() ? DefaultRoot() : def.root),
      generatedRoot_(def.generatedRoot.empty() ? DefaultGeneratedRoot() : def.generatedRoot),
      renderer_(def.renderer),
      decoder_(def.decoder) {}

Assets::~Assets() { Clear(); }

// Sprites handed out earlier keep ids of destroyed textures, and pointers from ReadFile dangle, so
// callers must drop both first. Registered routines stay, since they are not loaded from files.
void Assets::Clear() {
    if (renderer_)
        for (Render::TextureId t : textures_) renderer_->DestroyTexture(t);
    textures_.clear();
    files_.clear();
    json_.clear();
    sprites_.clear();
    pictures_.clear();
    sets_.clear();
}

std::optional<std::string> Assets::Resolve(std::string_view path, std::initializer_list<std::string_view> exts) const {
    if (!SafePath(path)) return std::nullopt;
    // The roots are the outer loop, so a root is tried with every extension before the next one:
    // with {".svg", ".png"}, x.png under root_ wins over x.svg under generatedRoot_.
    for (const std::string* base : {&root_, &generatedRoot_})
        for (std::string_view ext : exts) {
            std::string file = *base + "/" + std::string(path) + std::string(ext);
            // With an error code the check does not throw; a path that cannot be examined counts
            // as missing.
            std::error_code ec;
            if (fs::is_regular_file(file, ec)) return file;
        }
    return std::nullopt;
}

const std::string* Assets::ReadFile(std::string_view path, std::string_view ext) {
    const std::string key = std::string(path) + std::string(ext);
    if (auto it = files_.find(key); it != files_.end()) return it->second.get();
    std::unique_ptr<std::string> bytes;
    if (auto file = Resolve(path, {ext})) {
        std::ifstream in(*file, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        // Reading through rdbuf leaves the state of `in` as the open set it, so a file that fails
        // to open is a miss while an empty file gives an empty string.
        if (in) bytes = std::make_unique<std::string>(ss.str());
    }
    if (!bytes) LogError("[Assets] missing file '" + key + "' under " + root_);
    // Taken before the move empties `bytes`. The string itself stays where it is on the heap, so
    // the pointer holds until Clear.
    const std::string* out = bytes.get();
    files_.emplace(key, std::move(bytes));
    return out;
}

Plugin::Json::JObjectPtr Assets::LoadJson(std::string_view path) {
    if (auto it = json_.find(path); it != json_.end()) return it->second;
    Plugin::Json::JObjectPtr doc;
    if (const std::string* text = ReadFile(path, ".json")) {
        try {
            doc = Plugin::Json::JObject::Parse(*text);
            if (!doc) LogError("[Assets] '" + std::string(path) + ".json' is not a JSON object");
        } catch (const Plugin::Json::JsonException& e) {
            LogError("[Assets] '" + std::string(path) + ".json': " + e.what());
        }
    }
    // Null is stored too, whether the file was missing, was not an object or failed to parse, so
    // the error is logged once.
    json_.emplace(std::string(path), doc);
    return doc;
}

// Only the parsed document is cached; each call builds new nodes from it.
Node* Assets::Instantiate(std::string_view layoutPath, Scene& scene, Node* parent) {
    auto doc = LoadJson(layoutPath);
    if (!doc) return nullptr;
    LayoutLoader loader(*this, scene);
    return loader.Build(*doc, std::string(layoutPath) + ".json", parent);
}

std::optional<Sprite> Assets::LoadPicture(std::string_view path) {
    if (auto it = pictures_.find(path); it != pictures_.end()) return it->second;
    std::optional<Sprite> sprite;
    const std::string name(path);
    auto file = Resolve(path, {".svg", ".png"});
    if (!file) {
        LogError("[Assets] missing sprite '" + name + "' (no .svg or .png under " + root_ + ")");
    } else if (!decoder_ || !renderer_) {
        LogError("[Assets] sprite '" + name + "' needs an image decoder and a renderer");
    } else {
        // Both extensions are four characters long, so the tail tells which one Resolve chose, and
        // ReadFile then finds that same file.
        const std::string ext = file->substr(file->size() - 4);
        const std::string* bytes = ReadFile(path, ext);
        auto image = bytes ? decoder_->Decode(*bytes) : std::nullopt;
        Render::TextureId tex = image ? renderer_->CreateTexture(*image) : 0;
        if (!image) LogError("[Assets] sprite '" + name + ext + "' cannot be decoded");
        else if (!tex) LogError("[Assets] sprite '" + name + "': the renderer made no texture");
        if (tex) {
            // The only place a texture is recorded for release. Regions of a sheet reuse this id
            // without adding it again, so Clear destroys it once.
            textures_.push_back(tex);
            sprite = Sprite{tex, {0, 0, 1, 1}, {static_cast<float>(image->width), static_cast<float>(image->height)},
                            ShortName(path)};
        }
    }
    pictures_.emplace(name, sprite);
    return sprite;
}

// A folder wins over a .json of the same name. The result points into sets_, whose entries do not
// move as others are added, so it stays valid until Clear.
const Assets::SpriteSet* Assets::LoadSet(std::string_view set) {
    if (auto it = sets_.find(set); it != sets_.end()) return it->second ? &*it->second : nullptr;
    std::optional<SpriteSet> out;
    const std::string base = "Atlas/" + std::string(set);
    std::error_code ec;
    // This lookup does not go through Resolve, so the path has to be checked here.
    if (SafePath(base) && fs::is_directory(root_ + "/" + base, ec)) {
        SpriteSet s;
        s.folder = base;
        for (const auto& entry : fs::directory_iterator(root_ + "/" + base, ec)) {
            const fs::path p = entry.path();
            if (p.extension() == ".svg" || p.extension() == ".png") s.names.push_back(p.stem().string());
        }
        std::sort(s.names.begin(), s.names.end());
        // Btn.svg and Btn.png both give the stem "Btn"; sorting puts them side by side and one is
        // dropped. LoadPicture later prefers the .svg.
        s.names.erase(std::unique(s.names.begin(), s.names.end()), s.names.end());
        out = std::move(s);
    } else if (Exists(base, ".json")) {
        if (auto doc = LoadJson(base)) {
            SpriteSet s;
            s.sheet = true;
            s.image = doc->At("image")->OptString("");
            auto regions = doc->At("sprites")->GetObject();
            if (s.image.empty() || !regions) {
                LogError("[Assets] '" + base + ".json': needs \"image\" (a resource path) and \"sprites\" (an object)");
            } else {
                for (const auto& e : regions->Entries()) {
                    auto r = e.node->GetArray();
                    if (!r || (r->Count() != 4 && r->Count() != 8)) {
                        LogError("[Assets] '" + base + ".json': sprites." + std::string(e.node->Name()) +
                                 " must be [x, y, w, h] or [x, y, w, h, left, right, top, bottom]");
                        continue;
                    }
                    // Indexes past the end read as 0, so a four-number region gets no slicing
                    // borders.
                    auto n = [&](int i) { return i < r->Count() ? r->At(i)->OptFloat(0) : 0.0f; };
                    s.regions[std::string(e.node->Name())] = {{n(0), n(1), n(2), n(3)}, n(4), n(5), n(6), n(7)};
                    s.names.emplace_back(e.node->Name());
                }
                // FindSprite searches the names with binary_search, which needs them sorted.
                std::sort(s.names.begin(), s.names.end());
                out = std::move(s);
            }
        }
    } else {
        LogError("[Assets] missing sprite set '" + base + "' (no folder or .json under " + root_ + ")");
    }
    auto [it, inserted] = sets_.emplace(std::string(set), std::move(out));
    return it->second ? &*it->second : nullptr;
}

// The key is the sprite's full resource path, so asking by set and name or through LoadSprite hits
// the same cache entry.
std::optional<Sprite> Assets::FindSprite(std::string_view set, std::string_view name) {
    const std::string key = "Atlas/" + std::string(set) + "/" + std::string(name);
    if (auto it = sprites_.find(key); it != sprites_.end()) return it->second;
    std::optional<Sprite> sprite;
    if (const SpriteSet* s = LoadSet(set)) {
        if (!std::binary_search(s->names.begin(), s->names.end(), name)) {
            LogError("[Assets] sprite set '" + std::string(set) + "' has no sprite '" + std::string(name) + "'");
        } else if (!s->sheet) {
            sprite = LoadPicture(key);
        } else if (auto sheet = LoadPicture(s->image)) {
            // The find cannot miss: LoadSet adds each sheet name to names and regions together.
            const auto& region = s->regions.find(name)->second;
            const Rect& px = region.px;
            const Vec2 size = sheet->size;
            if (size.x > 0 && size.y > 0) {
                // Pixels become fractions of the sheet: on a 256 x 128 sheet, [64, 32, 32, 16]
                // gives {0.25, 0.25, 0.125, 0.125}. The sprite's size stays 32 x 16 and its
                // borders stay in pixels.
                sprite = Sprite{sheet->texture, {px.x / size.x, px.y / size.y, px.w / size.x, px.h / size.y},
                                {px.w, px.h}, std::string(name)};
                sprite->borderLeft = region.left, sprite->borderRight = region.right;
                sprite->borderTop = region.top, sprite->borderBottom = region.bottom;
            }
        }
    }
    if (sprite) sprite->name = std::string(name);
    sprites_.emplace(key, sprite);
    return sprite;
}

std::vector<std::string> Assets::SpriteNames(std::string_view set) {
    const SpriteSet* s = LoadSet(set);
    return s ? s->names : std::vector<std::string>{};
}

std::optional<Sprite> Assets::LoadSprite(std::string_view path) {
    if (path.starts_with("Atlas/")) {
        const std::string_view rest = path.substr(6);
        // Splitting at the last slash lets a set name contain slashes: "Atlas/A/B/C" is sprite "C"
        // of set "A/B". "Atlas/UI/" has no name and is refused.
        const size_t slash = rest.rfind('/');
        if (slash == std::string_view::npos || slash == 0 || slash + 1 == rest.size()) {
            LogError("[Assets] '" + std::string(path) + "': a set sprite is Atlas/<set>/<name>");
            return std::nullopt;
        }
        return FindSprite(rest.substr(0, slash), rest.substr(slash + 1));
    }
    return LoadPicture(path);
}

void Assets::RegisterMaterialRoutine(std::string name, Material::DrawRoutine routine) {
    // Registering a name again replaces the routine in place, so pointers from FindMaterialRoutine
    // then see the new one.
    routines_[std::move(name)] = std::move(routine);
}

const Material::DrawRoutine* Assets::FindMaterialRoutine(std::string_view name) const {
    auto it = routines_.find(name);
    return it == routines_.end() ? nullptr : &it->second;
}

}  // namespace Tovalen::Engine
