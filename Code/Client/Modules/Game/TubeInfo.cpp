/*
 * Judges and edits the coloured layers of a tube, from reading a level string to deciding the win.
 * GetFluidTop and GetFluidBottom boil ColorIds down to summaries, and the pour checks decide from
 * those; the edit methods move ids without asking whether the move is legal. A pour is therefore a
 * check, a clear on the source, a fill on the target and then ResetHideCount on the source, which
 * has to see the array after the clear. Hidden layers keep their real ids: hideCount merely limits
 * how long a run is reported.
 */
#include "TubeInfo.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "Client/SavedValue.h"
#include "Tovalen/Plugin/Json/JArray.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::GameClient {

using Plugin::Json::JArray;
using Plugin::Json::JObject;

Color TubeRules::ColorOf(int colorId) const {
    if (colorId == 0 || !colorOf) return Color{1, 1, 1, 1};
    return colorOf(colorId);
}

TubeInfo::TubeInfo(std::vector<int> colorIds, bool isHide) : ColorIds(std::move(colorIds)), IsHide(isHide) {
    // Counts through Capacity(), not the parameter, which has been moved from. Four slots give 3
    // hidden layers; no slots give 0 instead of -1.
    if (isHide) hideCount = std::max(0, Capacity() - 1);
}

TubeInfo::TubeInfo(const JObject& json) {
    using namespace SavedValue;
    auto ids = json.At("ColorIds")->OptArray();
    // No cup holds more than 8; a longer list is a damaged tube either way
    // (the board's sound-tube check drops it), so it is not copied whole.
    constexpr int32_t kLongestRead = 9;
    ColorIds.reserve(static_cast<std::size_t>(std::min(ids->Count(), kLongestRead)));
    for (const auto& id : *ids) {
        if (static_cast<int32_t>(ColorIds.size()) == kLongestRead) break;
        // Not a number: -1, which no sound tube holds.
        ColorIds.push_back(ReadInt(id, -1, -1, IntMax));
    }
    IsAdd = ReadBool(json.At("IsAdd"), false);
    // ColorIds must be filled before this line: its length is the upper bound for AddCount and,
    // below, for HideCount.
    AddCount = ReadInt(json.At("AddCount"), 0, 0, Capacity());
    IsHide = ReadBool(json.At("IsHide"), false);
    CurtainTarget = ReadCount(json.At("CurtainTarget"));
    IsCurtainOpen = ReadBool(json.At("IsCurtainOpen"), false);
    ShowBottomOnHide = ReadBool(json.At("ShowBottomOnHide"), false);
    hideCount = ReadInt(json.At("HideCount"), 0, 0, Capacity());
}

Plugin::Json::JObjectPtr TubeInfo::ToJson() const {
    auto json = JObject::New();
    auto ids = JArray::New();
    ids->Reserve(ColorIds.size());
    for (int id : ColorIds) ids->Add(id);
    json->Set("ColorIds", ids);
    json->Set("IsAdd", IsAdd);
    json->Set("AddCount", AddCount);
    json->Set("IsHide", IsHide);
    json->Set("CurtainTarget", CurtainTarget);
    json->Set("IsCurtainOpen", IsCurtainOpen);
    json->Set("ShowBottomOnHide", ShowBottomOnHide);
    // The raw field, not HideCount(rules): a save made while the hint reveals must still remember
    // what was hidden.
    json->Set("HideCount", hideCount);
    return json;
}

int TubeInfo::UsableStart() const {
    // A saved AddCount outside 0..capacity would put the range outside the
    // array; clamp so a damaged save cannot index out of bounds.
    return IsAdd ? std::clamp(Capacity() - AddCount, 0, Capacity()) : 0;
}

// One pass from the top: count empties, take the first colour met, extend its run, stop at the
// next colour. [0,2,2,1] gives EmptyNum 1, TopColorId 2, TopColorNum 2.
FluidTop TubeInfo::GetFluidTop(const TubeRules& rules) const {
    FluidTop top;
    for (int i = UsableStart(); i < Capacity(); ++i) {
        const int id = ColorIds[static_cast<std::size_t>(i)];
        if (id == 0) {
            ++top.EmptyNum;
        } else if (top.TopColorId == 0 || id == top.TopColorId) {
            top.TopColorId = id;
            ++top.TopColorNum;
        } else {
            break;
        }
    }
    const int hidden = HideCount(rules);
    // A hidden layer of the same colour must not pour along with the visible one, so the run is
    // cut. The cut needs slot 0 filled, which lets ResetHideCount read the full run after a pour
    // has emptied that slot.
    if (!rules.isUseHint && IsHide && top.TopColorNum >= 2 && !ColorIds.empty() && ColorIds[0] != 0) {
        if (ShowBottomOnHide && hidden >= 1) {
            // Filled layers less the hidden ones less the shown bottom one: 4 - 0 - 2 - 1 leaves 1
            // in a full tube of four. The inner max keeps at least one layer pourable.
            top.TopColorNum = std::min(top.TopColorNum, std::max(1, Capacity() - top.EmptyNum - hidden - 1));
        } else if (hidden == Capacity() - 1) {
            top.TopColorNum = 1;
        }
    }
    top.Color = rules.ColorOf(top.TopColorId);
    return top;
}

FluidBottom TubeInfo::GetFluidBottom(const TubeRules& rules) const {
    FluidBottom bottom;
    const int start = UsableStart();
    for (int i = start; i < Capacity(); ++i) {
        if (ColorIds[static_cast<std::size_t>(i)] == 0) ++bottom.EmptyNum;
    }
    // Relies on the empties lying above the filled slots: start + EmptyNum is then the topmost
    // filled index, and no id read here is 0.
    for (int i = Capacity() - 1; i >= start + bottom.EmptyNum; --i) {
        const int id = ColorIds[static_cast<std::size_t>(i)];
        if (bottom.BottomColorId == 0) {
            bottom.BottomColorId = id;
            bottom.BottomColorNum = 1;
        } else if (id == bottom.BottomColorId) {
            ++bottom.BottomColorNum;
        } else {
            break;
        }
    }
    // With layers hidden, the shown bottom one stands alone; a longer run would give away the
    // colour above it.
    if (!rules.isUseHint && IsHide && ShowBottomOnHide && HideCount(rules) >= 1 && bottom.BottomColorNum >= 2)
        bottom.BottomColorNum = 1;
    bottom.Color = rules.ColorOf(bottom.BottomColorId);
    return bottom;
}

void TubeInfo::SetCurtainTarget(int target) {
    CurtainTarget = target;
    IsCurtainOpen = target <= 0;
}

bool TubeInfo::OpenCurtain(int colorId) {
    if (CurtainTarget <= 0 || colorId != CurtainTarget || IsCurtainOpen) return false;
    IsCurtainOpen = true;
    return true;
}

void TubeInfo::SetShowBottomOnHide(bool show) {
    ShowBottomOnHide = show;
    // Rebuilt from the capacity, so earlier reveals are forgotten. Four slots hide 2 layers when
    // the bottom shows, else 3.
    if (IsHide) hideCount = std::max(0, Capacity() - (show ? 2 : 1));
}

// Call it after the source was cleared. [1,2,2,3] with 3 hidden becomes [0,2,2,3]: 3 layers are
// filled, the count of 3 drops by the new top run of 2, and 1 stays hidden. While fewer layers are
// hidden than filled, one still shows and the count stays.
bool TubeInfo::ResetHideCount(const TubeRules& rules) {
    const int old = hideCount;
    const FluidTop t = GetFluidTop(rules);
    const int filled = Capacity() - t.EmptyNum;
    if (filled <= 0) {
        hideCount = 0;
    } else if (ShowBottomOnHide) {
        // The top and bottom layers show, so the filled ones less 2 are hidden. A count that
        // reached 0 stays 0.
        hideCount = hideCount > 0 ? std::max(filled - 2, 0) : 0;
    } else {
        int c = hideCount;
        if (c >= filled) c -= t.TopColorNum;  // the whole new top run shows at once
        hideCount = std::max(0, c < filled ? c : filled - 1);
    }
    return hideCount < old;
}

int TubeInfo::PourTopFluidColor(int colorId, int num) {
    int cleared = 0;
    for (auto& slot : ColorIds) {
        if (cleared >= num) break;
        if (slot == 0) continue;
        if (slot != colorId) break;
        slot = 0;
        ++cleared;
    }
    return cleared;
}

int TubeInfo::StartAddNewFluid(int colorId, int num) {
    int filled = 0;
    for (int i = Capacity() - 1; i >= UsableStart() && filled < num; --i) {
        auto& slot = ColorIds[static_cast<std::size_t>(i)];
        if (slot == 0) {
            slot = colorId;
            ++filled;
        }
    }
    return filled;
}

int TubeInfo::PourBottomFluidColor(int colorId, int num) {
    int cleared = 0;
    for (int i = Capacity() - 1; i >= 0 && cleared < num; --i) {
        auto& slot = ColorIds[static_cast<std::size_t>(i)];
        if (slot != colorId) break;
        slot = 0;
        ++cleared;
    }
    if (cleared == 0) return 0;
    // Going from the bottom up reads each slot before it is overwritten. [0,1,2,2] less two 2s is
    // [0,1,0,0], which drops to [0,0,0,1].
    for (int j = Capacity() - 1; j >= 0; --j) {
        ColorIds[static_cast<std::size_t>(j)] = j >= cleared ? ColorIds[static_cast<std::size_t>(j - cleared)] : 0;
    }
    return cleared;
}

int TubeInfo::RemoveTopFluidColor(int num) {
    int top = 0;
    for (int id : ColorIds) {
        if (id != 0) {
            top = id;
            break;
        }
    }
    return top == 0 ? 0 : PourTopFluidColor(top, num);
}

void TubeInfo::AddFluidColorImmediately(int colorId, int num, bool isBottom) {
    if (num <= 0) return;
    if (!isBottom) {
        StartAddNewFluid(colorId, num);
        return;
    }
    const int cap = Capacity();
    num = std::min(num, cap);
    // Moves ids towards the top and overwrites the first num slots, so those must be empty.
    // [0,0,0,1] with two 2s becomes [0,1,2,2], the reverse of PourBottomFluidColor.
    for (int j = 0; j < cap - num; ++j) ColorIds[static_cast<std::size_t>(j)] = ColorIds[static_cast<std::size_t>(j + num)];
    for (int j = cap - num; j < cap; ++j) ColorIds[static_cast<std::size_t>(j)] = colorId;
}

bool CheckPour(const TubeInfo& source, const TubeInfo& target, const TubeRules& rules) {
    if (source.IsCurtainLocked() || target.IsCurtainLocked()) return false;
    const FluidTop s = source.GetFluidTop(rules);
    const FluidTop d = target.GetFluidTop(rules);
    // One free slot is enough: a run longer than the space may still be poured in part.
    return s.TopColorId != 0 && (d.TopColorId == 0 || d.TopColorId == s.TopColorId) && d.EmptyNum > 0;
}

bool CheckPourBottom(const TubeInfo& source, const TubeInfo& target, const TubeRules& rules) {
    if (source.IsCurtainLocked() || target.IsCurtainLocked()) return false;
    const FluidBottom b = source.GetFluidBottom(rules);
    const FluidTop d = target.GetFluidTop(rules);
    return b.BottomColorId != 0 && (d.TopColorId == 0 || d.TopColorId == b.BottomColorId) && d.EmptyNum > 0;
}

bool CheckIsFinished(const TubeInfo& tube, const TubeRules& rules) {
    // A tube shorter than the board's largest cannot count as finished, even in one colour, so a
    // win needs it empty.
    if (tube.Capacity() < rules.MaxColorCount || tube.ColorIds.empty()) return false;
    const int first = tube.ColorIds.front();
    return first != 0 && std::all_of(tube.ColorIds.begin(), tube.ColorIds.end(), [&](int id) { return id == first; });
}

bool CheckIsEmpty(const TubeInfo& tube) {
    return std::all_of(tube.ColorIds.begin(), tube.ColorIds.end(), [](int id) { return id == 0; });
}

// A locked curtain blocks the win even over an empty or complete tube. An empty list counts as a
// win.
bool IsWin(const std::vector<TubeInfo>& tubes, const TubeRules& rules) {
    return std::all_of(tubes.begin(), tubes.end(), [&](const TubeInfo& t) {
        return !t.IsCurtainLocked() && (CheckIsFinished(t, rules) || CheckIsEmpty(t));
    });
}

bool IsMeaningfulMove(const TubeInfo& source, const TubeInfo& target, const TubeRules& rules) {
    if (!CheckPour(source, target, rules)) return false;
    const FluidTop s = source.GetFluidTop(rules);
    const FluidTop d = target.GetFluidTop(rules);
    // Pouring into an empty tube passes. Onto its own colour the whole run must fit: 3 layers for
    // 2 free slots would just split the run.
    return s.TopColorId != d.TopColorId || d.EmptyNum >= s.TopColorNum;
}

std::optional<std::vector<int>> ParseTubeEntry(std::string_view entry, std::vector<int>& distinctColors) {
    std::vector<int> ids;
    if (entry.empty()) return ids;
    std::vector<int> seen;  // joins distinctColors only when the whole entry reads
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = entry.find(',', start);
        const std::string_view part = entry.substr(start, comma == std::string_view::npos ? entry.npos : comma - start);
        int v = 0;
        auto r = std::from_chars(part.data(), part.data() + part.size(), v);
        // from_chars stops at the first non-digit without an error, so comparing r.ptr with the
        // end is what rejects "1x". An empty part, as after a trailing comma, fails through r.ec.
        if (r.ec != std::errc() || r.ptr != part.data() + part.size() || v < -1) {
            Plugin::Util::LogError(fmt::format("[TubeInfo] Bad level entry \"{}\": \"{}\" is not a palette index", entry, part));
            return std::nullopt;
        }
        ids.push_back(v + 1);
        if (v != -1) seen.push_back(v + 1);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    for (int id : seen) {
        if (std::find(distinctColors.begin(), distinctColors.end(), id) == distinctColors.end())
            distinctColors.push_back(id);
    }
    // The entry lists the bottom first: "0,0,1,2" is collected as 1,1,2,3 and returned as 3,2,1,1.
    std::reverse(ids.begin(), ids.end());
    return ids;
}

}  // namespace Tovalen::GameClient
