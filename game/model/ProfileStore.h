#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/model/ProgressRecord.h"

namespace NoNo {

// The profile files of one user: the working file "profilesv2" with its backup
// "profiles_backupv2" in the user's save-data folder, the shared copy "profilesv2" in the
// all-users folder, and the older "profiles" and "profiles_backup" that are still read once.
//
// Nothing here deletes a file before its replacement exists: every file is replaced by a durable
// write (temporary file, flush, rename), an unreadable file is renamed aside with ".bad", and the
// older files go only once a new working file has been written and read back.
class TProfileStore
{
public:
    // Both folders end with "/".
    TProfileStore(std::string userFolder, std::string commonFolder);

    struct TLoaded
    {
        TProgressRecord record;
        // True when the working file (or an older working file) was read, false for a backup.
        bool fromWorkingFile = false;
        // Where the unreadable working file was kept when the backup replaced it (its own path when it
        // could not be moved aside); empty otherwise.
        std::string workingFileKeptAs;
    };

    // Takes over a newer shared copy, then reads the user's files. Nothing when no file could be
    // read. Never throws for bad files; each failure is logged.
    std::optional<TLoaded> Load();
    // Reads the user's files, falling back from the working file to its backup.
    std::optional<TLoaded> ReadUserFiles();
    // Writes the record as the new working file, after rotating the readable old one into the
    // backup, and refreshes the shared copy when there is one. False (and logged) when the new
    // working file could not be written; the old one is then unchanged, and GetLastSaveFailure
    // tells why.
    bool Save(const TProgressRecord& record);
    // True when the working file is still there and the record would be written as this store last
    // wrote it.
    bool HoldsAsLastWritten(const TProgressRecord& record) const;

    struct TSaveFailure
    {
        std::string text;    // for the log
        int errorNumber = 0; // the system's error number; 0 when the file was written but reads back wrong
    };
    const TSaveFailure& GetLastSaveFailure() const { return m_lastSaveFailure; }
    // Where each of the user's files that the last load could not read lies now: its new name when it
    // was moved aside, its own path when it could not be moved or is no file at all.
    const std::vector<std::string>& GetUnreadableFiles() const { return m_unreadableFiles; }

    std::string WorkingPath() const { return m_userFolder + "profilesv2"; }
    std::string BackupPath() const { return m_userFolder + "profiles_backupv2"; }
    std::string SharedPath() const { return m_commonFolder + "profilesv2"; }
    std::string LegacyPath() const { return m_userFolder + "profiles"; }
    std::string LegacyBackupPath() const { return m_userFolder + "profiles_backup"; }

private:
    void TakeOverNewerSharedCopy();
    // The record of one file, or nothing (missing or unreadable). A user's file being loaded
    // (moveAsideWhenBad) that cannot be read is moved aside when it is a damaged file, keptAs then
    // naming where it went, and is listed among the unreadable files either way.
    std::optional<TProgressRecord> ReadFile(const std::string& path, bool moveAsideWhenBad,
                                            std::string* keptAs = nullptr);
    void RemoveLegacyFiles();
    void RemoveStaleTemporaries();

    std::string m_userFolder;
    std::string m_commonFolder;
    TSaveFailure m_lastSaveFailure;
    // The bytes of the last save that read back; empty before one.
    std::string m_lastWritten;
    std::vector<std::string> m_unreadableFiles;
};

// The first of path + ".bad", ".bad2", ".bad3"… that does not exist.
std::string FreeAsidePath(const std::string& path);
// Renames a file to path + ".bad" (or ".bad2", ".bad3"… when that exists), keeping it for
// inspection. The new name, or empty when it could not be renamed.
std::string MoveFileAside(const std::string& path);

} // namespace NoNo
