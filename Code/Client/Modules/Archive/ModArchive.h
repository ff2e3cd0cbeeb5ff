#pragma once
// The save archive: the saved-state document AllModInfo as an encrypted file
// in the data folder, a backup copy written 5 s after the last save, and the
// player's files under a folder named by the user id when signed in.
//
// Files hold the compact JSON text encrypted with the default key and
// sealed with an integrity check (ArchiveSeal); older unsealed files and
// plain JSON are still read, and sealed at the next save. A file that fails
// to read is set aside as "<name>.damaged" and the backup is read instead,
// so a damaged document never replaces a good backup. Every write goes
// through a temporary file renamed into place, so a crash leaves the old
// file or the new one.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Client/IArchiveStore.h"
#include "Client/IModBase.h"
#include "Tovalen/Engine/Core/HttpClient.h"
#include "Tovalen/Engine/Core/Scheduler.h"
#include "Tovalen/Plugin/Json/JObject.h"

namespace Tovalen::Engine {
class DataFolder;
}

namespace Tovalen::GameClient {

// What the archive needs from sign-in, the level module and the waiting
// tip, and a localisation in place of the client's. An entry left empty
// goes to the client's module: ModLogin's UserFolderName and SetUserID(""),
// ModLevel's UnlockedLevel, ModLocalization; the tip is only logged.
struct ArchiveHooks {
    std::function<std::string()> userId;        // empty: not signed in
    std::function<void()> clearUserId;          // signs the player out locally
    std::function<int32_t()> unlockedLevel;     // the level module's UnlockedLevel
    std::function<std::string(std::string_view)> localize;
    std::function<void(const std::string&)> showTip;  // the waiting tip with a text
    std::function<void(const std::string&)> setTipText;
    std::function<void()> hideTip;
};

// The native SDK's cloud-file calls; by default those of the client's
// ModVask. An answer is the SDK's object, or none (failure, or no cloud
// file for the metadata).
struct ArchiveCloud {
    using Answer = std::function<void(const Plugin::Json::JObjectPtr&)>;
    std::function<void(const std::string& fileName, Answer)> getMetadata;
    std::function<void(const std::string& fileName, const std::string& filePath,
                       const Plugin::Json::JObjectPtr& metadata, Answer)>
        upload;
    std::function<void(const std::string& fileName, Answer)> getUrl;
    std::function<void(const std::string& fileName, Answer)> deleteFile;
};

class ModArchive : public IModBase, public IArchiveStore {
public:
    static constexpr std::string_view ALL_MOD_INFO = "AllModInfo";
    static constexpr std::string_view ALL_MOD_INFO_BACKUP = "AllModInfo_BackUp";
    static constexpr double BACKUP_DELAY = 5.0;  // seconds of real time after the last save

    ModArchive() : IModBase("ModArchive") {}
    ~ModArchive() override;

    bool isChecking = false;  // a cloud check is running
    bool isDeleting = false;  // the account is being deleted: nothing more is written
    bool isShowWait = false;  // a waiting cloud check holds ordinary saves back
    Engine::TimerHandle TweenArchiveBackUp;

    void SetHooks(ArchiveHooks hooks);
    // Calls left empty go to the client's ModVask.
    void SetCloud(ArchiveCloud cloud);

    // The user id when signed in with a plain name; empty otherwise. An id
    // that could leave the data folder (separators, "." or "..") is refused
    // with a log line and counts as not signed in.
    std::string UserID() const;
    bool IsSignIn() const { return !UserID().empty(); }

    // File names relative to the data folder.
    std::string ArchiveName() const;
    std::string ArchiveBackUpName() const;
    static std::string ArchiveLocalPath() { return std::string(ALL_MOD_INFO); }
    static std::string ArchiveBackUpLocalPath() { return std::string(ALL_MOD_INFO_BACKUP); }
    std::string ArchiveCloudPath() const { return ArchiveName(); }
    std::string ArchiveBackUpCloudPath() const { return ArchiveBackUpName(); }

    // "{}" for a missing file (but an empty text for a missing primary file
    // with a backup beside it); an empty text for a file that is empty,
    // unreadable, fails its integrity check, does not decrypt or holds no
    // JSON object: that file is set aside as "<name>.damaged" and the client
    // falls back to the backup. Reading the primary file also removes the
    // temporary files an interrupted write left.
    std::string GetArchive(bool isBackUp) override;
    void SaveArchive(const std::string& archive, bool isDownload) override;
    // Signed in: reconciles the local and the cloud copy; the one with the
    // higher level wins, ties go to the device. isWaitting shows the waiting
    // tip and holds ordinary saves back until the check is over.
    void CheckArchive(bool isWaitting);
    // Uploads the signed-out file (isLocal) or the working file as the
    // player's cloud file with {"Level": UnlockedLevel}; onDone(success) may be empty.
    void UploadArchive(bool isLocal, std::function<void(bool)> onDone);
    // Fetches the player's cloud file, stores it and reloads all modules. A
    // failed fetch, or a file that does not read as a document, signs the
    // player out locally and reloads from the local files.
    void DownloadArchive(bool isWaitting);
    // Clears the check flags and reloads all saved information.
    void ReloadArchive(bool isChangeTip);
    // Without isAll: deletes the folder of userID (spaces removed). With
    // isAll: deletes the account's files and quits.
    void DeleteArchive(const std::string& userID, bool isAll);

    // A plain file or folder name: not empty, not "." or "..", no separators
    // or control characters.
    static bool IsPlainName(std::string_view name);
    // The text to store for the document: sealed, or as received for a
    // download. None when the key is missing (logged).
    static std::optional<std::string> StoredForm(const std::string& archive, bool isDownload);
    // A file's text as the document text: sealed text checked and
    // decrypted, plain JSON unchanged, an older unsealed text decrypted;
    // none when it fails.
    static std::optional<std::string> ReadableForm(const std::string& stored);

private:
    struct Read {
        enum class Status { Ok, Missing, Damaged };
        Status status;
        std::string text;  // the document text when Ok
        std::string why;   // what is wrong when Damaged
    };
    Read ReadDocument(const std::string& name) const;
    void SetAside(const std::string& name) const;
    void RemoveStaleTemps() const;
    const Engine::DataFolder& Folder() const;
    Engine::Scheduler& Timers() const;
    bool DeleteUserFolder(const std::string& userID) const;
    std::string Localize(std::string_view text) const;
    void ShowTip(const std::string& text) const;
    void SetTipText(const std::string& text) const;
    void HideTip() const;
    void FinishDelete(bool success);
    const ArchiveCloud& Cloud();
    void ClearUserId();
    int32_t UnlockedLevel() const;
    std::string FullPath(const std::string& name) const;
    void OnDownloaded(const Engine::HttpResponse& response);
    void FailDownload(const std::string& why);
    // Runs fn unless this module is gone by then.
    template <class Fn>
    auto Guard(Fn fn) {
        return [alive = std::weak_ptr<bool>(alive_), fn = std::move(fn)](auto&&... args) {
            if (alive.lock()) fn(std::forward<decltype(args)>(args)...);
        };
    }

    ArchiveHooks hooks_;
    ArchiveCloud cloud_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    Engine::HttpClient* http_ = nullptr;  // where download_ runs
    Engine::HttpHandle download_;
    Engine::TimerHandle reloadAfterDownload_;
    Engine::Scheduler* timers_ = nullptr;  // where the timers below were set
    Engine::TimerHandle deleteTip_;        // hides the delete result, then deletes
    mutable std::string refusedId_;        // logged once per refused id
};

}  // namespace Tovalen::GameClient
