#pragma once
// The skins the player uses: one wallpaper, one ball theme (the liquids'
// palette) and one bottle style, each a number from 1. A skin's item
// identifier is its kind's base plus its number (wallpaper 3 is 6003), and
// the kind's base is its ItemType. Owning a skin is the bag's business; this
// module only remembers which one is in use and where its pictures are.
// Saved under "ModTheme" as {"CurrentWallPaper", "CurrentBall", "CurrentBottle"}.

#include <cstdint>
#include <optional>
#include <string>

#include "Client/IModBase.h"
#include "Tovalen/Engine/Scene/Sprite.h"

namespace Tovalen::GameClient {

class ModTheme : public IModBase {
public:
    ModTheme() : IModBase("ModTheme") {}

    // How many skins of each kind the game draws (the board's cup prefabs,
    // the ball-colour table, the wallpaper pictures).
    static constexpr int32_t WallPaperCount = 13;
    static constexpr int32_t BallCount = 6;
    static constexpr int32_t BottleCount = 6;

    int32_t CurrentWallPaper = 1;
    int32_t CurrentBall = 1;
    int32_t CurrentBottle = 1;

    // Item identifier of the skin in use for 6000, 7000 or 8000; 0 otherwise.
    int32_t CurrentThemeId(int32_t type) const;
    // Makes skin `id` current for its kind. Refused (logged, false) for
    // another type or an id outside the kind's skins. Published at once, so
    // the next write of any module carries it.
    bool SelectTheme(int32_t type, int32_t id);
    // The resource path of a skin's picture: the shop preview, or for a
    // wallpaper outside the shop the game background. Empty for other types.
    static std::string SpritePath(int32_t type, int32_t id, bool isShop);
    // The picture at that path; none when it does not load (logged by the assets).
    std::optional<Engine::Sprite> GetSprite(int32_t type, int32_t id, bool isShop) const;
    std::optional<Engine::Sprite> CurrentTheme(int32_t type) const {
        return GetSprite(type, CurrentThemeId(type), false);
    }
    // How many skins a kind has; 0 for other types.
    static int32_t CountOf(int32_t type);

    void PreLoad(Callback onDone) override;
    void InitInfo(const Plugin::Json::JObjectPtr& info, Callback onDone) override;
    void ResetInfo() override;
    std::string ToName() const override { return "ModTheme"; }
    Plugin::Json::JObjectPtr ToJson() override;

private:
    int32_t* Slot(int32_t type);
};

}  // namespace Tovalen::GameClient
