#pragma once
// Shared by the SDL backend tests: a headless window with a renderer and
// pixel checks by RGB with a tolerance (GL and software differ slightly).

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "Tovalen/Engine/Backend/Sdl/SdlBackend.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Engine::Backend::Sdl::Test {

// No display or sound card in CI: forced before any SDL_Init. llvmpipe
// rasterises on the calling thread: its worker threads, still winding down
// at exit, can crash LeakSanitizer's final stop-the-world.
inline const bool kHeadlessEnv = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("LP_NUM_THREADS", "0", 1);
    return true;
}();

struct Rgb {
    int r = 0, g = 0, b = 0;
};

inline Rgb PixelAt(const Render::Image& image, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
}

inline bool Near(Rgb a, Rgb b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::string ToString(Rgb c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

using ::Tovalen::Testing::LogCapture;

struct HeadlessTarget {
    std::unique_ptr<SdlPlatform> platform;
    std::unique_ptr<SdlRenderer> renderer;
};

inline HeadlessTarget MakeTarget(RenderDriver driver, int width, int height) {
    HeadlessTarget t;
    SdlPlatformDef def;
    def.headless = true;
    def.width = width;
    def.height = height;
    t.platform = SdlPlatform::Create(def);
    if (t.platform) t.renderer = SdlRenderer::Create(*t.platform, SdlRendererDef{driver});
    return t;
}

}  // namespace Tovalen::Engine::Backend::Sdl::Test
