#pragma once
// Stand-ins for the backend: a renderer that hands out texture ids and
// remembers what was made, a text rasteriser that returns a blank image
// sized from the text, and a log capture.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "Tovalen/Engine/Render/Renderer.h"
#include "Tovalen/Engine/Render/TextRasterizer.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Engine::Testing {

class FakeRenderer : public Render::IRenderer {
public:
    Render::TextureId CreateTexture(const Render::Image& image) override {
        const Render::TextureId id = ++next_;
        live[id] = {image.width, image.height};
        ++created;
        return id;
    }
    void DestroyTexture(Render::TextureId texture) override {
        live.erase(texture);
        ++destroyed;
    }
    void BeginFrame(float, float, Render::Color) override {}
    void Submit(const Render::DrawList&) override {}
    Render::FrameStats EndFrame() override { return {}; }
    bool ReadPixels(Render::Image&) override { return false; }

    std::map<Render::TextureId, std::pair<int, int>> live;
    int created = 0;
    int destroyed = 0;

private:
    Render::TextureId next_ = 0;
};

// Each byte is half a font size wide; one line is one font size tall, or
// wrapped into lines of wrapWidth.
class FakeText : public Render::ITextRasterizer {
public:
    std::optional<Render::Image> Rasterize(std::string_view utf8, const Render::TextStyle& style) override {
        calls.emplace_back(utf8);
        Render::Image img;
        const float w = static_cast<float>(utf8.size()) * style.size * 0.5f;
        if (style.wrapWidth > 0 && w > style.wrapWidth) {
            const int lines = static_cast<int>((w + style.wrapWidth - 1) / style.wrapWidth);
            img.width = static_cast<int>(style.wrapWidth);
            img.height = lines * static_cast<int>(style.size);
        } else {
            img.width = std::max(1, static_cast<int>(w));
            img.height = static_cast<int>(style.size);
        }
        img.rgba.assign(static_cast<size_t>(img.width * img.height * 4), 255);
        return img;
    }
    std::vector<std::string> calls;
};

using ::Tovalen::Testing::LogCapture;

}  // namespace Tovalen::Engine::Testing
