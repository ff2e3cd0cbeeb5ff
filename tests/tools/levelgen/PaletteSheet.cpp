// palette_sheet DATA_DIR SHEET.png: every ball theme's palette as swatches
// with their hex and everyday names, over the wallpapers' dark, with the
// hidden-layer colours underneath; prints the same as Markdown tables
// (docs/levels.md).
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "Palettes.h"
#include "Tovalen/Engine/Backend/Sdl/Screenshot.h"
#include "Tovalen/Engine/Backend/Sdl/SdlTextRasterizer.h"
#include "Tovalen/LevelGen/Rows.h"

using namespace Tovalen;
using Engine::Render::Image;
using LevelGen::ParseHtmlColor;
using LevelGen::Rgb;

namespace {

// A row is taller than its swatch by 70 pixels, which hold the two captions drawn 6 and 30 pixels
// below the swatch.
constexpr int kSwatch = 110, kGap = 14, kLabel = 280, kMargin = 24, kRow = kSwatch + 70;

// Labels for the headings only. A theme whose id is not listed here still gets its row, titled
// with the bare number.
const std::map<int, const char*> kLooks = {{7001, "classic"}, {7002, "pastel"}, {7003, "neon"},
                                           {7004, "jewel"},   {7005, "candy"},  {7006, "sunset and sea"}};

// Paints an opaque rectangle. The loop bounds are clipped to the image, so a rectangle partly or
// wholly outside it writes only the pixels that exist.
void Fill(Image& img, int x0, int y0, int w, int h, const Rgb& c) {
    for (int y = std::max(0, y0); y < std::min(img.height, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(img.width, x0 + w); ++x) {
            auto* p = &img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4];
            p[0] = static_cast<uint8_t>(c.r), p[1] = static_cast<uint8_t>(c.g), p[2] = static_cast<uint8_t>(c.b), p[3] = 255;
        }
}

// White glyphs blended in at (x, y), the text's top left.
void Text(Image& img, Engine::Backend::Sdl::SdlTextRasterizer& raster, const std::string& text, int x0, int y0, float size) {
    const auto glyphs = raster.Rasterize(text, {Engine::Render::FontFamily::Body, size});
    // A text that cannot be rasterized is left off the sheet, and the rest is still drawn.
    if (!glyphs) return;
    for (int y = 0; y < glyphs->height; ++y)
        for (int x = 0; x < glyphs->width; ++x) {
            const int tx = x0 + x, ty = y0 + y;
            if (tx < 0 || ty < 0 || tx >= img.width || ty >= img.height) continue;
            // Only the glyph's alpha byte is read, as coverage from 0 to 1; the text colour is the
            // fixed 255 below. Half coverage over a channel of 15 gives 15 * 0.5 + 255 * 0.5 =
            // 135.
            const double a = glyphs->rgba[(static_cast<size_t>(y) * static_cast<size_t>(glyphs->width) + static_cast<size_t>(x)) * 4 + 3] / 255.0;
            auto* p = &img.rgba[(static_cast<size_t>(ty) * static_cast<size_t>(img.width) + static_cast<size_t>(tx)) * 4];
            for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(p[i] * (1 - a) + 255 * a);
        }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: palette_sheet DATA_DIR SHEET.png\n");
        return 2;
    }
    std::vector<LevelGen::PaletteRow> rows;
    try {
        rows = LevelGen::ReadPaletteRows(std::string(argv[1]) + "/BottleColorData.jsonl");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "palette_sheet: %s\n", e.what());
        return 1;
    }
    // Starting at 13 keeps the sheet at least 13 swatches wide even when every palette is shorter:
    // 48 + 280 + 13 * 124 = 1940 pixels.
    std::size_t widest = 13;
    for (const auto& r : rows) widest = std::max(widest, r.Colors.size());
    Image img;
    img.width = 2 * kMargin + kLabel + static_cast<int>(widest) * (kSwatch + kGap);
    // One kRow per theme, then the half-height strip of hidden colours and 70 pixels for the
    // closing caption. Six themes give 48 + 1080 + 55 + 70 = 1253.
    img.height = 2 * kMargin + static_cast<int>(rows.size()) * kRow + kSwatch / 2 + 70;
    img.rgba.resize(static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4);
    // The resize left every pixel transparent black. This fill must come before any text, because
    // Text blends with what is already there and leaves alpha alone.
    Fill(img, 0, 0, img.width, img.height, ParseHtmlColor("#0f112f"));  // wallpaper 10's hidden colour

    Engine::Backend::Sdl::SdlTextRasterizer raster;
    int y = kMargin;
    for (const auto& r : rows) {
        const auto look = kLooks.find(r.Id);
        const std::string title = std::to_string(r.Id) + (look != kLooks.end() ? std::string(" ") + look->second : "");
        const auto m = LevelGen::Measure(r.Colors);
        char figures[120];
        std::snprintf(figures, sizeof figures, "%.1f / %.1f / %.1f", m.normal, m.deutan, m.protan);
        Text(img, raster, title, kMargin, y + 20, 24);
        Text(img, raster, figures, kMargin, y + 60, 18);
        // Heading, figures and table head go to standard output; the swatch loop then adds one
        // table row per colour, so the printed order matches the sheet from left to right.
        std::printf("### %s (`Wave` %d)\n\nClosest pair %.1f; deuteranope %.1f, protanope %.1f; to hidden colours %.1f.\n\n| Index | Colour | Name |\n|---|---|---|\n",
                    title.c_str(), r.Wave, m.normal, m.deutan, m.protan, m.wallpaper);
        for (std::size_t i = 0; i < r.Colors.size(); ++i) {
            // Swatches start right of the label column and advance by 124 pixels: index 0 is at x
            // = 304, index 2 at 552.
            const int x = kMargin + kLabel + static_cast<int>(i) * (kSwatch + kGap);
            const Rgb c = ParseHtmlColor(r.Colors[i]);
            const std::string name = LevelGen::ColorName(c);
            Fill(img, x, y, kSwatch, kSwatch, c);
            Text(img, raster, r.Colors[i], x, y + kSwatch + 6, 18);
            Text(img, raster, name, x, y + kSwatch + 30, 18);
            std::printf("| %zu | `%s` | %s |\n", i, r.Colors[i].c_str(), name.c_str());
        }
        // The blank line ends the Markdown table, so that the next theme's heading is not taken as
        // part of it.
        std::printf("\n");
        y += kRow;
    }
    Text(img, raster, "hidden layers", kMargin, y + 14, 22);
    const auto& hidden = LevelGen::WallpaperHiddenColors();
    for (std::size_t i = 0; i < hidden.size(); ++i) {
        const int x = kMargin + kLabel + static_cast<int>(i) * (kSwatch + kGap);
        // Drawn first and 2 pixels larger on each side, so the colour painted next leaves only the
        // rim showing.
        Fill(img, x - 2, y - 2, kSwatch + 4, kSwatch / 2 + 4, {90, 90, 110});  // a rim, or the darkest vanish
        Fill(img, x, y, kSwatch, kSwatch / 2, ParseHtmlColor(hidden[i]));
    }
    Text(img, raster, "Under each theme: its closest pair in CIEDE2000, normal / deuteranope / protanope vision.", kMargin,
         y + kSwatch / 2 + 24, 18);
    // The Markdown has already been printed by now, so a PNG that cannot be saved shows only in
    // the exit status 1.
    return Engine::Backend::Sdl::SavePng(img, argv[2]) ? 0 : 1;
}
