/*
 * Keeps a tube's liquid as a stack of layers, bottom first, and mirrors it into material
 * parameters. AddInfo, OnStartPour and OnStartPourBottom each choose an action, which Update then
 * advances one step per call until it ends and fires its finish handler. A pour from the top
 * lowers the liquid only while the angle given to SetTubeSkewAngle brings it to the mouth.
 * InitSizeColor uploads what depends on the layers' colours, UpdateAngleHeight their heights and
 * the tilt, so a change to infos must be followed by the matching upload.
 */
#include "Game/Fluid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Engine/Scene/Material.h"
#include "Tovalen/Engine/Scene/Node.h"

namespace Tovalen::Game {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg = kPi / 180.0f;

}  // namespace

// Ties go to the even digit: 0.125 at 2 decimals becomes 12.5, then 12, so 0.12.
float RoundHalfEven(float value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // nearbyint follows the default rounding mode: to nearest, ties to even.
    return static_cast<float>(std::nearbyint(static_cast<double>(value) * scale) / scale);
}

Fluid::Fluid(Engine::Node& node, FluidEnv env, Engine::Vec2 imageSize, float ratioScale)
    : Component(node), tubeRatioScale(ratioScale), env_(std::move(env)) {
    material_ = node.GetComponent<Engine::Material>();
    if (!material_) material_ = &node.AddComponent<Engine::Material>();
    if (imageSize.x <= 0 || imageSize.y <= 0) imageSize = node.Size();
    // Height over width, the slope unit of the angle formulas below: a 100 by 400 image with scale
    // 1 gives 4. A zero width falls back to 1.
    ratio = imageSize.x > 0 ? tubeRatioScale * (imageSize.y / imageSize.x) : 1.0f;
}

void Fluid::InitInfos(std::vector<FluidInfo> layers, int split, float factor, float step) {
    infos = std::move(layers);
    if (infos.size() > MAX_ARR_LEN) infos.resize(MAX_ARR_LEN);
    splitCount = std::max(1, split);
    heightFactor = factor;
    fluidStep = step;
    // Holds the index of the top layer, not a count, so it is -1 for an empty tube. It must be set
    // before UpdateAngleHeight, which reads it for the fade.
    currentFluidCount = static_cast<int>(infos.size()) - 1;
    InitSizeColor();
    UpdateAngleHeight();
}

// Recolours existing layers in place; heights, layer count and a running pour stay untouched.
void Fluid::InitColors(const std::vector<FluidInfo>& layers) {
    const size_t n = std::min(layers.size(), infos.size());
    for (size_t i = 0; i < n; ++i) {
        infos[i].colorId = layers[i].colorId;
        infos[i].color = layers[i].color;
    }
    InitSizeColor();
}

void Fluid::AddInfo(FluidInfo layer) {
    if (infos.size() >= MAX_ARR_LEN) return;  // the material holds no more
    // The layer enters empty and AddStep raises it, whatever height the caller passed.
    layer.height = 0;
    infos.push_back(layer);
    action = PourAction::In;
    currentFluidCount = static_cast<int>(infos.size()) - 1;
    PlaySurfaceWobble(0.45f);
    InitSizeColor();
}

void Fluid::OnStartPour(int count) {
    pourNum = count;
    action = PourAction::Out;
    outStarted_ = false;
    // The highest layer that stays: for colours 1, 2, 2 the top index is 2 and the run 2, so the
    // stop index is 0.
    stopPourFluidIdx = currentFluidCount - GetTopSameColorNum();
}

void Fluid::OnStartPourBottom(int count) {
    pourNum = count;
    action = PourAction::OutBottom;
    outStarted_ = false;
    stopPourFluidIdx = currentFluidCount - GetBottomSameColorNum();
}

float Fluid::TotalHeight() const {
    float sum = 0;
    for (const auto& info : infos) sum += info.height;
    return sum;
}

// The tilt at which liquid filling share h of the tube reaches the mouth. From half full up, the
// empty part is the triangle and the slope is 2(1-h)*ratio; below half, the liquid is, and it is
// ratio/(2h). Both give ratio at h = 0.5. With ratio 4, h = 0.75 gives slope 2, about 63 degrees,
// and h = 0.25 gives 8, about 83.
float Fluid::GetCriticalAngleWithHeight(float h) const {
    if (h <= 0) return 90.0f;
    const float k = h < 0.5f ? ratio / (2 * h) : (1 - h) * 2 * ratio;
    return std::atan(k) / kDeg;
}

bool Fluid::CheckFluidIsToTop(float h) const {
    if (h <= 0) return false;
    const float k = h < 0.5f ? ratio / (2 * h) : (1 - h) * 2 * ratio;
    float tilt = std::fmod(tubeSkewAngle_, 360.0f);
    if (tilt < 0) tilt += 360.0f;
    // The absolute value treats both tilt directions alike: -70 becomes 290, whose tangent of
    // about -2.75 still exceeds a slope of 2.
    return std::fabs(std::tan(tilt * kDeg)) > k;
}

float Fluid::GetPourStartAngle() const { return GetCriticalAngleWithHeight(TotalHeight()); }

float Fluid::GetPourEndAngle() {
    // Besides returning an angle this resets where the pour stops, using the current pourNum, so
    // pourNum must be set first. With top index 3, a run of 3 and pourNum 2, layers 0 and 1 stay.
    stopPourFluidIdx = currentFluidCount - std::min(pourNum, GetTopSameColorNum());
    float sum = 0;
    for (int i = 0; i <= stopPourFluidIdx && i < static_cast<int>(infos.size()); ++i) sum += infos[i].height;
    return GetCriticalAngleWithHeight(sum);
}

int Fluid::GetTopSameColorNum() const {
    if (infos.empty() || currentFluidCount < 0) return 0;
    const int top = std::min(currentFluidCount, static_cast<int>(infos.size()) - 1);
    int n = 0;
    for (int i = top; i >= 0 && infos[i].colorId == infos[top].colorId; --i) ++n;
    return n;
}

int Fluid::GetBottomSameColorNum() const {
    // A single layer counts as 0 here, whereas GetTopSameColorNum returns 1 for it.
    if (infos.size() <= 1) return 0;
    const int top = std::min(currentFluidCount, static_cast<int>(infos.size()) - 1);
    int n = 0;
    for (int i = 0; i <= top && infos[i].colorId == infos[0].colorId; ++i) ++n;
    return n;
}

void Fluid::PlaySurfaceWobble(float strength) {
    if (!use3D || !material_) return;
    // Overlapping wobbles keep the stronger value instead of adding up.
    wobbleStrength = std::max(wobbleStrength, strength);
    material_->SetFloat("_WobbleStrength", wobbleStrength);
    material_->SetFloat("_WobbleStartTime", env_.gameTime ? static_cast<float>(env_.gameTime()) : 0.0f);
}

void Fluid::SetTubeSkewAngle(float degrees) {
    const float rounded = RoundHalfEven(degrees, 2);
    // The tiny floor matters when both angles are 0: the relative part is then 0, and 0 < 0 would
    // let an unchanged angle through to another upload.
    const float tolerance = std::max(1e-6f * std::max(std::fabs(rounded), std::fabs(tubeSkewAngle_)),
                                     8 * std::numeric_limits<float>::denorm_min());
    if (std::fabs(rounded - tubeSkewAngle_) < tolerance) return;
    tubeSkewAngle_ = rounded;
    UpdateAngleHeight();
}

void Fluid::SetMaskFill(float fill) {
    if (material_) material_->SetFloat("_MaskFill", std::clamp(fill, 0.0f, 1.0f));
}

void Fluid::InitSizeColor() {
    if (!material_) return;
    // The arrays have a fixed length, so slots above the top layer carry defaults and not the
    // colours of layers since removed.
    std::vector<Engine::Color> colors(MAX_ARR_LEN, Engine::Color{1, 1, 1, 1});
    std::vector<float> mask(MAX_ARR_LEN, 0.0f);
    std::vector<float> symbols(MAX_ARR_LEN, 0.0f);
    const int rainbow = env_.rainbowColorId ? env_.rainbowColorId() : 0;
    for (size_t i = 0; i < infos.size() && i < MAX_ARR_LEN; ++i) {
        colors[i] = infos[i].color;
        colors[i].a = 1;
        mask[i] = rainbow != 0 && infos[i].colorId == rainbow ? 1.0f : 0.0f;
        symbols[i] = static_cast<float>(infos[i].colorId);
    }
    material_->SetColorArray("_Colors", std::move(colors));
    const Engine::Vec2 size = GetNode().Size();
    material_->SetVector("_iResolution", {size.x, size.y, 0, 0});
    material_->SetFloat("_WaveType", 0);
    if (use3D) material_->SetFloat("_WobbleStrength", wobbleStrength);
    if (env_.assets) {
        const int wave = env_.waveNumber ? env_.waveNumber() : 1;
        material_->SetTexture("_WaveTex", env_.assets->LoadTexture("Theme/Wave/Wave_" + std::to_string(wave)));
        material_->SetTexture("_ColorTexture", env_.assets->LoadTexture("Theme/Wave/Rainbow"));
    }
    material_->SetFloatArray("_UseTextureMask", std::move(mask));
    material_->SetFloatArray("_Symbols", std::move(symbols));
    material_->SetFloat("_SymbolMode", env_.colorSymbols && env_.colorSymbols() ? 1.0f : 0.0f);
}

void Fluid::UpdateAngleHeight() {
    if (!material_) return;
    std::vector<Engine::Vec4> heights(MAX_ARR_LEN);
    for (size_t i = 0; i < infos.size() && i < MAX_ARR_LEN; ++i) heights[i].x = infos[i].height;
    material_->SetVectorArray("_Heights", std::move(heights));
    material_->SetFloat("_SkewAngle", tubeSkewAngle_);
    if (use3D) material_->SetFloat("_WobbleStrength", wobbleStrength);
    material_->SetFloat("_WaveType", action == PourAction::In ? 1.0f : action == PourAction::Out ? 2.0f : 0.0f);
    float fade = 1;
    if (action == PourAction::Out && !infos.empty() && currentFluidCount >= 0 &&
        currentFluidCount < static_cast<int>(infos.size())) {
        // The top layer fades over the last fifth of a full layer: with heightFactor 0.8 and 4
        // splits the limit is 0.04, so a height of 0.01 gives 0.25.
        const float limit = 0.2f * heightFactor / static_cast<float>(splitCount);
        const float h = infos[currentFluidCount].height;
        if (h < limit) fade = std::clamp(h / limit, 0.0f, 1.0f);
    }
    material_->SetFloat("_TopLayerFade", fade);
}

void Fluid::Update(float dt) {
    if (material_) {
        if (env_.gameTime) material_->SetFloat("_Time", static_cast<float>(env_.gameTime()));
        // The settings switch turns the symbols on and off under a board in play.
        material_->SetFloat("_SymbolMode", env_.colorSymbols && env_.colorSymbols() ? 1.0f : 0.0f);
        if (use3D && wobbleStrength > 0.001f) {
            // Fades by 0.6 per second, so the 0.45 set by AddInfo lasts 0.75 s.
            wobbleStrength = std::max(0.0f, wobbleStrength - 0.6f * dt);
            material_->SetFloat("_WobbleStrength", wobbleStrength);
        }
    }
    // Each step moves a layer by fluidStep per call, whatever dt is.
    switch (action) {
        case PourAction::In: AddStep(); break;
        case PourAction::Out: PourStep(); break;
        case PourAction::OutBottom: PourBottomStep(); break;
        case PourAction::None: break;
    }
}

// Walks down from the top, growing the first layer that is not full and leaving those beneath for
// later calls. Full layers are snapped to the exact height and summed; the fill ends once they
// cover addHeight. With full 0.2 and addHeight 0.4, the top two layers must be full.
void Fluid::AddStep() {
    const float full = heightFactor / static_cast<float>(splitCount);
    float sum = 0;
    for (int i = static_cast<int>(infos.size()) - 1; i >= 0; --i) {
        if (infos[i].height < full - 0.001f) {
            infos[i].height += fluidStep;
            break;
        }
        infos[i].height = full;
        sum += full;
        if (sum >= addHeight - 0.01f) {
            // State is settled before the handler runs, so the handler can start another pour or
            // fill without it being overwritten here.
            addHeight = 0;
            action = PourAction::None;
            UpdateAngleHeight();
            Fire(onInFinish);
            return;
        }
    }
    UpdateAngleHeight();
}

void Fluid::PourStep() {
    if (infos.empty()) {
        action = PourAction::None;
        return;
    }
    if (CheckFluidIsToTop(TotalHeight())) {
        if (!outStarted_) {
            outStarted_ = true;
            Fire(onOutStart);
        }
        if (action != PourAction::Out || infos.empty()) return;  // a handler changed the layers
        auto& top = infos[std::clamp(currentFluidCount, 0, static_cast<int>(infos.size()) - 1)];
        // Rounding to thousandths stops error building up over many subtractions; a fluidStep
        // under 0.0005 would be rounded away.
        top.height = RoundHalfEven(top.height - fluidStep, 3);
        CheckFluidInfoHeight(false);
    }
    UpdateAngleHeight();
}

void Fluid::PourBottomStep() {
    if (infos.empty()) {
        action = PourAction::None;
        return;
    }
    // No tilt test here: draining from the bottom starts on the first step.
    if (!outStarted_) {
        outStarted_ = true;
        Fire(onOutStart);
    }
    if (action != PourAction::OutBottom || infos.empty()) return;
    infos[0].height = RoundHalfEven(infos[0].height - fluidStep, 3);
    CheckFluidInfoHeight(true);
    UpdateAngleHeight();
}

void Fluid::CheckFluidInfoHeight(bool fromBottom) {
    if (infos.empty()) return;
    const int index = fromBottom ? 0 : std::clamp(currentFluidCount, 0, static_cast<int>(infos.size()) - 1);
    // A layer with less than one step left is removed whole, so the next subtraction cannot take
    // it below zero.
    if (infos[index].height >= fluidStep) return;
    infos.erase(infos.begin() + index);
    --currentFluidCount;
    --pourNum;
    // Removing the bottom layer shifts every colour down a slot, so colours are uploaded again;
    // removing the top leaves the others in place.
    if (fromBottom) InitSizeColor();
    // Ends a top pour at the colour change even if pourNum asks for more: for colours 1, 2, 2 and
    // pourNum 5, removing index 1 matches stop index 0 plus 1.
    const bool atStop = !fromBottom && index == stopPourFluidIdx + 1;
    if (pourNum <= 0 || atStop) {
        action = PourAction::None;
        Fire(onOutFinish);
    }
}

void Fluid::Fire(std::function<void()>& handler) {
    if (!handler) return;
    // Moved out and cleared before the call, so each handler runs once and may install its
    // successor in the same slot.
    auto call = std::move(handler);
    handler = nullptr;
    call();
}

}  // namespace Tovalen::Game
