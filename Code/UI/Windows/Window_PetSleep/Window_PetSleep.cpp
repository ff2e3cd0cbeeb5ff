/*
 * Shows the sleeping dog's two pages and counts down to its waking. OnOpen sets the starting page
 * and the timers; Page slides to the second page once, and a tap may bring that forward. Tick asks
 * the pet module for the time left, writes it to the props and leaves through BtnContinue at zero.
 * paged_ and leaving_ keep the slide and the leaving from happening twice, while fade_ holds the
 * one volume fade that the music methods share.
 */
#include "UI/Windows/Window_PetSleep/Window_PetSleep.h"

#include "Audio/AudioManager.h"
#include "Client/Client.h"
#include "Game/PetController.h"
#include "Tovalen/Engine/Scene/NodeTweens.h"
#include "Tovalen/Engine/Tween/TweenManager.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "Tovalen/Plugin/Util/Format.h"
#include "Tovalen/Plugin/Util/Utility.h"
#include "UI/Components/Component_AlphaBG.h"
#include "Util/KitLocal.h"

namespace Tovalen::GameUI {

using P = Props_Window_PetSleep;

namespace {
constexpr const char* kSleepBgm = "Audio/Dog_SleepBgm";
constexpr double kFade = 0.5;
}  // namespace

void P::Describe(Engine::PropsSchema<P>& s) { s.Field("txtDes", "Content/2/Des", &P::txtDes); }

Window_PetSleep::Window_PetSleep(std::string assetPath) : GameWindow(std::move(assetPath)), steps_(*this) {}

std::string Window_PetSleep::CountDownText(int64_t remain) {
    return Plugin::Util::Format(GameClient::KitLocal("Awooo... Zzz let me nap,\nI'll be back in {0}!"),
                                Plugin::Util::Utility::Kit_NumToTime(remain, false));
}

void Window_PetSleep::OnLoad() {
    GameWindow::OnLoad();
    BindButton("Content", &Window_PetSleep::BtnClick);
    BindButton("Content/2/BtnContinue", &Window_PetSleep::BtnContinue);
    AddDogs();
}

void Window_PetSleep::AddDogs() {
    Engine::TweenManager& tweens = Manager().Tweens();
    if (Engine::Node* dog = Flow::Part(*this, "Content/1/Pet")) dog->AddComponent<Game::PetController>(tweens, "eat");
    if (Engine::Node* dog = Flow::Part(*this, "Content/2/Pet")) dog->AddComponent<Game::PetController>(tweens, "sleep");
}

void Window_PetSleep::OnOpen(const Engine::UIMessage* message) {
    if (const auto* msg = Engine::MessageAs<Msg_Window_PetSleep>(message)) index_ = msg->Index;
    // Drops the timers of an earlier opening; without this a second OnOpen would leave two
    // countdowns ticking side by side.
    steps_.Bump();
    leaving_ = false;
    // A window opened straight on page 2 counts as already paged, so a tap or a late call of Page
    // does nothing there.
    paged_ = index_ != 1;
    Engine::Node* page1 = Flow::Part(*this, "Content/1");
    Engine::Node* page2 = Flow::Part(*this, "Content/2");
    const float width = Root() ? Root()->Size().x : 1080;
    if (page1) {
        page1->SetActive(index_ == 1);
        page1->SetAnchoredPosition({0, page1->AnchoredPosition().y});
    }
    if (page2) {
        page2->SetActive(true);
        // Page 2 waits one screen width to the right when page 1 comes first. With a width of 1080
        // it starts at x = 1080 and Page brings it to 0, while page 1 goes from 0 to -1080.
        page2->SetAnchoredPosition({index_ == 1 ? width : 0.f, page2->AnchoredPosition().y});
    }
    if (index_ == 1) {
        if (auto* audio = Audio::AudioManager::Instance()) audio->VoicePlayer.PlayOnce("Audio/Dog_Full");
        steps_.After(kPageSeconds, [this] { Page(0.3); });
    } else {
        StartSleepMusic();
    }
    // The countdown at once; the way out on the next second, so a window
    // opened on a waking dog still shows what it says.
    Tick(false);
    steps_.After(1.0, [this] { steps_.Every(1.0, [this] { Tick(true); }); });
}

void Window_PetSleep::Page(double slide) {
    // Both the four-second timer and a tap lead here; the flag lets the first one slide the pages
    // and start the music.
    if (paged_) return;
    paged_ = true;
    Engine::TweenManager& tweens = Manager().Tweens();
    Engine::Scene& scene = GetScene();
    const float width = Root() ? Root()->Size().x : 1080;
    if (Engine::Node* page1 = Flow::Part(*this, "Content/1"))
        Engine::DoMove(tweens, scene, page1->Handle(), {-width, page1->AnchoredPosition().y}, slide)
            .SetEase(Engine::Ease::InSine)
            .SetUnscaledTime();
    if (Engine::Node* page2 = Flow::Part(*this, "Content/2"))
        Engine::DoMove(tweens, scene, page2->Handle(), {0, page2->AnchoredPosition().y}, slide)
            .SetEase(Engine::Ease::OutSine)
            .SetUnscaledTime();
    StartSleepMusic();
}

void Window_PetSleep::Tick(bool mayLeave) {
    GameClient::Client* client = Flow::ClientInst();
    auto* pet = client ? client->PetLevel : nullptr;
    if (pet) pet->CheckClock();
    // With no client or pet module the time left is 0, so the window closes on the first tick that
    // may leave instead of staying up for good.
    const int64_t remain = pet ? pet->RemainWakeUpTime() : 0;
    props.txtDes = CountDownText(remain);
    Commit();
    if (remain <= 0 && mayLeave) BtnContinue();
}

void Window_PetSleep::BtnClick() {
    if (!isOpen || paged_) return;
    // Skips the wait for the second page; the countdown keeps running.
    steps_.Bump();
    steps_.Every(1.0, [this] { Tick(true); });
    Page(0.4);
}

// The lullaby goes on the voice channel; the music pauses under it. The
// volumes the player chose are left as they are: the fades scale them.
void Window_PetSleep::StartSleepMusic() {
    auto* audio = Audio::AudioManager::Instance();
    if (!audio) return;
    // A fade-out still running from an earlier closing would pull the volume down against the new
    // fade-in, so it is ended first.
    fade_.Kill();
    audio->PauseMusic();
    audio->VoicePlayer.SetFadeVolume(0);
    audio->VoicePlayer.PlayLoop(kSleepBgm);
    fade_ = Manager()
                .Tweens()
                .Value(0, 1, kFade,
                       [](float v) {
                           if (auto* a = Audio::AudioManager::Instance()) a->VoicePlayer.SetFadeVolume(v);
                       })
                .SetEase(Engine::Ease::Linear)
                .SetUnscaledTime();
}

void Window_PetSleep::StopSleepMusic() {
    fade_.Kill();
    // The fade's callbacks capture nothing of the window and look the audio manager up again each
    // time, because the fade-out goes on after Close. Stop comes before the fade volume returns to
    // 1, so the lullaby isn't heard at full volume again and the next voice clip isn't left
    // silent.
    auto stop = [] {
        if (auto* a = Audio::AudioManager::Instance()) {
            a->VoicePlayer.Stop();
            a->VoicePlayer.SetFadeVolume(1);
            a->ResumeMusic();
        }
    };
    if (!Audio::AudioManager::Instance()) return;
    fade_ = Manager()
                .Tweens()
                .Value(1, 0, kFade,
                       [](float v) {
                           if (auto* a = Audio::AudioManager::Instance()) a->VoicePlayer.SetFadeVolume(v);
                       })
                .SetEase(Engine::Ease::Linear)
                .SetUnscaledTime()
                .OnComplete(stop);
}

void Window_PetSleep::BtnContinue() {
    if (!isOpen || leaving_) return;
    // Set before Close, so that OnClose sees the music is already fading and doesn't start the
    // fade-out over.
    leaving_ = true;
    StopSleepMusic();
    Component_AlphaBG::Hide();
    Close();
}

void Window_PetSleep::OnClose() {
    steps_.Bump();
    // Covers a closing that didn't come through BtnContinue; the lullaby must end and the paused
    // music resume there too.
    if (!leaving_) StopSleepMusic();
    leaving_ = true;
}

}  // namespace Tovalen::GameUI
