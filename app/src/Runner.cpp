#include "Runner.h"

#include <fstream>

#include "Audio/AudioManager.h"
#include "Effect/EffectManager.h"
#include "UI/ScreenViews/ScreenView_Main.h"
#include "UI/UILauncher.h"
#include "UI/WindowEnum.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Client/Modules/Localization/ModLocalization.h"
#include "Tovalen/Engine/Scene/UiDump.h"
#include "Tovalen/Plugin/Security/AESKey.h"
#include "Tovalen/Plugin/Json/JArray.h"
#include "Tovalen/Plugin/Json/JObject.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::App {
namespace Log = Plugin::Util;
namespace Sdl = Engine::Backend::Sdl;
using Engine::PlatformEvent;
using Engine::PlatformEventKind;

namespace {

// The reference canvas every window is laid out on. Phone shapes from 9:21
// to 3:4 grow it to their own shape (no bars); other windows get bars.
constexpr Engine::Vec2 kReferenceCanvas{1080, 1920};
constexpr float kTallestAspect = 9.0f / 21.0f;
constexpr float kWidestAspect = 3.0f / 4.0f;
constexpr Engine::Color kBarColor{0.02f, 0.02f, 0.06f, 1};  // the letterbox

}  // namespace

Runner::Runner(AppOptions options) : options_(std::move(options)) {}

Runner::~Runner() {
    client_.reset();  // its last save needs the key folder, reset below
    if (keyRootSet_) Plugin::Security::AESKey::SetAssetRoot({});
    if (tables_) {
        GameClient::ModLocalization::SetTables(nullptr);
        GameClient::Links().Tables = nullptr;
    }
}

bool Runner::Start() {
    Sdl::SdlPlatformDef platformDef;
    platformDef.headless = options_.headless;
    platformDef.width = options_.windowWidth;
    platformDef.height = options_.windowHeight;
    platform_ = Sdl::SdlPlatform::Create(platformDef);
    if (!platform_) return false;
    // Headless runs draw with SDL's software renderer into the off-screen
    // window's memory unless GLES2 is asked for: no GL stack loaded (about
    // 50 MB peak instead of about 180 MB with llvmpipe) and the same pictures.
    Sdl::RenderDriver driver = options_.driver;
    if (driver == Sdl::RenderDriver::Auto && options_.headless) driver = Sdl::RenderDriver::Software;
    renderer_ = Sdl::SdlRenderer::Create(*platform_, Sdl::SdlRendererDef{driver});
    if (!renderer_) return false;
    drawOnDemand_ = options_.headless && !options_.drawEveryFrame;
    text_ = std::make_unique<Sdl::SdlTextRasterizer>();
    // Headless runs never need a sound card.
    audio_ = Sdl::CreateSdlAudio(Sdl::SdlAudioDef{options_.headless});

    Engine::AppSettings settings;
    settings.clock = options_.VirtualClock() ? Engine::ClockMode::Virtual : Engine::ClockMode::RealTime;
    settings.seed = options_.seed;
    settings.dataDir = options_.dataDir;
    settings.deviceTime = options_.deviceTime;
    settings.multiTouch = false;
    app_ = std::make_unique<Engine::App>(*platform_, settings);

    Engine::SceneDef sceneDef;
    sceneDef.canvasWidth = kReferenceCanvas.x;
    sceneDef.canvasHeight = kReferenceCanvas.y;
    sceneDef.services = {renderer_.get(), text_.get()};
    scene_ = std::make_unique<Engine::Scene>(sceneDef);
    UpdateMapping();
    sdk_.Install(*app_, *scene_, options_);

    app_->AddEventListener([this](const PlatformEvent& event) {
        switch (event.kind) {
            case PlatformEventKind::Pointer:
                scene_->Input().HandleWindowEvent(event.pointer);
                break;
            case PlatformEventKind::Resized:
                UpdateMapping();
                forcePresent_ = true;
                break;
            case PlatformEventKind::Exposed:
            case PlatformEventKind::Resume:
                forcePresent_ = true;
                break;
            case PlatformEventKind::Back:
                // The game's back key closes the newest window; the showcase and the board quit.
                if (options_.showcase || options_.boardLevel || !ui_ || !ui_->Back()) app_->RequestQuit();
                break;
            default:
                break;
        }
    });
    app_->AddPauseListener([this](bool paused) { OnPause(paused); });
    app_->GetScheduler().AddUpdate([this](const Engine::Time& time) { OnFrame(time); });
    app_->SetFrameEnd([this](const Engine::Time& time) { OnFrameEnd(time); });

    Engine::AssetsDef assetsDef;
    assetsDef.root = options_.assetsDir;  // empty: TOVALEN_ASSETS, then the source tree's
    assetsDef.renderer = renderer_.get();
    assetsDef.decoder = &decoder_;
    assets_ = std::make_unique<Engine::Assets>(assetsDef);
    if (options_.showcase) showcase_ = std::make_unique<Showcase>(*scene_, *assets_);
    if (options_.boardLevel) {
        // The board alone, over its own client (no windows yet on that path).
        if (!StartBoard()) return false;
    } else {
        // Music waits for the client: the first track starts once it is ready.
        Audio::AudioManager::Create(*scene_, {*audio_, *assets_, app_->Prefs(), app_->GetRandom(),
                                              [] { return GameClient::Client::IsInited(); }});
        StartClient();
    }
    Log::LogInfo("[App] " + std::string(options_.headless ? "headless" : "window") + ", renderer " +
                 renderer_->DriverName());
    return true;
}

void Runner::StartClient() {
    // The save cipher's key is an asset: it comes from the same folder as the art.
    if (!options_.assetsDir.empty()) {
        Plugin::Security::AESKey::SetAssetRoot(options_.assetsDir);
        keyRootSet_ = true;
    }
    tables_ = std::make_shared<GameClient::TableAccess>(options_.tablesFile.empty() ? TOVALEN_DEFAULT_GAME_DB
                                                                                     : options_.tablesFile);
    GameClient::ModLocalization::SetTables(tables_);
    GameClient::Links().Tables = tables_;
    client_ = std::make_unique<GameClient::Client>(*app_);
    // Windows load during start-up and effects fly over them, on the framework's tweens.
    ui_ = std::make_unique<Engine::UIManager>(*app_, *scene_, *assets_);
    GameUI::ScreenView_Main::launchClient = !options_.showcase;
    GameUI::UILauncher::Launch(*ui_);
    Effect::EffectManager::Create({*scene_, *assets_, ui_->Tweens(), app_->GetRandom()});
    client_->Host.scene = scene_.get();
    client_->Host.assets = assets_.get();
    client_->PreLoad();
    client_->Item->Tables = tables_.get();
    client_->Icon->Tables = tables_.get();
    client_->Icon->Assets = assets_.get();
    auto ready = [this] {
        Log::LogInfo("[App] client ready after " + std::to_string(client_->InitProgress) + " of " +
                     std::to_string(static_cast<int>(client_->TotalProgress)) + " start-up steps");
    };
    if (options_.showcase) {
        client_->InitStart(ready, {});
        return;
    }
    // The main screen opens the start window, which runs the client's
    // loading and then hands over to the gameplay screen.
    ui_->ShowScreenView(GameUI::ToInt(GameUI::ScreenViewEnum::Main));
    if (auto* main = dynamic_cast<GameUI::ScreenView_Main*>(ui_->CurrentScreenView())) main->onClientReady = ready;
}

void Runner::UpdateMapping() {
    const Engine::WindowSize size = platform_->OutputSize();
    const float w = static_cast<float>(size.width), h = static_cast<float>(size.height);
    canvas_ = Engine::CanvasMapping::FillCanvas(kReferenceCanvas, w, h, kTallestAspect, kWidestAspect);
    scene_->SetCanvasSize(canvas_);
    scene_->Input().SetMapping(Engine::CanvasMapping(canvas_.x, canvas_.y, w, h));
}

void Runner::OnPause(bool paused) {
    using Engine::Audio::AudioSource;
    for (AudioSource s : {AudioSource::Music, AudioSource::Effects, AudioSource::Voice}) {
        if (paused)
            audio_->Pause(s);
        else
            audio_->Resume(s);
    }
}

void Runner::OnFrame(const Engine::Time& time) {
    // Paused: the picture holds still but stays drawn (windows repaint).
    scene_->Update(app_->IsPaused() ? 0.0f : time.DeltaTime());
}

void Runner::OnFrameEnd(const Engine::Time& time) {
    if (!time.ShouldRender()) return;
    // At a lowered render rate the picture shows an earlier frame than the
    // last: only drawing it now keeps it, so those runs draw as they go.
    if (drawOnDemand_ && time.RenderFrameInterval() == 1) {
        // The layout a draw would apply, so what runs between frames sees
        // the nodes where a drawn frame would have left them.
        scene_->ApplyLayout();
        pictureStale_ = true;
        return;
    }
    Draw();
}

void Runner::Draw() {
    const double start = platform_->MonotonicSeconds();
    list_.Clear();
    scene_->BuildDrawList(list_);
    pictureStale_ = false;
    const Engine::WindowSize size = platform_->OutputSize();
    if (drawn_ && !forcePresent_ && size.width == shownSize_.width && size.height == shownSize_.height &&
        list_.SameAs(shown_)) {
        // The picture on screen is this one already: painting it again would
        // only spend the battery. The app may then wait for the next event.
        ++timing_.unchanged;
        app_->MarkFrameStill();
        return;
    }
    renderer_->BeginFrame(canvas_.x, canvas_.y, kBarColor);
    renderer_->Submit(list_);
    timing_.last = renderer_->EndFrame();
    timing_.totalSeconds += platform_->MonotonicSeconds() - start;
    ++timing_.frames;
    std::swap(list_, shown_);
    shownSize_ = size;
    forcePresent_ = false;
    drawn_ = true;
}

void Runner::RunFrames(int n) { app_->RunFrames(n); }
void Runner::RunSeconds(double seconds) { app_->RunSeconds(seconds); }

bool Runner::TapNode(std::string_view path) {
    const Engine::Node* node = scene_->Find(path);
    if (!node || !node->ActiveInHierarchy()) return false;
    const Engine::Rect r = Engine::CanvasBounds(*scene_, *node);
    Tap({r.x + r.w / 2, r.y + r.h / 2});
    return true;
}

void Runner::Pause() {
    PlatformEvent event;
    event.kind = PlatformEventKind::Pause;
    platform_->Inject(event);
}

void Runner::Resume() {
    PlatformEvent event;
    event.kind = PlatformEventKind::Resume;
    platform_->Inject(event);
}

void Runner::Tap(Engine::Vec2 canvas) {
    // A tap changes the scene between frames: the last frame's picture is
    // made first, so a screenshot before the next frame still shows it.
    if (pictureStale_) Draw();
    scene_->Input().Tap(canvas);
}

bool Runner::Capture(Engine::Render::Image& out, int width, int height) {
    if (!drawn_ || pictureStale_) Draw();
    if (width > 0 && height > 0) return renderer_->RenderImage(width, height, out);
    return renderer_->ReadPixels(out);
}

bool Runner::Screenshot(const std::string& path, int width, int height) {
    Engine::Render::Image image;
    if (!Capture(image, width, height)) return false;
    return Sdl::SavePng(image, path);
}

std::string Runner::UiDump() const {
    Plugin::Json::JObjectPtr dump = Engine::DumpUi(*scene_);
    Plugin::Json::JArrayPtr windows = Plugin::Json::JArray::New();
    if (ui_)
        for (int32_t id : ui_->RegisteredIds())
            if (Engine::UIWindow* w = ui_->GetWindow(id); w && w->IsShown()) {
                Plugin::Json::JObjectPtr entry = Plugin::Json::JObject::New();
                entry->Set("id", Plugin::Json::JToken::Create(id));
                entry->Set("name", Plugin::Json::JToken::Create(w->Name()));
                windows->Add(entry);
            }
    dump->Set("windows", windows);
    return dump->ToFormatString();
}

bool Runner::WriteUiDump(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    out << UiDump() << '\n';
    if (!out) {
        Log::LogError("[App] cannot write the UI dump to " + path);
        return false;
    }
    return true;
}

int Runner::Execute(const Script& script) {
    int failures = 0;
    auto fail = [&](const ScriptCommand& c, const std::string& what) {
        Log::LogError("[Script] line " + std::to_string(c.line) + ": " + what);
        ++failures;
    };
    for (const ScriptCommand& c : script.commands) {
        if (app_->IsQuitting()) break;
        switch (c.op) {
            case ScriptOp::Tap:
                Tap({c.x, c.y});
                break;
            case ScriptOp::TapNode:
                if (!TapNode(c.text)) fail(c, "no visible node at '" + c.text + "'");
                break;
            case ScriptOp::Wait:
                RunSeconds(c.seconds);
                break;
            case ScriptOp::Frames:
                RunFrames(c.frames);
                break;
            case ScriptOp::Screenshot:
                if (!Screenshot(c.text, c.width, c.height)) fail(c, "screenshot '" + c.text + "' not written");
                break;
            case ScriptOp::Pause:
                Pause();
                break;
            case ScriptOp::Resume:
                Resume();
                break;
            case ScriptOp::Quit:
                app_->RequestQuit();
                break;
        }
    }
    return failures;
}

bool Runner::LoadScript() {
    if (!sdk_.Load(options_)) return false;
    if (options_.scriptFile.empty()) return true;
    script_ = LoadScriptFile(options_.scriptFile);
    for (const auto& e : script_.errors) Log::LogError("[Script] " + e);
    return script_.errors.empty();
}

bool Runner::LockDataFolder() {
    const Engine::DataFolder folder(options_.dataDir.empty() ? Engine::DataFolder::DefaultRoot()
                                                             : std::filesystem::path(options_.dataDir));
    if (!folder.Ensure()) return true;  // logged; the App goes on without saving, as before
    Engine::DataFolder::LockResult taken = folder.Lock();
    if (taken.status == Engine::DataFolder::LockStatus::Busy) {
        Log::LogError("[App] " + taken.message + ": quit it first, or give this run another --data-dir");
        return false;
    }
    dataLock_ = std::move(taken.lock);
    return true;
}

int Runner::RunToEnd() {
    int failures = Execute(script_);
    if (options_.frames) RunFrames(*options_.frames);
    if (options_.seconds) RunSeconds(*options_.seconds);
    if (!options_.VirtualClock()) {
        app_->Run();
    } else if (options_.scriptFile.empty() && !options_.frames && !options_.seconds) {
        RunFrames(1);  // headless with no length: one frame to look at
    }

    if (!options_.screenshotFile.empty() &&
        !Screenshot(options_.screenshotFile, options_.screenshotWidth, options_.screenshotHeight))
        ++failures;
    if (!options_.uiDumpFile.empty() && !WriteUiDump(options_.uiDumpFile)) ++failures;
    // The end of a scripted or timed run is the program quitting: the game saves.
    if (!app_->IsQuitting()) app_->RequestQuit();

    char line[256];
    std::snprintf(line, sizeof line,
                  "[App] %d frames drawn on %s (%lld run, %d unchanged not painted again), full frame %.2f ms mean, "
                  "%u draw calls, %u triangles",
                  timing_.frames, renderer_->DriverName().c_str(),
                  static_cast<long long>(app_->GetTime().FrameCount() + 1), timing_.unchanged,
                  timing_.MeanMilliseconds(), timing_.last.drawCalls, timing_.last.triangles);
    Log::LogInfo(line);
    return failures == 0 ? 0 : 1;
}

}  // namespace Tovalen::App
