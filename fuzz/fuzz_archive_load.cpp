// A whole save file through the archive's load path: the client boots once,
// then each input becomes the primary file beside a good backup and all
// saved information is reloaded, then saved. Whatever the bytes, the game
// loads either the input's own document (only when it reads as one) or the
// backup's, keeps a refused input aside byte for byte, and its next save is
// sealed and reads back to exactly the loaded state.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "Client/Client.h"
#include "Tovalen/Engine/Core/App.h"
#include "Tovalen/Engine/Core/ScriptedPlatform.h"
#include "Tovalen/Plugin/Json/JObject.h"
#include "Tovalen/Plugin/Security/ArchiveSeal.h"
#include "Tovalen/Plugin/Util/FileIO.h"
#include "Tovalen/Plugin/Util/Log.h"

using namespace Tovalen;
using Plugin::Json::JObject;
using Plugin::Security::ArchiveSeal;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMark = "ModFuzzBackup";  // no module owns it: only the backup has it

struct Harness {
    fs::path folder;
    Engine::ScriptedPlatform platform;
    std::unique_ptr<Engine::App> app;
    std::unique_ptr<GameClient::Client> client;

    Harness() {
        Plugin::Util::SetLogSink([](Plugin::Util::LogLevel, std::string_view) {});
        // A memory file system where there is one: every save syncs to the disk.
        const fs::path shm("/dev/shm");
        std::random_device rd;
        folder = (fs::is_directory(shm) ? shm : fs::temp_directory_path()) /
                 ("tovalen-fuzz-archive-" + std::to_string(rd()));
        fs::create_directories(folder);
        Engine::AppSettings settings;
        settings.clock = Engine::ClockMode::Virtual;
        settings.dataDir = folder;
        app = std::make_unique<Engine::App>(platform, settings);
        client = std::make_unique<GameClient::Client>(*app);
        client->PreLoad();
        int done = 0;
        client->InitStart([&done] { ++done; }, {});
        for (int i = 0; i < 20 && done == 0; ++i) app->Frame();
        if (done != 1) std::abort();
    }
    ~Harness() {
        client.reset();
        app.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    void Put(const char* name, std::string_view bytes) const {
        std::ofstream(folder / name, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string Get(const char* name) const {
        Plugin::Util::FileRead read = Plugin::Util::ReadWholeFile(folder / name);
        return read.status == Plugin::Util::FileRead::Status::Ok ? read.data : std::string("<none>");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness h;
    static const std::string backup = ArchiveSeal::DefaultSeal(R"({"ModFuzzBackup":{"Mark":1}})");
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    fs::remove(h.folder / "AllModInfo.damaged");
    h.Put("AllModInfo", input);
    h.Put("AllModInfo_BackUp", backup);
    h.client->ReloadInfo(nullptr);
    h.app->RunFrames(6);
    if (!GameClient::Client::IsInited()) std::abort();

    // What the input is worth on its own: a sealed, older or plain text that
    // opens to a JSON object.
    const ArchiveSeal::Opened opened = ArchiveSeal::DefaultOpen(input);
    const bool readable = opened.text && JObject::OptParse(*opened.text, nullptr) != nullptr;
    const bool inputHasMark = readable && JObject::OptParse(*opened.text)->ContainsKey(kMark);
    const bool loadedMark = h.client->AllModInfo->ContainsKey(kMark);
    if (readable) {
        if (loadedMark != inputHasMark || fs::exists(h.folder / "AllModInfo.damaged")) std::abort();
    } else if (!loadedMark || h.Get("AllModInfo.damaged") != input) {
        std::abort();
    }

    // The next save: sealed, and reading back to the loaded state.
    h.client->SaveAllInfo();
    const std::string saved = h.Get("AllModInfo");
    const ArchiveSeal::Opened again = ArchiveSeal::DefaultOpen(saved);
    if (!saved.starts_with(ArchiveSeal::PREFIX) || again.form != ArchiveSeal::Form::Sealed || !again.text ||
        *again.text != h.client->AllModInfo->ToString())
        std::abort();
    return 0;
}
