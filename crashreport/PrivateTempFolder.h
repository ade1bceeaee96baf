#pragma once

#include "crashreport/UniqueDescriptor.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace crashreport {

// A fresh folder under the system's temporary folder that only this user may enter (0700), for the files a report
// is sent from. It goes, with everything in it, when the object goes, so no way out of a send leaves them behind;
// while it exists it is locked, so that the next run can tell it from one a killed copy left (AbandonedFolders.h).
class PrivateTempFolder
{
public:
    // Throws std::system_error when the folder cannot be made.
    PrivateTempFolder();
    ~PrivateTempFolder();

    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

    const std::filesystem::path& GetPath() const { return path_; }

    // Creates the file (0600) — never reusing an existing one, never through a link — and writes the bytes.
    // Throws std::system_error on any failure; a half-written file is removed.
    std::filesystem::path WriteFile(const std::string& name, std::string_view bytes) const;
    // Creates the file the same way and hands it over open for writing. Throws std::system_error.
    UniqueDescriptor CreateFile(const std::string& name) const;

    // $TMPDIR, or /tmp when that is not set.
    static std::filesystem::path TemporaryBase();

    // Removes the folder and its files now; later calls do nothing.
    void Remove();

    // Removes every folder of this process that still exists, with the files written into it, using only
    // calls a signal handler may make: a termination signal must not leave the player's data behind.
    static void RemoveAllFromSignalHandler();

private:
    std::filesystem::path path_;
    // Where the folder is known to the signal handler; -1 when it is not (a path too long to keep).
    int slot_ = -1;
    UniqueDescriptor lock_;
};

} // namespace crashreport
