#pragma once
// Assets by resource path ("Windows/Window_Game", "Prefab/...", "Effect/...",
// "Audio/...", "Theme/...", "Atlas/...", "Image/..."): a path names a file
// under the assets root, without its extension. Everything loaded is cached
// by path; a miss is logged once per load and answers empty, never throws.
//
// Root: AssetsDef::root when set, else the TOVALEN_ASSETS environment
// variable, else the repository's assets folder (compiled in).
//
// Sprites come from SVG or PNG files ("Image/Icon_Coin" -> Image/Icon_Coin.svg
// or .png) or from sprite sets ("Atlas/UI/Btn_Green": the sprite "Btn_Green"
// of the set "UI"). A set is either a folder Atlas/UI/ of picture files, one
// sprite each, or Atlas/UI.json naming regions of one sheet (one texture, so
// its sprites batch together); see docs/engine-assets.md.

#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Tovalen/Engine/Render/Renderer.h"
#include "Tovalen/Engine/Render/TextRasterizer.h"
#include "Tovalen/Engine/Scene/Material.h"
#include "Tovalen/Engine/Scene/Sprite.h"
#include "Tovalen/Plugin/Json/JObject.h"

namespace Tovalen::Engine {

class Node;
class Scene;

struct AssetsDef {
    std::string root;                          // empty: environment, then the compiled default
    Render::IRenderer* renderer = nullptr;     // for textures; null: sprites load as misses
    Render::IImageDecoder* decoder = nullptr;  // for pictures
    // What the build generates (sounds): searched after root. Empty: the
    // TOVALEN_GENERATED_ASSETS environment variable, then the compiled default.
    std::string generatedRoot = {};
};

class Assets {
public:
    explicit Assets(const AssetsDef& def = {});
    ~Assets();  // releases the textures it made
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    const std::string& Root() const { return root_; }
    // The root the default constructor picks (environment, then compiled in).
    static std::string DefaultRoot();
    const std::string& GeneratedRoot() const { return generatedRoot_; }
    static std::string DefaultGeneratedRoot();

    // The file for a resource path with the first extension that exists
    // (".json", ".svg", ...), under the root, then the generated root; none
    // for a missing file or an unsafe path (absolute, or with a ".." part).
    std::optional<std::string> Resolve(std::string_view path, std::initializer_list<std::string_view> exts) const;
    bool Exists(std::string_view path, std::string_view ext) const { return Resolve(path, {ext}).has_value(); }

    // The bytes of path + ext; null (logged) when missing. Cached.
    const std::string* ReadFile(std::string_view path, std::string_view ext);
    // A JSON document (path + ".json"); null (logged) when missing or malformed.
    Plugin::Json::JObjectPtr LoadJson(std::string_view path);

    // A layout file instantiated under parent (the root when null): its root
    // node, or null (logged) when the file is missing or not a layout. Bad
    // parts inside are logged with the file and the node path and left out.
    Node* Instantiate(std::string_view layoutPath, Scene& scene, Node* parent = nullptr);

    // A sprite by resource path ("Image/..." or "Atlas/<set>/<name>"); none
    // (logged) when it cannot be loaded.
    std::optional<Sprite> LoadSprite(std::string_view path);
    // A sprite of a set by name ("UI", "Btn_Green").
    std::optional<Sprite> FindSprite(std::string_view set, std::string_view name);
    // The names in a set (sorted); empty when the set is missing.
    std::vector<std::string> SpriteNames(std::string_view set);
    // A picture's texture (material textures); 0 (logged) on a miss.
    Render::TextureId LoadTexture(std::string_view path) {
        auto s = LoadSprite(path);
        return s ? s->texture : 0;
    }

    // Named drawing routines that layouts attach to materials ("routine").
    void RegisterMaterialRoutine(std::string name, Material::DrawRoutine routine);
    const Material::DrawRoutine* FindMaterialRoutine(std::string_view name) const;

    // Forgets every cached file, sprite and set and releases the textures.
    void Clear();
    size_t TextureCount() const { return textures_.size(); }

private:
    struct SpriteSet {
        bool sheet = false;                        // regions of one texture
        std::string folder;                        // folder sets: the resource folder
        struct Region {
            Rect px;                                    // pixels in the sheet
            float left = 0, right = 0, top = 0, bottom = 0;  // slicing borders
        };
        std::map<std::string, Region, std::less<>> regions;  // sheet sets
        std::string image;                         // sheet sets: the sheet's resource path
        std::vector<std::string> names;
    };
    const SpriteSet* LoadSet(std::string_view set);
    std::optional<Sprite> LoadPicture(std::string_view path);

    std::string root_;
    std::string generatedRoot_;
    Render::IRenderer* renderer_;
    Render::IImageDecoder* decoder_;
    std::map<std::string, std::unique_ptr<std::string>, std::less<>> files_;
    std::map<std::string, Plugin::Json::JObjectPtr, std::less<>> json_;
    std::map<std::string, std::optional<Sprite>, std::less<>> sprites_;   // LoadSprite / FindSprite
    std::map<std::string, std::optional<Sprite>, std::less<>> pictures_;  // whole picture files
    std::map<std::string, std::optional<SpriteSet>, std::less<>> sets_;
    std::map<std::string, Material::DrawRoutine, std::less<>> routines_;
    std::vector<Render::TextureId> textures_;
};

}  // namespace Tovalen::Engine
