#pragma once
// Named parameters for a drawing routine, as a shader would read them:
// floats, float arrays, colour arrays, vector arrays and textures. The
// routine draws the node in place of its Image: it gets the material, the
// node's draw context (rectangle, transform to the canvas, group alpha) and
// the draw list, and adds its own geometry.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Tovalen/Engine/Scene/Component.h"

namespace Tovalen::Engine {

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

class Material : public Component {
public:
    using Component::Component;
    using DrawRoutine = std::function<void(const Material&, const DrawContext&, Render::DrawList&)>;

    DrawRoutine drawRoutine;

    void SetFloat(const std::string& name, float v) { floats_[name] = v; }
    void SetFloatArray(const std::string& name, std::vector<float> v) { floatArrays_[name] = std::move(v); }
    void SetColorArray(const std::string& name, std::vector<Color> v) { colorArrays_[name] = std::move(v); }
    void SetVectorArray(const std::string& name, std::vector<Vec4> v) { vectorArrays_[name] = std::move(v); }
    void SetVector(const std::string& name, Vec4 v) { vectors_[name] = v; }
    void SetColor(const std::string& name, Color v) { colors_[name] = v; }
    void SetTexture(const std::string& name, Render::TextureId t) { textures_[name] = t; }

    // Missing parameters give the default / an empty array.
    float GetFloat(const std::string& name, float def = 0) const;
    const std::vector<float>& GetFloatArray(const std::string& name) const;
    const std::vector<Color>& GetColorArray(const std::string& name) const;
    const std::vector<Vec4>& GetVectorArray(const std::string& name) const;
    Vec4 GetVector(const std::string& name, Vec4 def = {}) const;
    Color GetColor(const std::string& name, Color def = {}) const;
    Render::TextureId GetTexture(const std::string& name) const;  // 0 when unset
    bool HasFloat(const std::string& name) const { return floats_.count(name) != 0; }

    void Draw(DrawContext& ctx) override;

private:
    std::map<std::string, float> floats_;
    std::map<std::string, std::vector<float>> floatArrays_;
    std::map<std::string, std::vector<Color>> colorArrays_;
    std::map<std::string, std::vector<Vec4>> vectorArrays_;
    std::map<std::string, Vec4> vectors_;
    std::map<std::string, Color> colors_;
    std::map<std::string, Render::TextureId> textures_;
};

}  // namespace Tovalen::Engine
