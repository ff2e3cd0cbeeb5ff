/*
 * Looks up named material values and hands drawing to a callback. Scalar getters return the stored
 * value or a fallback, while array getters return a reference and so need something lasting to
 * refer to on a miss.
 */
#include "Tovalen/Engine/Scene/Material.h"

namespace Tovalen::Engine {
namespace {

template <class Map, class T>
T Lookup(const Map& m, const std::string& name, T def) {
    auto it = m.find(name);
    return it == m.end() ? def : it->second;
}

template <class Map>
const typename Map::mapped_type& LookupArray(const Map& m, const std::string& name) {
    // One shared empty vector per map type, so a missing name still yields a valid reference. On a
    // hit the reference points into the map and lasts no longer than that entry.
    static const typename Map::mapped_type kEmpty;
    auto it = m.find(name);
    return it == m.end() ? kEmpty : it->second;
}

}  // namespace

float Material::GetFloat(const std::string& name, float def) const { return Lookup(floats_, name, def); }
Vec4 Material::GetVector(const std::string& name, Vec4 def) const { return Lookup(vectors_, name, def); }
Color Material::GetColor(const std::string& name, Color def) const { return Lookup(colors_, name, def); }
Render::TextureId Material::GetTexture(const std::string& name) const {
    return Lookup(textures_, name, Render::TextureId{0});
}
const std::vector<float>& Material::GetFloatArray(const std::string& name) const {
    return LookupArray(floatArrays_, name);
}
const std::vector<Color>& Material::GetColorArray(const std::string& name) const {
    return LookupArray(colorArrays_, name);
}
const std::vector<Vec4>& Material::GetVectorArray(const std::string& name) const {
    return LookupArray(vectorArrays_, name);
}

void Material::Draw(DrawContext& ctx) {
    // A material with no routine draws nothing.
    if (drawRoutine) drawRoutine(*this, ctx, ctx.list);
}

}  // namespace Tovalen::Engine
