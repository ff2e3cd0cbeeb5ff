#pragma once
// Ball theme palettes and how well a player tells their colours apart.

#include <array>
#include <string>
#include <vector>

#include "Tovalen/LevelGen/Rows.h"

namespace Tovalen::LevelGen {

struct Rgb {
    double r, g, b;  // 0..255, sRGB
};

struct Lab {
    double L, a, b;
};

Lab ToLab(const Rgb& c);
double DeltaE2000(const Lab& x, const Lab& y);

enum class Vision { Normal, Deutan, Protan };
// Dichromat simulation (full severity) in linear RGB.
Rgb Simulate(const Rgb& c, Vision vision);

// "#rrggbb"; throws std::invalid_argument otherwise.
Rgb ParseHtmlColor(const std::string& text);

// The wallpapers' hidden-layer colours, wallpapers 1 to 13.
const std::array<const char*, 13>& WallpaperHiddenColors();

struct PaletteReport {
    double normal = 0;     // smallest CIEDE2000 difference between two colours
    double deutan = 0;     // the same as a deuteranope sees them
    double protan = 0;     // and a protanope
    double wallpaper = 0;  // smallest difference to a hidden-layer colour, any of the three visions
};

// The everyday name a player would give the colour ("orange", "sky blue").
std::string ColorName(const Rgb& c);

// The classic theme (7001) is the one most players see: twelve colours
// with twelve different names, so "the orange one" is never in doubt. In
// index order, each the name nearest the colour the index has stood for
// since the first tables (green, violet, red, light cyan, pink, teal,
// orange, mint, steel blue, sky blue, tan, brick), so a level keeps its look.
const std::vector<std::string>& ClassicColorNames();

PaletteReport Measure(const std::vector<std::string>& colors);

// One palette per ball theme 7001..7006, 12 colours each, chosen from an
// sRGB grid by the theme's look for the largest smallest difference.
std::vector<PaletteRow> BallThemePalettes();

}  // namespace Tovalen::LevelGen
