/*
 * Draws the engine's triangle lists through SDL's renderer, on OpenGL ES 2 or in software. A frame
 * runs BeginFrame, Submit for each list, then EndFrame. Submit draws its list at once and keeps a
 * copy, so ReadPixels and RenderImage can replay the frame, the latter at another size. Textures
 * live in one map, and lists name them by id. The platform must outlive this object, whose
 * destructor detaches the renderer from it.
 */
#include "Tovalen/Engine/Backend/Sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "SdlPtr.h"
#include "Tovalen/Engine/Backend/Sdl/SdlPlatform.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Engine::Backend::Sdl {
namespace Log = Plugin::Util;
using Render::Color;
using Render::DrawList;
using Render::FrameStats;
using Render::Image;
using Render::TextureId;

namespace {

Uint8 ToByte(float channel) {
    const float c = channel >= 0.0f ? std::min(channel, 1.0f) : 0.0f;  // NaN → 0
    return static_cast<Uint8>(std::lround(c * 255.0f));
}

SDL_BlendMode ToSdl(Render::BlendMode mode) {
    return mode == Render::BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// Position of the named driver in SDL's list, which is the index SDL_CreateRenderer takes, or -1
// when this SDL build lacks it.
int DriverIndex(const char* name) {
    const int count = SDL_GetNumRenderDrivers();
    for (int i = 0; i < count; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && SDL_strcmp(info.name, name) == 0) return i;
    }
    return -1;
}

// With a fallback to come, a driver that fails is worked around: a warning.
SDL_Renderer* Open(SDL_Window* window, const char* name, bool fallback = false) {
    auto report = fallback ? Log::LogWarning : Log::LogError;
    const int index = DriverIndex(name);
    if (index < 0) {
        report(std::string("[SdlRenderer] no ") + name + " render driver");
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, name);
    // The software renderer draws into the window's own framebuffer; without
    // this SDL presents that through a hidden GL renderer (on the off-screen
    // driver: all of Mesa loaded, tens of MB, for nothing).
    if (SDL_strcmp(name, "software") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const Uint32 flags = SDL_strcmp(name, "software") == 0 ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    // Target textures are asked for because RenderImage draws into one.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, index, flags | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) report(std::string("[SdlRenderer] ") + name + " failed: " + SDL_GetError());
    return renderer;
}

}  // namespace

SdlRenderer::SdlRenderer(SdlPlatform& platform) : platform_(platform) {}

// Auto tries OpenGL ES 2 and then software, while Gles2 and Software try just their own driver.
// Returns null when nothing opens.
std::unique_ptr<SdlRenderer> SdlRenderer::Create(SdlPlatform& platform, const SdlRendererDef& def) {
    SDL_Renderer* renderer = nullptr;
    if (def.driver != RenderDriver::Software)
        renderer = Open(platform.Window(), "opengles2", def.driver == RenderDriver::Auto);
    if (!renderer && def.driver != RenderDriver::Gles2) {
        if (def.driver == RenderDriver::Auto) Log::LogInfo("[SdlRenderer] falling back to the software renderer");
        renderer = Open(platform.Window(), "software");
    }
    if (!renderer) return nullptr;
    // From here the destructor is responsible for the SDL renderer.
    std::unique_ptr<SdlRenderer> self(new SdlRenderer(platform));
    self->renderer_ = renderer;
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    self->driverName_ = info.name;
    platform.AttachRenderer(renderer);
    if (self->IsSoftware()) {
        // 4 x 4 texels of 4 bytes make the 64 bytes, all opaque white. The texture sits in the map
        // like any other, so the destructor's loop frees it and whiteTexture_ merely points at it.
        // If creation fails, the id is 0, the map lookup gives null, and Draw takes its untextured
        // path instead.
        const Image white{4, 4, std::vector<uint8_t>(64, 255)};
        self->whiteTexture_ = self->textures_[self->CreateTexture(white)];
    }
    return self;
}

SdlRenderer::~SdlRenderer() {
    // Textures go before the renderer, because destroying an SDL renderer also frees its textures
    // and would leave the map's pointers dangling.
    for (auto& [id, texture] : textures_) SDL_DestroyTexture(texture);
    platform_.AttachRenderer(nullptr);
    SDL_DestroyRenderer(renderer_);
}

// Copies the pixels into a static texture and returns its id, or 0 on failure, which Draw reads as
// untextured. Rows are tightly packed: a 2 x 3 image needs at least 24 bytes, and a longer buffer
// is accepted.
TextureId SdlRenderer::CreateTexture(const Image& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        Log::LogError("[SdlRenderer] texture from an empty or short image");
        return 0;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!texture) {
        Log::LogError(std::string("[SdlRenderer] texture failed: ") + SDL_GetError());
        return 0;
    }
    SDL_UpdateTexture(texture, nullptr, image.rgba.data(), image.width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // Ids count up instead of being reused, so a kept list that names a destroyed texture finds
    // nothing rather than another image.
    const TextureId id = nextTexture_++;
    textures_.emplace(id, texture);
    return id;
}

// An unknown or already destroyed id is ignored.
void SdlRenderer::DestroyTexture(TextureId texture) {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    SDL_DestroyTexture(it->second);
    textures_.erase(it);
}

// Fills the whole output, letterbox bars included, with alpha 255 whatever clear.a holds.
void SdlRenderer::Clear(Color clear) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), 255);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::BeginFrame(float canvasWidth, float canvasHeight, Color clear) {
    canvasW_ = canvasWidth;
    canvasH_ = canvasHeight;
    clear_ = clear;
    // The slots in lists_ stay allocated; those at or past listCount_ hold lists of earlier frames
    // and must not be drawn.
    listCount_ = 0;
    stats_ = FrameStats{};
    frameOpen_ = true;
    Clear(clear);
}

void SdlRenderer::Submit(const DrawList& list) {
    if (!frameOpen_) {
        Log::LogError("[SdlRenderer] Submit outside BeginFrame/EndFrame");
        return;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // The output size is read for each list, so the mapping follows a window that has been
    // resized.
    Draw(list, Render::CanvasMapping(canvasW_, canvasH_, static_cast<float>(w), static_cast<float>(h)), w, h, &stats_);
    // Grows only when a frame has more lists than there are slots: with 3 slots, the fourth Submit
    // adds one.
    if (listCount_ == lists_.size()) lists_.emplace_back();
    lists_[listCount_++] = list;  // copy-assign reuses the slot's capacity
}

// The kept lists stay valid until the next BeginFrame, so the frame can still be replayed after it
// is presented.
FrameStats SdlRenderer::EndFrame() {
    frameOpen_ = false;
    SDL_RenderPresent(renderer_);
    return stats_;
}

// Converts the whole list once, then makes one SDL_RenderGeometry call for each batch that is
// visible. Replays pass null stats, so screenshots do not add to the frame's counts.
void SdlRenderer::Draw(const DrawList& list, const Render::CanvasMapping& fit, int outW, int outH, FrameStats* stats) {
    const auto& vertices = list.Vertices();
    const auto& indices = list.Indices();
    if (vertices.empty() || indices.empty()) return;
    scratchVertices_.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Render::Vertex& v = vertices[i];
        SDL_Vertex& o = scratchVertices_[i];
        const Render::Vec2 p = fit.CanvasToWindow(v.position);
        o.position = {p.x, p.y};
        o.color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
        o.tex_coord = {v.uv.x, v.uv.y};
    }
    scratchIndices_.assign(indices.begin(), indices.end());

    // Nothing may paint the letterbox bars: every batch is clipped to the canvas.
    const Render::Rect canvas{0, 0, canvasW_, canvasH_};
    for (const Render::DrawBatch& batch : list.Batches()) {
        if (batch.indexCount < 3) continue;
        const Render::Rect& r = batch.clipped ? batch.clip : canvas;
        // Cuts the clip to the canvas, as a batch may ask for more: x -20 with width 100 gives x0
        // = 0 and x1 = 80.
        const float x0 = std::max(r.x, 0.0f), y0 = std::max(r.y, 0.0f);
        const float x1 = std::min(r.x + r.w, canvasW_), y1 = std::min(r.y + r.h, canvasH_);
        SDL_Rect clip;
        const Render::Vec2 p0 = fit.CanvasToWindow({x0, y0}), p1 = fit.CanvasToWindow({x1, y1});
        // Edges are rounded and the size is their difference, so clips that share an edge meet
        // without a gap or overlap. Edges at 10.4 and 20.6 give x 10 and width 11; rounding the
        // width of 10.2 by itself would give 10.
        clip.x = static_cast<int>(std::lround(p0.x));
        clip.y = static_cast<int>(std::lround(p0.y));
        clip.w = static_cast<int>(std::lround(p1.x)) - clip.x;
        clip.h = static_cast<int>(std::lround(p1.y)) - clip.y;
        // Trims what passes the right or bottom of the output: x 700 with width 50 on a 720-wide
        // output becomes 20.
        clip.w = std::min(clip.w, outW - clip.x);
        clip.h = std::min(clip.h, outH - clip.y);
        if (clip.w <= 0 || clip.h <= 0) continue;  // fully masked
        SDL_RenderSetClipRect(renderer_, &clip);

        SDL_Texture* texture = nullptr;
        if (batch.texture != 0) {
            auto it = textures_.find(batch.texture);
            if (it == textures_.end()) continue;  // destroyed texture: skip, never crash
            texture = it->second;
            // Textured geometry takes its blend mode from the texture, so it is set again for each
            // batch; the same texture may be drawn both ways.
            SDL_SetTextureBlendMode(texture, ToSdl(batch.blend));
        } else if (batch.blend == Render::BlendMode::Additive && whiteTexture_) {
            // The software rasteriser fills untextured triangles without
            // additive blending; a white texel through the blitter adds.
            texture = whiteTexture_;
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_ADD);
            // Any texel is white; clamped UVs keep the blitter inside the
            // texture (and keep quads recognisable as rectangles).
            for (uint32_t i = 0; i < batch.indexCount; ++i) {
                // Goes through the indices so that only vertices this batch uses are changed. One
                // shared by two triangles is clamped twice, with the same result.
                SDL_FPoint& uv = scratchVertices_[static_cast<size_t>(scratchIndices_[batch.firstIndex + i])].tex_coord;
                uv = {std::clamp(uv.x, 0.0f, 1.0f), std::clamp(uv.y, 0.0f, 1.0f)};
            }
        } else {
            // Untextured geometry blends with the draw mode, else vertex alpha is ignored.
            SDL_SetRenderDrawBlendMode(renderer_, ToSdl(batch.blend));
        }
        // The full vertex array goes along each time, because indices count from the list's first
        // vertex and not from the batch's.
        SDL_RenderGeometry(renderer_, texture, scratchVertices_.data(), static_cast<int>(scratchVertices_.size()),
                           scratchIndices_.data() + batch.firstIndex, static_cast<int>(batch.indexCount));
        if (stats) {
            ++stats->drawCalls;
            stats->triangles += batch.indexCount / 3;
        }
    }
    // Removes the last batch's clip so it cannot limit later drawing.
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Replays the kept lists. The mapping is worked out for the given size, so an image of another
// shape than the window gets its own fit.
void SdlRenderer::DrawFrame(int outW, int outH) {
    Clear(clear_);
    const Render::CanvasMapping fit(canvasW_, canvasH_, static_cast<float>(outW), static_cast<float>(outH));
    for (size_t i = 0; i < listCount_; ++i) Draw(lists_[i], fit, outW, outH, nullptr);
}

// Reads the current render target, which must be width x height: with no rectangle given, SDL
// copies all of it into a buffer of that size. The result is moved into out only on success, so a
// failure leaves the caller's image alone.
bool SdlRenderer::Read(int width, int height, Image& out) {
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), width * 4) != 0) {
        Log::LogError(std::string("[SdlRenderer] read-back failed: ") + SDL_GetError());
        return false;
    }
    // GL may read 252 for an opaque pixel; a screenshot is opaque.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    out = std::move(image);
    return true;
}

// Draws the frame again before reading, because the back buffer's contents are undefined after
// SDL_RenderPresent.
bool SdlRenderer::ReadPixels(Image& out) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    DrawFrame(w, h);
    return Read(w, h, out);
}

// Replays the frame into a texture of the asked size, leaving the window's picture untouched.
bool SdlRenderer::RenderImage(int width, int height, Image& out) {
    if (width <= 0 || height <= 0) return false;
    SdlPtr<SDL_Texture> target(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height));
    if (!target || SDL_SetRenderTarget(renderer_, target.get()) != 0) {
        Log::LogError(std::string("[SdlRenderer] off-screen target failed: ") + SDL_GetError());
        return false;
    }
    DrawFrame(width, height);
    const bool ok = Read(width, height, out);
    // Must come after Read, which reads the current target, and before the return, where target
    // destroys the texture.
    SDL_SetRenderTarget(renderer_, nullptr);
    return ok;
}

}  // namespace Tovalen::Engine::Backend::Sdl
