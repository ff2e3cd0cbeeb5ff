/*
 * Checks the text and image side of the SDL backend: choosing a script, rasterizing and wrapping
 * text, finding line breaks, and decoding, scaling and saving images. Glyph shapes depend on the
 * fonts in use, so text is judged by size ranges, ink counts and where the ink starts. Line
 * breaking is tested first on plain strings with a byte-count measure, then through the rasterizer
 * with real widths. Image tests use a small two-colour SVG and flat pixel buffers, so their
 * expected sizes and colours are exact or nearly so.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>

#include <unistd.h>

#include "SdlTestSupport.h"
#include "Tovalen/Engine/Backend/Sdl/LineBreak.h"

namespace Tovalen::Engine::Backend::Sdl::Test {
namespace {
using Render::Image;
using Render::TextStyle;

// Opaque-ish pixels: glyph ink in a white-on-transparent image.
int InkPixels(const Image& image) {
    int n = 0;
    // Starts at the first alpha byte and steps a pixel at a time; faint edge pixels at 128 or
    // below are not counted.
    for (size_t i = 3; i < image.rgba.size(); i += 4) n += image.rgba[i] > 128;
    return n;
}

// Expected results for mixed, malformed and empty strings are part of the contract: bytes that are
// not valid UTF-8 must fall back to Latin, not fail.
TEST(DetectScriptTest, PicksTheScriptThatNeedsItsOwnFont) {
    const struct {
        const char* text;
        TextScript script;
    } cases[] = {
        {"Level 12", TextScript::Latin},
        {"Niveau \xc3\xa9t\xc3\xa9", TextScript::Latin},                  // é: still Latin
        {"\xe5\x85\xb3\xe5\x8d\xa1 12", TextScript::Cjk},                    // 关卡 12
        {"\xe3\x82\xb9\xe3\x83\x86\xe3\x83\xbc\xe3\x82\xb8", TextScript::Cjk},  // ステージ
        {"\xe0\xb8\x94\xe0\xb9\x88\xe0\xb8\xb2\xe0\xb8\x99 3", TextScript::Thai},  // ด่าน 3
        {"\xe5\x85\xb3 \xe0\xb8\x94", TextScript::Thai},                    // Thai wins over CJK
        {"\xff\xfe bad bytes", TextScript::Latin},
        {"", TextScript::Latin},
    };
    for (const auto& c : cases) EXPECT_EQ(DetectScript(c.text), c.script) << c.text;
}

// The glyphs column counts advancing letters, not code points. The Thai sample has six code points
// but only two base letters, with the marks stacked above, so its width must lie between 24 and
// 120 pixels.
TEST(SdlTextRasterizerTest, EveryScriptGivesInkOfPlausibleSize) {
    SdlTextRasterizer text;
    const struct {
        const char* label;
        const char* utf8;
        int glyphs;
    } cases[] = {
        {"latin", "Pour the colours", 16},
        {"chinese", "\xe5\x80\x92\xe5\x85\xa5\xe9\xa2\x9c\xe8\x89\xb2", 4},                              // 倒入颜色
        {"thai", "\xe0\xb8\x97\xe0\xb8\xb5\xe0\xb9\x88\xe0\xb8\x99\xe0\xb8\xb5\xe0\xb9\x88", 2},      // ที่นี่ (stacked marks)
    };
    for (const auto& c : cases) {
        const auto image = text.Rasterize(c.utf8, TextStyle{Render::FontFamily::Body, 40});
        ASSERT_TRUE(image) << c.label;
        EXPECT_GE(image->height, 30) << c.label;
        EXPECT_LE(image->height, 90) << c.label;
        EXPECT_GE(image->width, c.glyphs * 12) << c.label;
        EXPECT_LE(image->width, c.glyphs * 60) << c.label;
        EXPECT_GT(InkPixels(*image), 50) << c.label;
        // Glyphs are white so a vertex colour tints them.
        const size_t i = image->rgba.size() / 2 & ~size_t{3};
        // Half the buffer size, rounded down to a multiple of four, is the red byte of a pixel
        // near the middle. That pixel may be ink or background, so the colour has to be white
        // whatever the alpha.
        EXPECT_EQ(image->rgba[i], 255) << c.label;
    }
    const auto title = text.Rasterize("Level", TextStyle{Render::FontFamily::Title, 80, true});
    ASSERT_TRUE(title);
    EXPECT_GE(title->height, 60);

    // Empty text is a success with a zero-width image, unlike the missing result for a broken font
    // in the next test.
    const auto empty = text.Rasterize("", TextStyle{});
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->width, 0);
}

TEST(SdlTextRasterizerTest, WrapMakesLinesAndAMissingFontFallsBackOnce) {
    SdlFontSet fonts;
    fonts.title = {"/nonexistent/Title.ttf"};
    SdlTextRasterizer text(fonts);
    // Capture starts after the rasterizer is built, so the single line counted below has to come
    // from the two Rasterize calls.
    LogCapture log;
    const TextStyle title{Render::FontFamily::Title, 40};
    ASSERT_TRUE(text.Rasterize("Fallback", title));
    ASSERT_TRUE(text.Rasterize("Again", title));
    EXPECT_EQ(log.Count("/nonexistent/Title.ttf"), 1u);

    const auto oneLine = text.Rasterize("one two three four five six", TextStyle{});
    // The last value, 200, is the wrap width. The unwrapped sample uses the default style, so
    // changing those defaults also moves the height compared here.
    const auto wrapped = text.Rasterize("one two three four five six", TextStyle{Render::FontFamily::Body, 40, false, 200});
    ASSERT_TRUE(oneLine && wrapped);
    EXPECT_LE(wrapped->width, 200);
    EXPECT_GE(wrapped->height, oneLine->height * 2);

    // A short last line sits where the text is aligned.
    auto lastLineLeft = [](const Render::Image& image) {
        // Stays at the image width if no ink is found. Only the bottom quarter is scanned, which
        // in a two-line image lies well inside the second line.
        int left = image.width;
        for (int y = image.height * 3 / 4; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (image.rgba[static_cast<std::size_t>((y * image.width + x) * 4 + 3)] > 128) left = std::min(left, x);
        return left;
    };
    TextStyle centred{Render::FontFamily::Body, 40, false, 300};
    centred.lineAlign = Render::LineAlign::Center;
    const auto leftLines = text.Rasterize("a long first line x", TextStyle{Render::FontFamily::Body, 40, false, 300});
    const auto centreLines = text.Rasterize("a long first line x", centred);
    ASSERT_TRUE(leftLines && centreLines);
    // The left-aligned copy is the control: its last line must start within 10 pixels of the edge,
    // the centred one beyond a quarter of the width.
    EXPECT_LT(lastLineLeft(*leftLines), 10);
    EXPECT_GT(lastLineLeft(*centreLines), centreLines->width / 4);

    // The body font has no such fallback: if its file is missing, Rasterize returns no image.
    SdlFontSet none;
    none.body = {"/nonexistent/Body.ttf"};
    SdlTextRasterizer broken(none);
    EXPECT_FALSE(broken.Rasterize("x", TextStyle{}));
}

// "เทรวมกันได้เฉพาะของเหลวสีเดียวกันเท่านั้น": pour / together / can / only / liquid / colour / same / only.
constexpr std::string_view kThaiTip = "\u0e40\u0e17\u0e23\u0e27\u0e21\u0e01\u0e31\u0e19\u0e44\u0e14\u0e49\u0e40\u0e09\u0e1e\u0e32\u0e30\u0e02\u0e2d\u0e07\u0e40\u0e2b\u0e25\u0e27\u0e2a\u0e35\u0e40\u0e14\u0e35\u0e22\u0e27\u0e01\u0e31\u0e19\u0e40\u0e17\u0e48\u0e32\u0e19\u0e31\u0e49\u0e19";

TEST(LineBreakTest, ThaiBreaksBetweenWordsAndSpacesStayBreaks) {
    const std::string thai(kThaiTip);
    // Breaks are byte offsets into the UTF-8 text, each the place where a new line could start.
    // Thai letters take three bytes, so the first one, after a two-letter word, is 6.
    const std::vector<size_t> breaks = BreakOpportunities(thai);
    // "เท|รวม|กัน|ได้|..." — "เท" (pour) is a word; no break splits a letter from its tone mark.
    ASSERT_GE(breaks.size(), 5u);
    EXPECT_EQ(breaks.front(), std::string_view("\u0e40\u0e17").size());
    for (size_t b : breaks) {
        // Thai code points all begin with byte 0xE0 in UTF-8. An offset equal to the text's length
        // would read the terminating zero and fail, so the end must not be listed.
        const auto lead = static_cast<unsigned char>(thai[b]);
        EXPECT_EQ(lead, 0xE0) << b;  // every break starts a whole letter
        const std::string next = thai.substr(b, 3);
        EXPECT_NE(next, "\u0e49") << "a break before a tone mark at " << b;
        EXPECT_NE(next, "\u0e31") << "a break before a vowel mark at " << b;
    }
    // A break follows each space, so the double space gives both 8 and 9; the start and the end
    // are left out.
    EXPECT_EQ(BreakOpportunities("one two  three"), (std::vector<size_t>{4, 8, 9}));

    // Three letters a unit wide: lines of at most 9 units, at word ends only.
    auto units = [](std::string_view s) { return static_cast<int>(s.size()); };
    // "one two" is 7 units and adding " three" would make 13; "three four" would be 10, still over
    // 9. The space at a break is replaced by the newline.
    EXPECT_EQ(WrapAtBreaks("one two three four", 9, units), "one two\nthree\nfour");
    EXPECT_EQ(WrapAtBreaks("a\nb c", 1, units), "a\nb\nc");
    EXPECT_EQ(WrapAtBreaks("enormously big", 4, units), "enormously\nbig");  // a long word keeps its line
    const std::string wrapped = WrapAtBreaks(thai, 30, units);  // ten Thai letters a line
    size_t lines = 1, at = 0, start = 0;
    for (; (at = wrapped.find('\n', start)) != std::string::npos; start = at + 1) {
        ++lines;
        const std::vector<size_t> all = BreakOpportunities(thai);
        // The Thai text has no spaces, so newlines are inserted and shift later offsets. lines has
        // already been raised, so lines - 2 newlines precede this one: the first is compared at
        // its own offset, the second at one less.
        EXPECT_TRUE(std::find(all.begin(), all.end(), at - (lines - 2)) != all.end()) << "line break inside a word";
    }
    // The tip is 41 letters, or 123 units, so three lines is a loose lower bound.
    EXPECT_GE(lines, 3u);
}

// With no spaces in the text, the rasterizer can only meet the width by using the Thai word
// breaks.
TEST(SdlTextRasterizerTest, WrappedThaiStaysInsideItsWidth) {
    SdlTextRasterizer text;
    const auto wrapped = text.Rasterize(kThaiTip, TextStyle{Render::FontFamily::Body, 40, false, 300});
    const auto line = text.Rasterize(kThaiTip, TextStyle{Render::FontFamily::Body, 40});
    ASSERT_TRUE(wrapped && line);
    EXPECT_LE(wrapped->width, 300);
    EXPECT_GE(wrapped->height, line->height * 2);
}

constexpr std::string_view kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">)"
    R"(<rect x="0" y="0" width="20" height="20" fill="#ff0000"/>)"
    R"(<rect x="20" y="0" width="20" height="20" fill="#0000ff" fill-opacity="0.5"/></svg>)";

TEST(SdlImageDecoderTest, SvgAtItsOwnOrARequestedSizeAndPngRoundTrip) {
    SdlImageDecoder decoder;
    const auto natural = decoder.Decode(kSvg);
    ASSERT_TRUE(natural);
    EXPECT_EQ(natural->width, 40);
    EXPECT_EQ(natural->height, 20);
    EXPECT_TRUE(Near(PixelAt(*natural, 5, 10), {255, 0, 0}));
    // Pixel (30, 10) is in the half-transparent blue half, and 0.5 * 255 is about 128.
    EXPECT_NEAR(natural->rgba[(10 * 40 + 30) * 4 + 3], 128, 3);  // straight alpha kept

    const auto big = decoder.Decode(kSvg, 160, 80);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->width, 160);
    EXPECT_EQ(big->height, 80);
    // At four times the size this is the same spot, (30, 10). Blue stays 255 because colour is not
    // multiplied by alpha; otherwise it would be near 128.
    EXPECT_TRUE(Near(PixelAt(*big, 120, 40), {0, 0, 255}));

    LogCapture log;
    EXPECT_FALSE(decoder.Decode("not an image"));
    EXPECT_FALSE(decoder.Decode(""));
    // Each failed decode logs exactly one line, the empty input included.
    EXPECT_EQ(log.lines.size(), 2u);

    // The process id keeps test programs running at the same time from sharing a file.
    const auto path = (std::filesystem::temp_directory_path() / ("tovalen_png_" + std::to_string(getpid()) + ".png")).string();
    ASSERT_TRUE(SavePng(*natural, path, 80));  // height follows the aspect
    const auto loaded = LoadImageFile(path);
    // Removed before the checks on the loaded image, so a failure there leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width, 80);
    EXPECT_EQ(loaded->height, 40);
    EXPECT_TRUE(Near(PixelAt(*loaded, 10, 20), {255, 0, 0}));
    EXPECT_FALSE(SavePng(*natural, "/nonexistent/dir/x.png"));
    EXPECT_FALSE(SavePng(Image{}, path));
}

// A zero side is derived from the other: for the 4x2 source, 8x0 gives 8x4 and 0x1 gives 2x1. With
// both sides given the aspect is ignored, as in 3x7, and with both zero the result is empty.
TEST(ScaleImageTest, SizesFollowTheAspectWhenOneSideIsOpen) {
    const Image src{4, 2, std::vector<uint8_t>(32, 200)};
    const struct {
        int w, h, wantW, wantH;
    } cases[] = {{8, 4, 8, 4}, {8, 0, 8, 4}, {0, 1, 2, 1}, {3, 7, 3, 7}, {0, 0, 0, 0}, {4, 2, 4, 2}};
    for (const auto& c : cases) {
        const Image out = ScaleImage(src, c.w, c.h);
        EXPECT_EQ(out.width, c.wantW) << c.w << "x" << c.h;
        EXPECT_EQ(out.height, c.wantH) << c.w << "x" << c.h;
        EXPECT_EQ(out.rgba.size(), static_cast<size_t>(c.wantW * c.wantH * 4));
    }
    // An empty source stays empty even when a size is requested.
    EXPECT_EQ(ScaleImage(Image{}, 4, 4).width, 0);
}

}  // namespace
}  // namespace Tovalen::Engine::Backend::Sdl::Test
