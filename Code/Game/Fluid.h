#pragma once
// The liquid inside one tube view: a list of drawn layers (bottom first) and
// the per-frame animation that makes them rise, drain from the top while the
// tube tilts, or drain from the bottom (the Faucet). The renderer knows no
// puzzle rules; the tube view rebuilds its layers from the model whenever
// the two must agree.
//
// Drawing goes through a Material on the same node: this class only writes
// the named parameters, and DrawFluidMaterial (FluidDraw.h) draws from them
// alone, as a shader would.
//
// Heights are fractions of the liquid image's height. The liquid changes by
// a fixed step per frame (no time interpolation), so a pour lasts a fixed
// number of frames.

#include <functional>
#include <string>
#include <vector>

#include "Tovalen/Engine/Scene/Component.h"

namespace Tovalen::Engine {
class Assets;
class Material;
}  // namespace Tovalen::Engine

namespace Tovalen::Game {

struct FluidInfo {
    int colorId = 0;
    Engine::Color color;
    float height = 0;  // a full layer is heightFactor / splitCount
};

enum class PourAction { None = 0, In = 1, Out = 2, OutBottom = 3 };

// What the renderer needs from the game around it; all optional.
struct FluidEnv {
    Engine::Assets* assets = nullptr;
    std::function<int()> rainbowColorId;  // the game module's Rainbow (0: none)
    std::function<int()> waveNumber;      // the ball theme's Wave (textures "Theme/Wave/Wave_{0}")
    std::function<double()> gameTime;     // seconds, for the wobble's start time
    std::function<bool()> colorSymbols;   // the colour-blind symbols setting
};

class Fluid final : public Engine::Component {
public:
    static constexpr int MAX_ARR_LEN = 8;

    // Uses (or adds) the node's Material; imageSize is the liquid sprite's
    // natural size (its aspect feeds the tilt maths).
    Fluid(Engine::Node& node, FluidEnv env, Engine::Vec2 imageSize = {0, 0}, float tubeRatioScale = 1);

    PourAction action = PourAction::None;
    std::vector<FluidInfo> infos;
    int stopPourFluidIdx = -1;
    int currentFluidCount = -1;
    float ratio = 1;
    float tubeRatioScale = 1;
    float addHeight = 0;
    int pourNum = 0;
    int splitCount = 4;
    float heightFactor = 0.86f;
    float fluidStep = 0.01f;
    bool use3D = false;
    float wobbleStrength = 0;
    std::function<void()> onOutStart, onOutFinish, onInFinish;

    void InitInfos(std::vector<FluidInfo> layers, int split, float factor, float step);
    void InitColors(const std::vector<FluidInfo>& layers);
    void AddInfo(FluidInfo layer);
    void OnStartPour(int count);
    void OnStartPourBottom(int count);

    float GetPourStartAngle() const;
    float GetPourEndAngle();
    int GetTopSameColorNum() const;
    int GetBottomSameColorNum() const;
    float GetCriticalAngleWithHeight(float h) const;
    bool CheckFluidIsToTop(float h) const;
    float TotalHeight() const;

    void PlaySurfaceWobble(float strength);

    float TubeSkewAngle() const { return tubeSkewAngle_; }
    void SetTubeSkewAngle(float degrees);

    // The added tube's water mask: the liquid is cut above this fraction.
    void SetMaskFill(float fill);

    void Update(float dt) override;

    Engine::Material* GetMaterial() const { return material_; }

private:
    void InitSizeColor();
    void UpdateAngleHeight();
    void AddStep();
    void PourStep();
    void PourBottomStep();
    // True when the pour ended with this check.
    void CheckFluidInfoHeight(bool fromBottom);
    void Fire(std::function<void()>& handler);

    FluidEnv env_;
    Engine::Material* material_ = nullptr;
    float tubeSkewAngle_ = 0;
    bool outStarted_ = false;
};

// Round half to even at the given number of decimals (the tilt to 0.01
// degree, drained heights to 0.001).
float RoundHalfEven(float value, int decimals);

}  // namespace Tovalen::Game
