/*
 * Feeds hand-made SDL events to a headless SdlPlatform and checks the PlatformEvents that come
 * out. Small builders fill one SDL_Event for a window, mouse, finger or key message; the fixture
 * pushes a batch into SDL's queue, polls the platform until it has nothing left, and the test
 * compares kinds, order and positions. Paused state and touch settings carry over from one batch
 * to the next inside a test, so the order of the batches matters. The fixture creates a new
 * platform for each test.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "SdlTestSupport.h"

namespace Tovalen::Engine::Backend::Sdl::Test {
namespace {

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}
// SDL_Event is a union, so these button fields share storage with the motion fields; a motion
// event must have its position and button state set again through e.motion.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event Key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    return e;
}

std::vector<PlatformEvent> Drain(SdlPlatform& platform) {
    std::vector<PlatformEvent> out;
    PlatformEvent e;
    while (platform.PollEvent(e)) out.push_back(e);
    return out;
}

// An ASSERT failure in SetUp makes gtest skip the test body, which is why the tests use platform_
// without checking it. The 200x400 size is what the touch positions below are worked out from.
class SdlPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform_ = SdlPlatform::Create(SdlPlatformDef{true, 200, 400});
        ASSERT_TRUE(platform_);
        Drain(*platform_);  // the window's own start-up events
    }
    // The whole batch is queued before the first poll. Each event is copied because
    // initializer_list elements are const and SDL_PushEvent takes a non-const pointer.
    std::vector<PlatformEvent> Feed(std::initializer_list<SDL_Event> events) {
        for (SDL_Event e : events) SDL_PushEvent(&e);
        return Drain(*platform_);
    }
    std::unique_ptr<SdlPlatform> platform_;
};

TEST_F(SdlPlatformTest, HeadlessWindowHasItsSizeAndAMonotonicClock) {
    EXPECT_TRUE(platform_->Headless());
    EXPECT_EQ(platform_->OutputSize().width, 200);
    EXPECT_EQ(platform_->OutputSize().height, 400);
    // Two quick readings may be equal, so the clock is only required not to go back.
    const double t0 = platform_->MonotonicSeconds();
    EXPECT_GE(platform_->MonotonicSeconds(), t0);
    auto renderer = SdlRenderer::Create(*platform_, SdlRendererDef{RenderDriver::Software});
    ASSERT_TRUE(renderer);
    platform_->SetVSync(true);
    EXPECT_TRUE(platform_->VSync());
    EXPECT_EQ(platform_->OutputSize().width, 200);
}

TEST_F(SdlPlatformTest, PauseAndResumeAreReportedOncePerChange) {
    // Eight events give five: the two ways of losing the window give one Pause, the two ways of
    // getting it back give one Resume, and the letter key gives nothing.
    const auto events = Feed({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_MINIMIZED),
                              WindowEvent(SDL_WINDOWEVENT_RESTORED), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
                              WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), Key(SDLK_ESCAPE), Key(SDLK_a),
                              Key(SDLK_AC_BACK)});
    std::vector<PlatformEventKind> kinds;
    for (const auto& e : events) kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector<PlatformEventKind>{PlatformEventKind::Pause, PlatformEventKind::Resume,
                                                     PlatformEventKind::Resized, PlatformEventKind::Back,
                                                     PlatformEventKind::Back}));
    // Injected events (scripted runs) go through the same once-per-change rule.
    PlatformEvent pause;
    pause.kind = PlatformEventKind::Pause;
    // The batch above ended resumed, so the first Pause is a change and the second is not.
    platform_->Inject(pause);
    platform_->Inject(pause);
    const auto injected = Drain(*platform_);
    ASSERT_EQ(injected.size(), 1u);
    EXPECT_EQ(injected[0].kind, PlatformEventKind::Pause);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    const auto last = Feed({quit});
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].kind, PlatformEventKind::Quit);
}

TEST_F(SdlPlatformTest, MouseAndTouchArriveOnceAsPointersInWindowPixels) {
    SDL_Event drag = Mouse(SDL_MOUSEMOTION, 0, 0);
    drag.motion.x = 30;
    drag.motion.y = 40;
    drag.motion.state = SDL_BUTTON_LMASK;
    // Motion with no button held is a hover and must give no pointer event.
    SDL_Event hover = drag;
    hover.motion.state = 0;
    const auto events = Feed({Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), hover, drag, Mouse(SDL_MOUSEBUTTONUP, 30, 40),
                              Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID),  // mouse made from touch
                              Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f),
                              Finger(SDL_FINGERUP, 8, 0.1f, 0.1f), Finger(SDL_FINGERUP, 7, 0.5f, 0.5f)});
    // Finger positions are fractions of the window: (0.5, 0.25) of 200x400 is (100, 100). Finger 8
    // lands while 7 is down and multi-touch is off, so both its down and its up are dropped.
    struct Want {
        PointerPhase phase;
        int64_t id;
        float x, y;
    } want[] = {{PointerPhase::Down, 0, 10, 20}, {PointerPhase::Move, 0, 30, 40}, {PointerPhase::Up, 0, 30, 40},
                {PointerPhase::Down, 7, 100, 100}, {PointerPhase::Up, 7, 100, 200}};
    ASSERT_EQ(events.size(), std::size(want));
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].kind, PlatformEventKind::Pointer) << i;
        EXPECT_EQ(events[i].pointer.phase, want[i].phase) << i;
        EXPECT_EQ(events[i].pointer.id, want[i].id) << i;
        EXPECT_FLOAT_EQ(events[i].pointer.x, want[i].x) << i;
        EXPECT_FLOAT_EQ(events[i].pointer.y, want[i].y) << i;
    }

    platform_->SetMultiTouch(true);
    const auto multi = Feed({Finger(SDL_FINGERDOWN, 1, 0, 0), Finger(SDL_FINGERDOWN, 2, 1, 1)});
    ASSERT_EQ(multi.size(), 2u);
    EXPECT_EQ(multi[1].pointer.id, 2);
}

}  // namespace
}  // namespace Tovalen::Engine::Backend::Sdl::Test
