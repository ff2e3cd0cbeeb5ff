#pragma once
// IRenderer on SDL_Renderer. GLES2 first (the renderer SDL uses on Android;
// on Mesa's llvmpipe it also runs headless), SDL's software renderer as the
// fallback or on request.
//
// Supports: RGBA textures (straight alpha, linear filtering), SDL_RenderGeometry
// per draw batch, clip rects, blend and additive modes, the canvas fitted to
// the output by Render::CanvasMapping (the smaller scale, centred, bars in
// the clear colour): the same fit the scene maps input with. SDL never
// rescales pointer coordinates (no logical size is set).
//
// Read-back re-draws the last frame's lists, so it works on every renderer
// (GL back buffers are undefined after a present) and at any size.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Tovalen/Engine/Render/CanvasMapping.h"
#include "Tovalen/Engine/Render/Renderer.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace Tovalen::Engine::Backend::Sdl {

class SdlPlatform;

enum class RenderDriver : uint8_t {
    Auto,      // GLES2, else software
    Gles2,     // GLES2 only (null when it cannot start)
    Software,  // SDL's software renderer only
};

struct SdlRendererDef {
    RenderDriver driver = RenderDriver::Auto;
};

class SdlRenderer final : public Render::IRenderer {
public:
    // Null (logged) when no renderer of the requested kind starts.
    static std::unique_ptr<SdlRenderer> Create(SdlPlatform& platform, const SdlRendererDef& def = {});
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    Render::TextureId CreateTexture(const Render::Image& image) override;
    void DestroyTexture(Render::TextureId texture) override;

    void BeginFrame(float canvasWidth, float canvasHeight, Render::Color clear) override;
    void Submit(const Render::DrawList& list) override;
    Render::FrameStats EndFrame() override;

    bool ReadPixels(Render::Image& out) override;
    // The last frame drawn again into an off-screen target of this size
    // (the canvas fitted into it), read back. Alpha is always 255.
    bool RenderImage(int width, int height, Render::Image& out);

    // "opengles2" or "software".
    const std::string& DriverName() const { return driverName_; }
    bool IsSoftware() const { return driverName_ == "software"; }

private:
    explicit SdlRenderer(SdlPlatform& platform);
    void Clear(Render::Color clear);
    void Draw(const Render::DrawList& list, const Render::CanvasMapping& fit, int outW, int outH, Render::FrameStats* stats);
    void DrawFrame(int outW, int outH);
    bool Read(int width, int height, Render::Image& out);

    SdlPlatform& platform_;
    SDL_Renderer* renderer_ = nullptr;  // owned
    std::string driverName_;
    std::unordered_map<Render::TextureId, SDL_Texture*> textures_;  // owned
    Render::TextureId nextTexture_ = 1;
    SDL_Texture* whiteTexture_ = nullptr;  // software only; one of textures_

    // The frame in progress / last ended, kept for read-back.
    float canvasW_ = 1080, canvasH_ = 1920;
    Render::Color clear_;
    std::vector<Render::DrawList> lists_;
    size_t listCount_ = 0;
    bool frameOpen_ = false;
    Render::FrameStats stats_;
    std::vector<SDL_Vertex> scratchVertices_;
    std::vector<int> scratchIndices_;
};

}  // namespace Tovalen::Engine::Backend::Sdl
