#pragma once
// tovalen-pour as an object: the SDL backends, the app loop, the game's
// client, the scene and the showcase, driven by the command line, a script
// or a test. Every frame is one App frame; its scheduler updates tick the
// client and advance and draw the scene.

#include <memory>
#include <string>
#include <string_view>

#include "AppOptions.h"
#include "Client/Client.h"
#include "Client/Table/TableAccess.h"
#include "BoardRun.h"
#include "Script.h"
#include "SdkSetup.h"
#include "Showcase.h"
#include "Tovalen/Engine/Audio/Audio.h"
#include "Tovalen/Engine/Backend/Sdl/SdlBackend.h"
#include "Tovalen/Engine/Core/App.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/UI/UIManager.h"

namespace Tovalen::App {

// What the frames cost so far (informational: the CPU's and the software GL's time).
struct FrameTiming {
    int frames = 0;       // pictures painted
    int unchanged = 0;    // frames whose picture equalled the one shown: not painted again
    double totalSeconds = 0;  // draw-list building, submission and present
    Engine::Render::FrameStats last;
    double MeanMilliseconds() const { return frames ? totalSeconds * 1000.0 / frames : 0; }
};

class Runner {
public:
    explicit Runner(AppOptions options);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Reads and checks --script and --sdk-config before anything starts:
    // bad lines are logged with their numbers and give false.
    bool LoadScript();
    // Takes the data folder for this process alone (created if need be):
    // false (logged) when another process holds it. Before Start, so a
    // refused run opens nothing and writes nothing.
    bool LockDataFolder();
    // Window (or off-screen window), renderer, text, audio, app, scene, and
    // the client, whose start-up stages then run on the app's frames.
    // False (logged) when the window or every renderer fails.
    bool Start();
    // The program after Start: the loaded script, the run length or the window
    // loop, then --screenshot and --ui-dump; a run that did not quit quits
    // then, so the game saves. The process exit code.
    int RunToEnd();

    // Commands in order until the script ends or quits; the number of
    // commands that failed (a node that is not there, a file not written).
    int Execute(const Script& script);
    void RunFrames(int n);
    void RunSeconds(double seconds);
    void Tap(Engine::Vec2 canvas);
    bool TapNode(std::string_view path);
    void Pause();
    void Resume();

    // The last frame (drawn now when headless runs have not drawn it yet), at
    // the output's size or the given one.
    bool Capture(Engine::Render::Image& out, int width = 0, int height = 0);
    bool Screenshot(const std::string& path, int width = 0, int height = 0);
    std::string UiDump() const;
    bool WriteUiDump(const std::string& path) const;

    Engine::Scene& GetScene() { return *scene_; }
    Engine::App& GetApp() { return *app_; }
    Engine::Assets& GetAssets() { return *assets_; }
    GameClient::Client& GetClient() { return *client_; }
    Engine::UIManager& GetUi() { return *ui_; }
    Engine::Backend::Sdl::SdlRenderer& Renderer() { return *renderer_; }
    Engine::Backend::Sdl::SdlPlatform& Platform() { return *platform_; }
    const Showcase& GetShowcase() const { return *showcase_; }
    BoardRun* Board() const { return board_.get(); }
    const FrameTiming& Timing() const { return timing_; }
    const AppOptions& Options() const { return options_; }
    Engine::Native::Desktop::DesktopSdk* Sdk() const { return sdk_.Sdk(); }

private:
    void OnFrame(const Engine::Time& time);
    void OnFrameEnd(const Engine::Time& time);  // draws, after all of the frame's work
    void Draw();
    void UpdateMapping();
    void OnPause(bool paused);
    void StartClient();
    bool StartBoard();  // in RunnerBoard.cpp

    AppOptions options_;
    Engine::DataFolderLock dataLock_;  // first: released after everything that saves has gone
    std::unique_ptr<Engine::Backend::Sdl::SdlPlatform> platform_;
    std::unique_ptr<Engine::Backend::Sdl::SdlRenderer> renderer_;
    std::unique_ptr<Engine::Backend::Sdl::SdlTextRasterizer> text_;
    Engine::Backend::Sdl::SdlImageDecoder decoder_;
    std::unique_ptr<Engine::Audio::IAudio> audio_;
    std::unique_ptr<Engine::App> app_;
    std::unique_ptr<Engine::Assets> assets_;  // after the renderer: releases its textures first
    std::unique_ptr<Engine::Scene> scene_;
    std::unique_ptr<Showcase> showcase_;
    std::shared_ptr<GameClient::TableAccess> tables_;  // the data tables the modules read
    // The window framework: after the scene it draws into, before the client that opens windows.
    std::unique_ptr<Engine::UIManager> ui_;
    // Last: it draws into the scene and loads through the assets, so it goes first.
    std::unique_ptr<GameClient::Client> client_;
    bool keyRootSet_ = false;  // --assets chose the key's folder
    std::unique_ptr<BoardRun> board_;  // before the scene goes
    Engine::Render::DrawList list_;
    Script script_;
    SdkSetup sdk_;  // after the scene and the App: goes first, taking the SDK that holds them
    FrameTiming timing_;
    bool drawn_ = false;
    // Headless runs paint only the pictures asked for: frames run as always
    // and the last one is drawn when a screenshot wants it.
    bool drawOnDemand_ = false;
    bool pictureStale_ = false;  // frames ran since the last picture was drawn
    bool forcePresent_ = true;   // the window lost its picture, or changed size
    Engine::Render::DrawList shown_;  // the list of the picture on screen
    Engine::WindowSize shownSize_;
    Engine::Vec2 canvas_{1080, 1920};  // the canvas for the window's shape
};

}  // namespace Tovalen::App
