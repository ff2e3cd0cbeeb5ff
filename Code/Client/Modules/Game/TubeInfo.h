#pragma once
// The state of one tube and the rules every puzzle screen applies to it.
//
// ColorIds[0] is the top slot, the last entry the bottom slot; its length is
// the capacity (3, 4, 6 or 8). Colour ids: 0 empty, 1..N the ball theme's
// palette, N + 1 the hidden colour. Within the usable range all empty slots
// lie above all filled ones, and every edit here keeps that.
//
// The rules need two facts owned by the board: whether the Hint prop reveals
// hidden layers (isUseHint) and the largest capacity on the board
// (MaxColorCount). They come in a TubeRules value, so the scene, the solver
// and the tests apply exactly the same rules.

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "Tovalen/Engine/Render/Types.h"
#include "Tovalen/Plugin/Json/JObject.h"

namespace Tovalen::GameClient {

using Color = Engine::Render::Color;

// The board facts the rules read, and the colour lookup for FluidTop.Color
// (opaque white when unset or for id 0).
struct TubeRules {
    bool isUseHint = false;
    int MaxColorCount = 4;
    std::function<Color(int colorId)> colorOf;

    Color ColorOf(int colorId) const;
};

struct FluidTop {
    int EmptyNum = 0;     // empty usable slots
    int TopColorId = 0;   // 0 when the tube is empty
    int TopColorNum = 0;  // layers the top run holds (after the hidden clip)
    Engine::Render::Color Color;
};

struct FluidBottom {
    int EmptyNum = 0;
    int BottomColorId = 0;
    int BottomColorNum = 0;
    Engine::Render::Color Color;
};

class TubeInfo {
public:
    std::vector<int> ColorIds;
    bool IsAdd = false;
    int AddCount = 0;        // the added tube: open slots, counted from the bottom
    bool IsHide = false;
    int CurtainTarget = 0;   // > 0: covered until a tube of this colour completes
    bool IsCurtainOpen = false;
    bool ShowBottomOnHide = false;
    int hideCount = 0;       // hidden layers counted from the bottom

    TubeInfo() = default;
    // From a level entry's colour ids; a hidden tube hides all but its top layer.
    TubeInfo(std::vector<int> colorIds, bool isHide);
    // From the saved form; missing keys read as 0 / false / empty.
    explicit TubeInfo(const Plugin::Json::JObject& json);
    Plugin::Json::JObjectPtr ToJson() const;

    int Capacity() const { return static_cast<int>(ColorIds.size()); }
    // First index of the usable range: closed slots of the added tube lie above it.
    int UsableStart() const;
    bool IsCurtainLocked() const { return CurtainTarget > 0 && !IsCurtainOpen; }
    // 0 while the Hint prop reveals, else hideCount.
    int HideCount(const TubeRules& rules) const { return rules.isUseHint ? 0 : hideCount; }

    FluidTop GetFluidTop(const TubeRules& rules) const;
    FluidBottom GetFluidBottom(const TubeRules& rules) const;

    void SetCurtainTarget(int target);
    // Opens the curtain when colorId is its target and it is closed.
    bool OpenCurtain(int colorId);
    void SetShowBottomOnHide(bool show);
    // The reveal step after this tube gave layers away; true when hideCount fell.
    bool ResetHideCount(const TubeRules& rules);

    // --- array edits (the rules decide what is legal; these only move ids) --
    // Clears up to num slots of colorId from the top; stops at another colour.
    int PourTopFluidColor(int colorId, int num);
    // Fills up to num empty usable slots with colorId from the bottom upwards.
    int StartAddNewFluid(int colorId, int num);
    // Clears up to num bottom slots of colorId and drops the rest down.
    int PourBottomFluidColor(int colorId, int num);
    // Undo on the target: clears up to num top slots holding the top colour.
    int RemoveTopFluidColor(int num);
    // Undo on the source: puts num layers of colorId back (at the bottom when
    // isBottom, shifting the rest up; else on top).
    void AddFluidColorImmediately(int colorId, int num, bool isBottom);
};

// --- rules over tubes -------------------------------------------------------
bool CheckPour(const TubeInfo& source, const TubeInfo& target, const TubeRules& rules);
bool CheckPourBottom(const TubeInfo& source, const TubeInfo& target, const TubeRules& rules);
bool CheckIsFinished(const TubeInfo& tube, const TubeRules& rules);
bool CheckIsEmpty(const TubeInfo& tube);
bool IsWin(const std::vector<TubeInfo>& tubes, const TubeRules& rules);
bool IsMeaningfulMove(const TubeInfo& source, const TubeInfo& target, const TubeRules& rules);

// --- level strings ----------------------------------------------------------
// One LevelInfo entry ("0,0,1,2", bottom slot first, -1 empty) as ColorIds
// (top first, palette index + 1). Every colour met is appended to
// distinctColors on its first appearance. None, with a log line, for a part
// that is not an int32 or is below -1; an empty entry gives an empty list.
std::optional<std::vector<int>> ParseTubeEntry(std::string_view entry, std::vector<int>& distinctColors);

}  // namespace Tovalen::GameClient
