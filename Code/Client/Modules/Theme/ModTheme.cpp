/*
 * Keeps one skin number per kind and converts it to item identifiers and picture paths by adding
 * or subtracting the kind's base. Saved numbers come in through InitInfo and go out through
 * ToJson, while SelectTheme changes one during play and then calls SaveInfo. Loading and selecting
 * check against the same counts, but the fields are public, so code that writes them directly has
 * to keep the range itself.
 */
#include "Client/Modules/Theme/ModTheme.h"

#include "Client/Client.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Client/Modules/Item/ItemEnum.h"
#include "Client/SavedValue.h"
#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Plugin/Json/JObject.h"

namespace Tovalen::GameClient {

using Plugin::Json::JObject;
using Plugin::Json::JObjectPtr;

namespace {

constexpr int32_t kWallPaper = ToInt(ItemType::WallPaper);
constexpr int32_t kBall = ToInt(ItemType::BallTheme);
constexpr int32_t kBottle = ToInt(ItemType::BottleTheme);

ModTheme* Theme() { return Client::Inst ? Client::Inst->Theme : nullptr; }

// A saved number outside the kind's skins would ask the board for a cup or
// palette that does not exist: it reads as the first skin, and says so.
int32_t ReadTheme(const JObjectPtr& saved, const char* key, int32_t count) {
    const Plugin::Json::JTokenPtr token = saved ? saved->At(key) : nullptr;
    // A key that was never saved is normal, so it takes the first skin without a warning.
    if (!token || token->IsNone()) return 1;
    const int32_t n = SavedValue::ReadInt(token, 0, 0, SavedValue::IntMax);
    if (n >= 1 && n <= count) return n;
    Client::LogWarning(std::string("[ModTheme] saved ") + key + " = " + token->ToString() + " is not a skin 1.." +
                       std::to_string(count) + ": the first one is used");
    return 1;
}

}  // namespace

int32_t ModTheme::CountOf(int32_t type) {
    switch (type) {
        case kWallPaper: return WallPaperCount;
        case kBall: return BallCount;
        case kBottle: return BottleCount;
        default: return 0;
    }
}

// Points into this module, so SelectTheme can write any kind through one path. It must accept the
// same types as CountOf.
int32_t* ModTheme::Slot(int32_t type) {
    switch (type) {
        case kWallPaper: return &CurrentWallPaper;
        case kBall: return &CurrentBall;
        case kBottle: return &CurrentBottle;
        default: return nullptr;
    }
}

int32_t ModTheme::CurrentThemeId(int32_t type) const {
    switch (type) {
        case kWallPaper: return kWallPaper + CurrentWallPaper;
        case kBall: return kBall + CurrentBall;
        case kBottle: return kBottle + CurrentBottle;
        default: return 0;
    }
}

bool ModTheme::SelectTheme(int32_t type, int32_t id) {
    int32_t* slot = Slot(type);
    const int32_t n = id - type;
    // For wallpapers, 6013 gives 13 and passes, while 6000 gives 0 and 6014 gives 14, so both are
    // refused.
    if (slot == nullptr || n < 1 || n > CountOf(type)) {
        Client::LogError("[ModTheme] SelectTheme(" + std::to_string(type) + ", " + std::to_string(id) +
                         "): no such skin, the current one stays");
        return false;
    }
    *slot = n;
    Client::Log("[ModTheme] skin " + std::to_string(id) + " in use");
    SaveInfo(false);
    return true;
}

// Wallpaper 6003 gives "Theme/WallPaper/WallPaper_Bg_3" outside the shop. Bottles and balls have
// one picture, so isShop changes nothing for them. The number is not compared with CountOf here.
std::string ModTheme::SpritePath(int32_t type, int32_t id, bool isShop) {
    const std::string n = std::to_string(id - type);
    switch (type) {
        case kBottle: return "Theme/Shop/Bottle/Bottle_Shop_" + n;
        case kBall: return "Theme/Shop/Ball/Ball_Shop_" + n;
        case kWallPaper:
            return isShop ? "Theme/Shop/WallPaper/WallPaper_Shop_" + n : "Theme/WallPaper/WallPaper_Bg_" + n;
        default: return {};
    }
}

std::optional<Engine::Sprite> ModTheme::GetSprite(int32_t type, int32_t id, bool isShop) const {
    const std::string path = SpritePath(type, id, isShop);
    // CurrentTheme passes id 0 for an unknown type; the empty path ends that case here, before any
    // asset is requested.
    if (path.empty() || Client::Inst == nullptr) return std::nullopt;
    return Client::Inst->GetAssets().LoadSprite(path);
}

void ModTheme::PreLoad(Callback onDone) {
    // The hidden layers take the wallpaper's colour.
    GameLinks& links = Links();
    // A provider that is already installed is kept. The lambda looks the module up on each call
    // instead of capturing this, so it answers 1 once the client is gone.
    if (!links.CurrentWallpaper)
        links.CurrentWallpaper = [] { return Theme() != nullptr ? Theme()->CurrentWallPaper : 1; };
    IModBase::PreLoad(std::move(onDone));
}

void ModTheme::InitInfo(const JObjectPtr& info, Callback onDone) {
    const Plugin::Json::JTokenPtr entry = info ? info->At("ModTheme") : nullptr;
    // Stays null when the entry is absent or of the wrong kind, and ReadTheme then gives 1 for all
    // three.
    JObjectPtr saved;
    if (entry && entry->IsObject()) saved = entry->OptObject();
    else if (entry && !entry->IsNone())
        Client::LogWarning("[ModTheme] saved state is not an object: the first skins are used");
    CurrentWallPaper = ReadTheme(saved, "CurrentWallPaper", WallPaperCount);
    CurrentBall = ReadTheme(saved, "CurrentBall", BallCount);
    CurrentBottle = ReadTheme(saved, "CurrentBottle", BottleCount);
    IModBase::InitInfo(info, std::move(onDone));
}

void ModTheme::ResetInfo() {
    // Numbers start at 1, so 0 would name no skin.
    CurrentWallPaper = CurrentBall = CurrentBottle = 1;
    IModBase::ResetInfo();
}

// The keys must stay the same as those InitInfo reads, or a saved choice falls back to the first
// skin.
JObjectPtr ModTheme::ToJson() {
    auto json = JObject::New();
    json->Set("CurrentWallPaper", CurrentWallPaper);
    json->Set("CurrentBall", CurrentBall);
    json->Set("CurrentBottle", CurrentBottle);
    return json;
}

}  // namespace Tovalen::GameClient
