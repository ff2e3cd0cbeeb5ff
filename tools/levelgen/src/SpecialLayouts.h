#pragma once
// The special levels' cup sets and their arrangements on the board.

#include <string>
#include <vector>

#include "Tovalen/LevelGen/Rows.h"

namespace Tovalen::LevelGen {

// Cups of a special level: the filled ones (full, in LevelInfo order) and
// the empty ones (EmptyColor). The added cup has the smallest empty size.
struct CupSet {
    std::vector<int> filled;
    std::vector<int> empty;
};

struct SpecialLayout {
    int id = 0;
    int family = 0;          // 3 or 4: which special table uses it; 0 the ordinary rows
    CupSet cups;
    std::vector<int> caps;   // every cup incl. the added one, tallest first
    std::vector<std::string> pos;  // "x,y" for caps[i]
};

// Board units: cups are kCupWidth wide and kSlotHeight per slot plus
// kCupExtra for lip and base; positions are cup centres, the board's centre
// at 0,0, and every cup stays inside |x| <= kBoardHalfWidth,
// |y| <= kBoardHalfHeight.
inline constexpr double kCupWidth = 125;
inline constexpr double kSlotHeight = 86.5;
inline constexpr double kCupExtra = 80;
inline constexpr double kBoardHalfWidth = 540;
inline constexpr double kBoardHalfHeight = 720;
inline constexpr double kPreviewScale = 0.4;
inline double CupHeight(int capacity) { return kSlotHeight * capacity + kCupExtra; }

const std::vector<SpecialLayout>& SpecialLayouts();
PreviewRow PreviewOf(const SpecialLayout& layout);

// Why cups at these positions would overlap or leave the board; empty when
// they fit. Used on the shipped layouts by the checks.
std::string CheckPlacement(const std::vector<int>& capsTallestFirst, const std::vector<std::string>& pos, double scale = 1.0);

}  // namespace Tovalen::LevelGen
