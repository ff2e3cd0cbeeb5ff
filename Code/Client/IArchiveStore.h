#pragma once
// Where the saved-state document's text is read from and written to. The
// archive module is the store the client uses; tests hand the client their own.

#include <string>

namespace Tovalen::GameClient {

class IArchiveStore {
public:
    virtual ~IArchiveStore() = default;
    // The document text to parse: "{}" for a new player, an empty text when
    // the primary cannot be used (damaged, or missing beside a backup): the
    // client then tries the backup.
    virtual std::string GetArchive(bool isBackUp) = 0;
    // isDownload: the text came from cloud storage and is stored as received.
    virtual void SaveArchive(const std::string& archive, bool isDownload) = 0;
};

}  // namespace Tovalen::GameClient
