// Arbitrary text as a layout file: whatever reads as a JSON object is
// instantiated into a scene, which then updates, lays out, draws, takes a
// tap and dumps itself. Nothing may crash or read out of bounds; problems
// are only logged (the log is silenced here for speed).

#include <cstdint>
#include <string_view>

#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Engine/Assets/LayoutLoader.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/Scene/UiDump.h"
#include "Tovalen/Plugin/Json/Json.h"
#include "Tovalen/Plugin/Util/Log.h"

using namespace Tovalen;
using namespace Tovalen::Engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool silenced = [] {
        Plugin::Util::SetLogSink([](Plugin::Util::LogLevel, std::string_view) {});
        return true;
    }();
    (void)silenced;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Plugin::Json::JObjectPtr doc;
    try {
        doc = Plugin::Json::JObject::Parse(text);
    } catch (const Plugin::Json::JsonException&) {
        return 0;
    }
    if (!doc) return 0;
    // No renderer or decoder: sprites are logged misses, the rest is real.
    Assets assets;  // per input: misses are cached, and random paths would pile up
    Scene scene;
    LayoutLoader loader(assets, scene);
    Node* root = loader.Build(*doc, "fuzz.json", nullptr);
    if (!root) return 0;
    scene.Update(1.0f / 60);
    Render::DrawList list;
    scene.BuildDrawList(list);
    scene.Input().Tap({540, 960});
    scene.Input().HandleCanvasEvent({PointerPhase::Down, 1, 100, 100});
    scene.Input().HandleCanvasEvent({PointerPhase::Move, 1, 100, 400});
    scene.Input().HandleCanvasEvent({PointerPhase::Up, 1, 100, 400});
    (void)DumpUi(scene)->ToString();
    root->Destroy();
    scene.Update(0);
    return 0;
}
