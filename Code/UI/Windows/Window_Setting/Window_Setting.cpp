/*
 * Drives the settings window: switches, a grid of buttons that closes up around hidden ones, and a
 * scroll list of achievements below it. Refresh() is the centre: it reads the audio players,
 * configuration and client modules into the props, commits them, and lays out the buttons and then
 * the list under them. Each switch handler changes its module first and then calls Flipped(),
 * which refreshes before it animates. Achievement events are heard from the first open until the
 * close, and refresh the cells where they stand.
 */
#include "UI/Windows/Window_Setting/Window_Setting.h"

#include <algorithm>
#include <string_view>

#include "Audio/AudioManager.h"
#include "Client/Client.h"
#include "Client/Modules/Ad/ModAd.h"
#include "Client/Modules/Level/ModLevel.h"
#include "Client/Modules/Player/ModPlayer.h"
#include "Tovalen/Engine/Scene/NodeTweens.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "Tovalen/Plugin/Util/Format.h"
#include "UI/Windows/Window_RemoveAds/Window_RemoveAds.h"
#include "UI/WindowEnum.h"
#include "UI/Windows/Flow/FlowKit.h"
#include "UI/Windows/Window_Shop/Window_Shop.h"
#include "Util/KitLocal.h"

namespace Tovalen::GameUI {

using GameClient::Client;
using P = Props_Window_Setting;

namespace {

std::string OnOff(bool on) { return GameClient::KitLocal(on ? "On" : "Off"); }

// Null without a client, so a caller that gets a configuration may also use Client::Inst.
GameClient::ModConfig* Config() { return Client::Inst ? Client::Inst->Config : nullptr; }

// The switch cells: the row's node name and its three fields.
struct SwitchCell {
    const char* row;
    // Pointers to members let one table serve both the schema in Describe() and the updates in
    // ShowSwitch().
    bool P::*on;
    bool P::*off;
    std::string P::*state;
};
constexpr SwitchCell kSwitches[] = {
    {"Music", &P::actMusicOn, &P::actMusicOff, &P::txtMusic},
    {"Sound", &P::actSoundOn, &P::actSoundOff, &P::txtSound},
    {"Vibration", &P::actVibrationOn, &P::actVibrationOff, &P::txtVibration},
    {"Symbols", &P::actSymbolsOn, &P::actSymbolsOff, &P::txtSymbols},
};

// Both tracks are set together, so exactly one of them shows.
void ShowSwitch(P& props, const SwitchCell& cell, bool on) {
    props.*cell.on = on;
    props.*cell.off = !on;
    props.*cell.state = OnOff(on);
}

const SwitchCell& Cell(const char* row) {
    for (const SwitchCell& cell : kSwitches)
        if (std::string_view(cell.row) == row) return cell;
    // A name not in the table falls back to the first row, Music, so a misspelt row would change
    // the wrong switch.
    return kSwitches[0];
}

}  // namespace

void P::Describe(Engine::PropsSchema<P>& s) {
    // The row name builds field names and node paths alike: "Music" gives "actMusicOn" at
    // "Content/Music/BtnSwitch/On". Renaming a row therefore means changing the layout too.
    for (const SwitchCell& cell : kSwitches) {
        const std::string row = cell.row;
        const std::string base = "Content/" + row + "/";
        s.Field("act" + row + "On", base + "BtnSwitch/On", cell.on);
        s.Field("act" + row + "Off", base + "BtnSwitch/Off", cell.off);
        s.Field("txt" + row, base + "State", cell.state);
    }
    s.Field("actVibration", "Content/Vibration", &P::actVibration);
    s.Field("actBtnStageTask", "Content/BtnStageTask", &P::actBtnStageTask);
    s.Field("actStageTaskRedPoint", "Content/BtnStageTask/RedPoint", &P::actStageTaskRedPoint);
    s.Field("actBtnLeaderboard", "Content/BtnLeaderboard", &P::actBtnLeaderboard);
    s.Field("actBtnContact", "Content/BtnContact", &P::actBtnContact);
    s.Field("actBtnNoAds", "Content/BtnNoAds", &P::actBtnNoAds);
    s.Field("actBtnRestore", "Content/BtnRestore", &P::actBtnRestore);
    s.Field("actLinks", "Content/Links", &P::actLinks);
    s.Field("actAchieve", "Content/Achieve", &P::actAchieve);
    s.Field("txtVersion", "Content/Version", &P::txtVersion);
}

void Window_Setting::OnLoad() {
    GameWindow::OnLoad();
    BindButton("Content/Music/BtnSwitch", &Window_Setting::BtnMusic);
    BindButton("Content/Sound/BtnSwitch", &Window_Setting::BtnSound);
    BindButton("Content/Vibration/BtnSwitch", &Window_Setting::BtnVibration);
    BindButton("Content/Symbols/BtnSwitch", &Window_Setting::BtnSymbols);
    BindButton("Content/BtnReset", &Window_Setting::BtnReset);
    BindButton("Content/BtnStageTask", &Window_Setting::BtnStageTask);
    BindButton("Content/BtnLeaderboard", &Window_Setting::BtnLeaderboard);
    BindButton("Content/BtnContact", &Window_Setting::BtnContact);
    BindButton("Content/BtnShop", &Window_Setting::BtnShop);
    BindButton("Content/BtnNoAds", &Window_Setting::BtnNoAds);
    BindButton("Content/BtnRestore", &Window_Setting::BtnRestore);
    BindButton("Content/Links/BtnTerms", &Window_Setting::BtnTerms);
    BindButton("Content/Links/BtnPrivacy", &Window_Setting::BtnPrivacy);
}

void Window_Setting::OnFirstOpen() {
    // The flag prevents a second subscription, which would need a second removal. Without an event
    // module it stays false, so a later first open tries again.
    if (subscribed_ || !Client::Inst || !Client::Inst->Event) return;
    const auto listener = GameClient::Listener::Member(this, &Window_Setting::OnAchieveEvent);
    Client::Inst->Event->AddEvent(GameClient::EventEnum::RefreshAchieve, listener);
    Client::Inst->Event->AddEvent(GameClient::EventEnum::GetAchieveReward, listener);
    subscribed_ = true;
}

void Window_Setting::OnOpen(const Engine::UIMessage*) {
    Refresh();
    RefreshAchieve();
}

void Window_Setting::OnClose() {
    // The destructor calls this as well; after a normal close the cleared flag makes that second
    // call do nothing.
    if (!subscribed_ || !Client::Inst || !Client::Inst->Event) return;
    // Built from the same object and method as in OnFirstOpen(), so that it names the listener
    // added there.
    const auto listener = GameClient::Listener::Member(this, &Window_Setting::OnAchieveEvent);
    Client::Inst->Event->RemoveEvent(GameClient::EventEnum::RefreshAchieve, listener);
    Client::Inst->Event->RemoveEvent(GameClient::EventEnum::GetAchieveReward, listener);
    subscribed_ = false;
}

void Window_Setting::OnAchieveEvent(GameClient::EventEnum, const GameClient::EventArgs&) {
    // The cells keep their tiers and places here; a changed order shows only at the next OnOpen().
    for (auto& cell : cells_) cell->Refresh();
    Refresh();
}

void Window_Setting::RefreshAchieve() {
    Engine::Node* list = Flow::Part(*this, "Content/Achieve/Content");
    const GameClient::ModAchieve* achieve = Client::Inst ? Client::Inst->Achieve : nullptr;
    if (!list || !achieve) return;
    const std::vector<GameClient::AchieveLevelInfo*> tiers = achieve->SortedAchieveInfos();
    while (cells_.size() < tiers.size()) {
        auto cell = std::make_unique<Component_Achieve>(*list, [this] { Refresh(); });
        // A cell whose layout did not build is not added, so without this break the loop would
        // never end.
        if (!cell->Root()) break;
        cells_.push_back(std::move(cell));
    }
    // The loop runs over the cells, not the tiers: surplus cells from a longer list are hidden,
    // and tiers beyond the last cell that could be built are left out.
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        Engine::Node* root = cells_[i]->Root();
        const bool shown = i < tiers.size();
        root->SetActive(shown);
        if (!shown) continue;
        cells_[i]->Open(*tiers[i]);
        root->SetAnchorMin({0.5f, 1});
        root->SetAnchorMax({0.5f, 1});
        // Cells hang from the list's top edge, each placed by its centre: the first at -(0 + 75) =
        // -75, the second at -(160 + 75) = -235, which leaves a gap of 10.
        root->SetAnchoredPosition({0, -(kCellPitch * static_cast<float>(i) + Component_Achieve::kHeight / 2)});
    }
    // The height covers every tier, so five tiers make it 800.
    list->SetSizeDelta({list->SizeDelta().x, kCellPitch * static_cast<float>(tiers.size())});
}

void Window_Setting::Refresh() {
    const auto* audio = Audio::AudioManager::Instance();
    // Without an audio manager both switches show as off.
    const bool music = audio && !audio->MusicPlayer.IsMute();
    const bool sound = audio && !audio->SfxPlayer.IsMute();
    const GameClient::ModConfig* config = Config();
    const bool vibration = config && config->IsVibrationOn();
    const bool symbols = config && config->IsColorSymbolsOn();
    ShowSwitch(props, Cell("Music"), music);
    ShowSwitch(props, Cell("Sound"), sound);
    ShowSwitch(props, Cell("Vibration"), vibration);
    ShowSwitch(props, Cell("Symbols"), symbols);
    // Whether the vibration row shows at all is separate from whether vibration is on.
    props.actVibration = config && config->VibrationEnable;
    const int64_t unlocked = Client::Inst && Client::Inst->Level ? Client::Inst->Level->UnlockedLevel : 0;
    const bool removed = Client::Inst && Client::Inst->Ad && Client::Inst->Ad->IsRemoveAd();
    props.actLinks = true;
    const GameClient::ModStageTask* stage = Client::Inst ? Client::Inst->StageTask : nullptr;
    // This is false when the module is absent, and the red point tests it first, so stage is not
    // dereferenced when null.
    props.actBtnStageTask = stage && stage->IsUnlock();
    // The challenge waits for the player: a reward to take, or today's tasks not yet seen.
    props.actStageTaskRedPoint = props.actBtnStageTask && (stage->CanGetTaskReward() || !stage->ShowIntro);
    props.actAchieve = Client::Inst && Client::Inst->Achieve;
    props.actBtnLeaderboard = config && config->LeaderboardEnable && unlocked >= config->unlock_rank;
    props.actBtnContact = config && config->EmailEnable;
    // Once ads are removed this button goes, while restore stays as long as purchases are enabled.
    props.actBtnNoAds = config && config->IAPEnable && !removed;
    props.actBtnRestore = config && config->IAPEnable;
    props.txtVersion = config ? Plugin::Util::Format("v{0}({1})", config->Version, std::to_string(config->VersionCode))
                              : std::string();
    Commit();
    // Placement reads the visibility flags set above, and the list needs the bottom edge that
    // PlaceButtons() returns, so this comes last.
    PlaceList(PlaceButtons());
}

void Window_Setting::PlaceList(float top) {
    Engine::Node* view = Flow::Part(*this, "Content/Achieve");
    if (!view) return;
    const float upper = top - kListGap;
    // With all seven buttons the grid ends at -248, so the list starts at -270, is 360 high and
    // has its centre at -450. One cell pitch is the least height, even if the list then reaches
    // below kListBottom.
    const float height = std::max(kCellPitch, upper - kListBottom);
    view->SetSizeDelta({view->SizeDelta().x, height});
    view->SetAnchoredPosition({0, upper - height / 2});
}

float Window_Setting::PlaceButtons() {
    // The buttons that show fill the grid in order, two to a row, so a hidden
    // one leaves no hole; a last one alone sits in the middle.
    struct Entry {
        const char* path;
        bool shown;
    };
    const Entry entries[] = {{"Content/BtnReset", true},
                             {"Content/BtnShop", true},
                             {"Content/BtnNoAds", props.actBtnNoAds},
                             {"Content/BtnRestore", props.actBtnRestore},
                             {"Content/BtnLeaderboard", props.actBtnLeaderboard},
                             {"Content/BtnContact", props.actBtnContact},
                             {"Content/BtnStageTask", props.actBtnStageTask}};
    int count = 0;
    for (const Entry& e : entries) count += e.shown ? 1 : 0;
    int slot = 0;
    // Starts at the grid's top edge, 118 + 48 = 166, which is the result if no button is placed.
    float bottom = kGridTop + kButtonHalf;
    for (const Entry& e : entries) {
        Engine::Node* node = e.shown ? Flow::Part(*this, e.path) : nullptr;
        // A shown button whose node is not found takes no slot, though it was included in count.
        if (!node) continue;
        // With five buttons the last has slot 4, an even slot with no partner, so it gets x 0 and
        // y 118 - 2 * 106 = -94.
        const bool alone = slot % 2 == 0 && slot == count - 1;
        const float x = alone ? 0.0f : (slot % 2 == 0 ? -kGridColumn : kGridColumn);
        const float y = kGridTop - kGridRow * static_cast<float>(slot / 2);
        node->SetAnchoredPosition({x, y});
        bottom = y - kButtonHalf;
        ++slot;
    }
    return bottom;
}

void Window_Setting::Pulse(const std::string& row, bool on) {
    Engine::Node* node = Flow::Part(*this, "Content/" + row + "/BtnSwitch");
    if (!node) return;
    auto& tweens = Manager().Tweens();
    // The switch grows to 1.12 in 0.08 and returns to 1 in another 0.08, ending with the knob's
    // slide of 0.16. The completion callback runs later, so it holds the node's handle instead of
    // its pointer.
    Engine::DoScale(tweens, GetScene(), node->Handle(), 1.12f, 0.08)
        .SetEase(Engine::Ease::OutSine)
        .SetUnscaledTime()
        .OnComplete([&tweens, scene = &GetScene(), h = node->Handle()] {
            Engine::DoScale(tweens, *scene, h, 1.0f, 0.08).SetEase(Engine::Ease::InSine).SetUnscaledTime();
        });
    // The knob of the track now shown slides over from the other side.
    if (Engine::Node* knob = Flow::Part(*this, "Content/" + row + "/BtnSwitch/" + (on ? "On" : "Off") + "/Knob")) {
        // Switched on, the knob starts at -45 and moves to 45; switched off, it goes the other
        // way.
        const Engine::Vec2 home{on ? kKnobTravel : -kKnobTravel, 0};
        knob->SetAnchoredPosition({-home.x, 0});
        Engine::DoMove(tweens, GetScene(), knob->Handle(), home, 0.16).SetEase(Engine::Ease::OutSine).SetUnscaledTime();
    }
}

void Window_Setting::Flipped(const char* row, const std::string& name, bool on) {
    // The refresh comes first so that the track now shown is already the right one when Pulse()
    // moves its knob.
    Refresh();
    Pulse(row, on);
    Client::Log("[Window_Setting] " + name + (on ? " on" : " off"));
}

void Window_Setting::BtnMusic() {
    auto* audio = Audio::AudioManager::Instance();
    if (!audio) return;
    // The new state is on exactly when the player is muted now, hence SetMute(!on) below.
    const bool on = audio->MusicPlayer.IsMute();
    audio->MusicPlayer.SetMute(!on);
    Flipped("Music", "music", on);
}

void Window_Setting::BtnSound() {
    auto* audio = Audio::AudioManager::Instance();
    if (!audio) return;
    const bool on = audio->SfxPlayer.IsMute();
    audio->SfxPlayer.SetMute(!on);
    // Voices have no switch of their own and follow this one; the state itself is read from
    // SfxPlayer alone.
    audio->VoicePlayer.SetMute(!on);
    Flipped("Sound", "sound", on);
}

void Window_Setting::BtnVibration() {
    GameClient::ModConfig* config = Config();
    if (!config) return;
    const bool on = !config->IsVibrationOn();
    // Stored before the sample vibration, so the setting is already on when the player module is
    // called.
    config->SetIsVibrationOn(on);
    // The player feels what was switched on.
    if (on && Client::Inst->Player)
        Client::Inst->Player->Vibration(GameClient::ModPlayer::VibrationDuration,
                                        GameClient::ModPlayer::VibrationAmplitude);
    Flipped("Vibration", "vibration", on);
}

void Window_Setting::BtnSymbols() {
    GameClient::ModConfig* config = Config();
    if (!config) return;
    const bool on = !config->IsColorSymbolsOn();
    config->SetIsColorSymbolsOn(on);
    Flipped("Symbols", "colour symbols", on);
}

// Only opens the confirmation; its yes button does the reset and closes this window.
void Window_Setting::BtnReset() { Manager().ShowWindow(ToInt(WindowEnum::Reset)); }

void Window_Setting::BtnStageTask() { Manager().ShowWindow(ToInt(WindowEnum::StageTaskIntro)); }

void Window_Setting::BtnLeaderboard() {
    if (Client::Inst && Client::Inst->Player) Client::Inst->Player->ShowLeaderboard();
}

void Window_Setting::BtnContact() {
    if (Client::Inst && Client::Inst->Player) Client::Inst->Player->Contact();
}

void Window_Setting::BtnShop() {
    // The settings close before the shop opens, unlike the remove-ads offer, which leaves them
    // open.
    Close();
    Window_Shop::Show("Setting");
}

void Window_Setting::BtnNoAds() { Window_RemoveAds::Show(); }

void Window_Setting::BtnRestore() {
    if (Client::Inst && Client::Inst->Player) Client::Inst->Player->RestoreIAP(true);
}

void Window_Setting::BtnTerms() {
    // An empty address makes the tap do nothing.
    if (const auto* config = Config(); config && !config->TermsURL.empty()) Client::Inst->Vask->OpenURL(config->TermsURL);
}

void Window_Setting::BtnPrivacy() {
    if (const auto* config = Config(); config && !config->PrivacyURL.empty())
        Client::Inst->Vask->OpenURL(config->PrivacyURL);
}

}  // namespace Tovalen::GameUI
