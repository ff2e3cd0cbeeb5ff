#include "Client/Modules/Archive/ModArchive.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "Client/Client.h"
#include "Tovalen/Engine/Core/DataFolder.h"
#include "Tovalen/Plugin/Security/AESKeyError.h"
#include "Tovalen/Plugin/Security/ArchiveSeal.h"
#include "Tovalen/Plugin/Util/FileIO.h"

namespace Tovalen::GameClient {

namespace fs = std::filesystem;
using Plugin::Json::JObject;
using Plugin::Json::JObjectPtr;
using Plugin::Security::ArchiveSeal;

namespace {

std::string WithoutSpaces(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

}  // namespace

ModArchive::~ModArchive() {
    if (http_) http_->Cancel(download_);
    if (!timers_) return;
    timers_->Cancel(TweenArchiveBackUp);
    timers_->Cancel(deleteTip_);
    timers_->Cancel(reloadAfterDownload_);
}

void ModArchive::SetHooks(ArchiveHooks hooks) { hooks_ = std::move(hooks); }

void ModArchive::SetCloud(ArchiveCloud cloud) { cloud_ = std::move(cloud); }

const ArchiveCloud& ModArchive::Cloud() {
    // Looked up on each call: the SDK module is the client's, not ours.
    if (!cloud_.getMetadata)
        cloud_.getMetadata = [](const std::string& name, ArchiveCloud::Answer a) {
            Client::Inst->Vask->GetCloudFileMetadata(name, std::move(a));
        };
    if (!cloud_.upload)
        cloud_.upload = [](const std::string& name, const std::string& path, const JObjectPtr& metadata,
                           ArchiveCloud::Answer a) {
            Client::Inst->Vask->UploadCloudFile(name, path, metadata, std::move(a));
        };
    if (!cloud_.getUrl)
        cloud_.getUrl = [](const std::string& name, ArchiveCloud::Answer a) {
            Client::Inst->Vask->GetCloudFileUrl(name, std::move(a));
        };
    if (!cloud_.deleteFile)
        cloud_.deleteFile = [](const std::string& name, ArchiveCloud::Answer a) {
            Client::Inst->Vask->DeleteCloudFile(name, std::move(a));
        };
    return cloud_;
}

void ModArchive::ClearUserId() {
    if (hooks_.clearUserId) return hooks_.clearUserId();
    if (Client::Inst != nullptr && Client::Inst->Login != nullptr) Client::Inst->Login->SetUserID("");
}

int32_t ModArchive::UnlockedLevel() const {
    if (hooks_.unlockedLevel) return hooks_.unlockedLevel();
    return Client::Inst != nullptr && Client::Inst->Level != nullptr ? Client::Inst->Level->UnlockedLevel : 0;
}

std::string ModArchive::FullPath(const std::string& name) const {
    const std::optional<fs::path> path = Folder().PathOf(name);
    return path ? path->string() : std::string();
}

const Engine::DataFolder& ModArchive::Folder() const { return Client::Inst->GetApp().Data(); }

Engine::Scheduler& ModArchive::Timers() const { return Client::Inst->GetApp().GetScheduler(); }

bool ModArchive::IsPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
}

std::string ModArchive::UserID() const {
    // The sign-in module names the folder: the id itself when it is a plain
    // name, else its digest, so an outside id never becomes a path as is.
    std::string id;
    if (hooks_.userId) {
        id = hooks_.userId();
    } else if (Client::Inst != nullptr && Client::Inst->Login != nullptr) {
        id = Client::Inst->Login->UserFolderName();
    }
    if (id.empty() || IsPlainName(id)) return id;
    if (id != refusedId_) {
        refusedId_ = id;
        Client::LogError("[ModArchive] user id refused as a folder name; using the signed-out files");
    }
    return {};
}

std::string ModArchive::ArchiveName() const {
    const std::string id = UserID();
    return id.empty() ? std::string(ALL_MOD_INFO) : id + "/" + std::string(ALL_MOD_INFO);
}

std::string ModArchive::ArchiveBackUpName() const {
    const std::string id = UserID();
    return id.empty() ? std::string(ALL_MOD_INFO_BACKUP) : id + "/" + std::string(ALL_MOD_INFO_BACKUP);
}

std::optional<std::string> ModArchive::ReadableForm(const std::string& stored) {
    return ArchiveSeal::DefaultOpen(stored).text;
}

std::optional<std::string> ModArchive::StoredForm(const std::string& archive, bool isDownload) {
    if (isDownload) return archive;
    try {
        return ArchiveSeal::DefaultSeal(archive);
    } catch (const Plugin::Security::AESKeyError& e) {
        // Never written in clear instead: the old file stays until the key is back.
        Client::LogError(std::string("[ModArchive] not saved: ") + e.what());
        return std::nullopt;
    }
}

ModArchive::Read ModArchive::ReadDocument(const std::string& name) const {
    const std::optional<fs::path> path = Folder().PathOf(name);
    if (!path) return {Read::Status::Damaged, {}, "refused name"};
    Plugin::Util::FileRead read = Plugin::Util::ReadWholeFile(*path);
    if (read.status == Plugin::Util::FileRead::Status::Missing) return {Read::Status::Missing, {}, {}};
    if (read.status == Plugin::Util::FileRead::Status::Failed)
        return {Read::Status::Damaged, {}, "cannot be read: " + read.error};
    // Our writes never leave an empty file, so an empty one is damage (a
    // crash on a file system that lost the data).
    if (read.data.find_first_not_of(" \t\r\n") == std::string::npos) return {Read::Status::Damaged, {}, "is empty"};
    ArchiveSeal::Opened opened = ArchiveSeal::DefaultOpen(read.data);
    if (!opened.text) return {Read::Status::Damaged, {}, opened.error};
    // Checked here, not only by the client, so that a file that opens but
    // holds no document is set aside like any other damage.
    if (!JObject::OptParse(*opened.text, nullptr)) return {Read::Status::Damaged, {}, "holds no JSON object"};
    if (opened.form != ArchiveSeal::Form::Sealed)
        Client::Log("[ModArchive] " + name + " has no integrity check yet (an older or hand-made file); the next save adds it");
    return {Read::Status::Ok, std::move(*opened.text), {}};
}

void ModArchive::SetAside(const std::string& name) const {
    const std::optional<fs::path> path = Folder().PathOf(name);
    if (!path) return;
    fs::path aside = *path;
    aside += ".damaged";
    std::error_code ec;
    fs::remove_all(aside, ec);  // only the latest damage is kept
    fs::rename(*path, aside, ec);
    if (ec) {
        Client::LogError("[ModArchive] cannot set " + name + " aside: " + ec.message());
        return;
    }
    Client::LogError("[ModArchive] " + name + " kept aside as " + name + ".damaged");
}

void ModArchive::RemoveStaleTemps() const {
    for (const std::string& name :
         {ArchiveLocalPath(), ArchiveBackUpLocalPath(), ArchiveCloudPath(), ArchiveBackUpCloudPath()}) {
        const std::optional<fs::path> path = Folder().PathOf(name);
        if (!path) continue;
        if (const std::size_t n = Plugin::Util::RemoveStaleTempFiles(*path); n > 0)
            Client::Log("[ModArchive] removed " + std::to_string(n) + " temporary file(s) of " + name +
                        " left by an interrupted write");
    }
}

std::string ModArchive::GetArchive(bool isBackUp) {
    // Decided once, on the primary read: a player whose folder still has the
    // backup keeps it, so only with neither file is a signed-in player signed
    // out locally (and a primary set aside below does not sign them out
    // before their backup is read).
    if (!isBackUp) {
        if (IsSignIn() && !Folder().Exists(ArchiveCloudPath()) && !Folder().Exists(ArchiveBackUpCloudPath())) {
            Client::Log("[ModArchive] no file for the signed-in player; signed out locally");
            ClearUserId();
        }
        RemoveStaleTemps();
    }
    const std::string name = isBackUp ? ArchiveBackUpCloudPath() : ArchiveCloudPath();
    Read read = ReadDocument(name);
    switch (read.status) {
    case Read::Status::Ok:
        return std::move(read.text);
    case Read::Status::Missing:
        // A lost primary with a backup beside it is not a new player.
        if (!isBackUp && Folder().Exists(ArchiveBackUpCloudPath())) {
            Client::LogError("[ModArchive] " + name + " is missing; reading the backup");
            return {};
        }
        return "{}";
    case Read::Status::Damaged:
        break;
    }
    // Set aside, so that no later save writes over it: the next saves start
    // fresh files from the document the client loads instead (the backup's,
    // or an empty one when the backup is damaged too).
    Client::LogError("[ModArchive] " + name + " " + read.why);
    SetAside(name);
    return {};
}

void ModArchive::SaveArchive(const std::string& archive, bool isDownload) {
    if (isDeleting || (isShowWait && !isDownload)) return;
    std::optional<std::string> stored = StoredForm(archive, isDownload);
    if (!stored) return;
    Folder().WriteText(ArchiveCloudPath(), *stored);

    // The backup goes with the primary it copies, even if the player signs
    // in or out before it is written.
    Engine::Scheduler& timers = Timers();
    timers.Cancel(TweenArchiveBackUp);
    timers_ = &timers;
    TweenArchiveBackUp = timers.After(
        BACKUP_DELAY,
        [this, name = ArchiveBackUpCloudPath(), text = std::move(*stored)] {
            Folder().WriteText(name, text);
            TweenArchiveBackUp = {};
        },
        Engine::TimeKind::Unscaled);
}

void ModArchive::ReloadArchive(bool /*isChangeTip*/) {
    isChecking = false;
    isShowWait = false;
    Client::Inst->ReloadInfo(nullptr);
}

bool ModArchive::DeleteUserFolder(const std::string& userID) const {
    if (!IsPlainName(userID)) {
        Client::LogError("[ModArchive] user id refused as a folder name; nothing deleted");
        return false;
    }
    const std::optional<fs::path> path = Folder().PathOf(userID);
    if (!path) return false;
    std::error_code ec;
    fs::remove_all(*path, ec);
    if (ec) {
        Client::LogError("[ModArchive] cannot delete the player's folder: " + ec.message());
        return false;
    }
    return true;
}

std::string ModArchive::Localize(std::string_view text) const {
    if (hooks_.localize) return hooks_.localize(text);
    if (Client::Inst && Client::Inst->Localization) return Client::Inst->Localization->ToLocal(text);
    return std::string(text);
}

void ModArchive::ShowTip(const std::string& text) const {
    if (hooks_.showTip) hooks_.showTip(text);
    Client::Log("[ModArchive] tip: " + text);
}

void ModArchive::SetTipText(const std::string& text) const {
    if (hooks_.setTipText) hooks_.setTipText(text);
    Client::Log("[ModArchive] tip: " + text);
}

void ModArchive::HideTip() const {
    if (hooks_.hideTip) hooks_.hideTip();
}

void ModArchive::DeleteArchive(const std::string& userID, bool isAll) {
    if (!isAll) {
        // The folder is named as sign-in names it, so an id that is no plain
        // name finds its digest folder instead of being refused.
        const std::string id = WithoutSpaces(userID);
        if (!id.empty()) DeleteUserFolder(ModLogin::FolderNameOf(id));
        return;
    }
    ShowTip(Localize("Deleting your account..."));
    if (!IsSignIn()) {
        FinishDelete(true);
        return;
    }
    const ArchiveCloud::Answer answer =
        Guard([this](const JObjectPtr& result) { FinishDelete(result && result->Get("Status")->OptBool(false)); });
    Cloud().deleteFile(ArchiveName(), answer);
}

void ModArchive::FinishDelete(bool success) {
    SetTipText(Localize(success ? "Delete Successful" : "Delete Failed"));
    timers_ = &Timers();
    deleteTip_ = timers_->After(
        2.0,
        [this, success] {
            deleteTip_ = {};
            HideTip();
            if (!success) return;
            const std::string id = UserID();
            if (!id.empty()) DeleteUserFolder(id);
            Folder().Delete(ArchiveLocalPath());
            Folder().Delete(ArchiveBackUpLocalPath());
            isDeleting = true;
            Client::Inst->GetApp().RequestQuit();
        },
        Engine::TimeKind::Unscaled);
}

void ModArchive::CheckArchive(bool isWaitting) {
    if (!IsSignIn() || isChecking) return;
    isChecking = true;
    isShowWait = isWaitting;
    if (isWaitting) ShowTip(Localize("Loading") + "...");
    const ArchiveCloud::Answer answer = Guard([this, isWaitting](const JObjectPtr& metadata) {
        if (isWaitting) HideTip();
        if (!metadata) {
            // No cloud file yet: this device's signed-out progress becomes it.
            isChecking = false;
            isShowWait = false;
            UploadArchive(true, nullptr);
            return;
        }
        if (Folder().Exists(ArchiveCloudPath())) {
            const int32_t cloudLevel = metadata->Get("Level")->OptInt(0);
            if (UnlockedLevel() >= cloudLevel) {
                isChecking = false;
                isShowWait = false;
                UploadArchive(false, nullptr);
                return;
            }
        }
        DownloadArchive(isWaitting);
    });
    Cloud().getMetadata(ArchiveName(), answer);
}

void ModArchive::UploadArchive(bool isLocal, std::function<void(bool)> onDone) {
    if (!IsSignIn()) {
        if (onDone) onDone(false);
        return;
    }
    JObjectPtr metadata = JObject::New();
    metadata->Set("Level", UnlockedLevel());
    const ArchiveCloud::Answer answer = Guard([onDone](const JObjectPtr& result) {
        if (onDone) onDone(result && result->Get("Status")->OptBool(false));
    });
    const std::string path = FullPath(isLocal ? ArchiveLocalPath() : ArchiveCloudPath());
    Cloud().upload(ArchiveName(), path, metadata, answer);
    Client::Inst->SaveAllInfo();
}

void ModArchive::DownloadArchive(bool isWaitting) {
    if (!IsSignIn()) {
        isChecking = false;
        return;
    }
    Timers().Cancel(TweenArchiveBackUp);
    if (isWaitting) ShowTip(Localize("Loading") + "...");
    const ArchiveCloud::Answer answer = Guard([this, isWaitting](const JObjectPtr& result) {
        if (isWaitting) HideTip();
        const std::string url = result ? result->Get("Url")->OptString() : std::string();
        if (url.empty()) {
            FailDownload("no address for the cloud file");
            return;
        }
        http_ = &Client::Inst->GetApp().Http();
        http_->Cancel(download_);
        Engine::HttpRequest request;
        request.url = url;
        download_ = http_->Get(std::move(request), Guard([this](const Engine::HttpResponse& response) {
                                   download_ = {};
                                   OnDownloaded(response);
                               }));
    });
    Cloud().getUrl(ArchiveName(), answer);
}

void ModArchive::OnDownloaded(const Engine::HttpResponse& response) {
    if (!response.ok) {
        FailDownload(response.error.empty() ? "HTTP status " + std::to_string(response.status) : response.error);
        return;
    }
    // Stored as received, but only when it reads as a document: a broken
    // cloud file must not replace the player's local progress.
    const std::optional<std::string> text = ReadableForm(response.body);
    if (!text || !JObject::OptParse(*text, nullptr)) {
        FailDownload("the cloud file does not read as a saved document");
        return;
    }
    SaveArchive(response.body, true);
    timers_ = &Timers();
    reloadAfterDownload_ = timers_->After(0, [this] {
        reloadAfterDownload_ = {};
        ReloadArchive(false);
    });
}

void ModArchive::FailDownload(const std::string& why) {
    Client::LogWarning("[ModArchive] download failed: " + why + "; signed out locally");
    ClearUserId();
    ReloadArchive(false);
}

}  // namespace Tovalen::GameClient
