/*
 * Loads, saves and rotates one user's profile files, with a backup, a copy shared between users
 * and the older files. A load clears stale temporaries, may take over the shared copy, then tries
 * the older files before the working file and its backup. A save rotates the working file, writes
 * the new one and parses it again before the older files are removed. Both directions go through
 * ReadFile, whose flag decides whether a damaged file is moved and listed or left alone. The list
 * of unreadable files describes the latest load, the last failure the latest save.
 */
#include "game/model/ProfileStore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/foundation/LogFile.h"
#include "game/model/ProfileArchive.h"
#include "platform/DurableFile.h"
#include "platform/LeftoverFiles.h"

namespace NoNo {
namespace {

void Log(const std::string& text)
{
    // Without a log singleton the message is dropped, so loading and saving also work before a log
    // exists.
    if (TMainLogFile* log = TMainLogFile::GetSingleton())
        log->WriteLine(text);
}

bool Exists(const std::string& path)
{
    // With an error code the query does not throw: a path that cannot be examined counts as
    // absent, and so does a link to nothing.
    std::error_code error;
    return std::filesystem::exists(path, error);
}

} // namespace

std::string FreeAsidePath(const std::string& path)
{
    std::error_code error;
    // The first attempt has no number: with ".bad" and ".bad2" taken, the third returns ".bad3".
    // Nothing is created here, the caller makes the file.
    for (int attempt = 1;; ++attempt) {
        std::string aside = path + ".bad" + (attempt == 1 ? std::string() : std::to_string(attempt));
        if (!std::filesystem::exists(aside, error))
            return aside;
    }
}

std::string MoveFileAside(const std::string& path)
{
    // Never over a name already taken, not even by a link to nothing.
    const std::string aside = platform::SetFileAside(path);
    if (aside.empty()) {
        Log("WARNING: could not move the unreadable file " + path + " aside: " + std::strerror(errno));
        return {};
    }
    Log("Moved the unreadable file " + path + " to " + aside);
    return aside;
}

TProfileStore::TProfileStore(std::string userFolder, std::string commonFolder)
    : m_userFolder(std::move(userFolder)), m_commonFolder(std::move(commonFolder))
{
}

std::optional<TProfileStore::TLoaded> TProfileStore::Load()
{
    // The order matters: the takeover replaces the working file, so it has to come before the read
    // that is meant to see it. Older files, where present, are still read ahead of the copy taken
    // over.
    RemoveStaleTemporaries();
    TakeOverNewerSharedCopy();
    return ReadUserFiles();
}

void TProfileStore::TakeOverNewerSharedCopy()
{
    int64_t sharedTime = 0;
    if (m_commonFolder.empty() || !platform::GetModificationTime(SharedPath(), sharedTime))
        return;
    int64_t userTime = 0;
    // Without a working file there is no time to compare and the shared copy is taken. With one,
    // equal times keep the user's file: shared 100 against user 100 returns, 101 against 100 goes
    // on.
    if (platform::GetModificationTime(WorkingPath(), userTime) && sharedTime <= userTime)
        return;
    Log("Found newer profile in common directory");
    // A shared copy that cannot be read never replaces the user's file.
    if (!ReadFile(SharedPath(), false))
        return;
    const std::string failure = platform::CopyFileDurably(SharedPath(), WorkingPath(), true);
    if (!failure.empty())
        Log("WARNING: could not take over the shared profile: " + failure);
}

std::optional<TProgressRecord> TProfileStore::ReadFile(const std::string& path, bool moveAsideWhenBad,
                                                       std::string* keptAs)
{
    std::string bytes;
    // Read bytes that do not parse and files that are too large leave the switch by break and
    // reach the move aside below. Missing and failed reads return from inside it, so they are
    // never renamed.
    switch (platform::ReadFileLimited(path, ProfileArchive::kMaxFileBytes, bytes)) {
    case platform::ReadResult::Missing:
        return std::nullopt;
    case platform::ReadResult::Read:
        try {
            return ProfileArchive::Read(bytes);
        } catch (const TProfileArchiveException& e) {
            Log(path + ": " + e.GetMessage());
        }
        break;
    case platform::ReadResult::TooLarge:
        Log(path + ": the file is too large for a profile file");
        break;
    case platform::ReadResult::Failed: {
        // Kept in a local before anything else runs, since later library calls may overwrite
        // errno.
        const int error = errno;
        Log(path + ": the file cannot be read: " + std::strerror(error));
        // A file the system cannot read now may be readable later, and a folder or a device is not
        // ours to move: it stays where it is.
        if (moveAsideWhenBad) {
            m_unreadableFiles.push_back(path);
            if (keptAs != nullptr)
                *keptAs = path;
        }
        return std::nullopt;
    }
    }
    if (moveAsideWhenBad) {
        const std::string aside = MoveFileAside(path);
        m_unreadableFiles.push_back(aside.empty() ? path : aside);
        if (keptAs != nullptr)
            *keptAs = aside.empty() ? path : aside;
    }
    return std::nullopt;
}

std::optional<TProfileStore::TLoaded> TProfileStore::ReadUserFiles()
{
    // The list covers one load. Save passes false to ReadFile and so leaves it as the load filled
    // it.
    m_unreadableFiles.clear();
    // The older files, until a new working file has replaced them.
    if (Exists(LegacyPath()) || Exists(LegacyBackupPath())) {
        if (Exists(LegacyPath())) {
            // A damaged older file is renamed here, so the next load no longer finds it under this
            // name and goes on to the next candidate.
            if (auto record = ReadFile(LegacyPath(), true)) {
                Log("Loading Profile successful");
                return TLoaded{std::move(*record), true, {}};
            }
            Log("WARNING: Loading Profile failed! Trying to load backup profile.");
        }
        if (Exists(LegacyBackupPath())) {
            if (auto record = ReadFile(LegacyBackupPath(), true))
                return TLoaded{std::move(*record), false, {}};
            Log("WARNING: Loading backup profile failed!");
        }
    }
    const bool workingExists = Exists(WorkingPath());
    // Stays empty when there is no working file or it has vanished by the time it is read; a
    // backup loaded then names no damaged file.
    std::string workingKeptAs;
    if (workingExists) {
        if (auto record = ReadFile(WorkingPath(), true, &workingKeptAs)) {
            Log("Loading Profile successful");
            return TLoaded{std::move(*record), true, {}};
        }
        Log("WARNING: Loading Profile failed! Trying to load backup profile.");
    }
    // Also without a working file: a save interrupted between moving the damaged working file aside
    // and writing the new one leaves only the backup.
    if (Exists(BackupPath())) {
        if (auto record = ReadFile(BackupPath(), true))
            return TLoaded{std::move(*record), false, workingKeptAs};
        Log("WARNING: Loading backup profile failed!");
    }
    // Reached both when no file exists and when none could be read. The list of unreadable files
    // tells the two apart: it is empty for a new user.
    return std::nullopt;
}

bool TProfileStore::Save(const TProgressRecord& record)
{
    // Rotate: only a working file that reads back becomes the backup. An unreadable one is kept
    // aside instead, and the backup stays as it is.
    if (Exists(WorkingPath())) {
        if (ReadFile(WorkingPath(), false)) {
            const std::string failure = platform::CopyFileDurably(WorkingPath(), BackupPath(), true);
            if (!failure.empty())
                Log("WARNING: could not back up the profiles: " + failure);
        } else {
            // Copied rather than renamed, so the working file keeps its place until the write
            // below replaces it. A failed copy, here or into the backup, is logged and does not
            // stop the save.
            const std::string failure = platform::CopyFileDurably(WorkingPath(), FreeAsidePath(WorkingPath()), true);
            if (!failure.empty())
                Log("WARNING: could not keep the unreadable profiles aside: " + failure);
        }
    }

    const std::string bytes = ProfileArchive::Write(record);
    const std::string failure = platform::WriteFileDurably(WorkingPath(), bytes);
    if (!failure.empty()) {
        m_lastSaveFailure = TSaveFailure{failure, errno};
        Log("ERROR: Saving the profiles failed: " + failure);
        return false;
    }
    // Parsing the new file again guards the steps below: the older files may go, and the shared
    // copy may be replaced, after this has succeeded.
    if (!ReadFile(WorkingPath(), false)) {
        m_lastSaveFailure = TSaveFailure{"the saved profiles do not read back", 0};
        Log("ERROR: The saved profiles do not read back");
        return false;
    }
    m_lastSaveFailure = TSaveFailure{};
    m_lastWritten = bytes;
    // Needed for the save to be seen: ReadUserFiles prefers the older files, so one left behind
    // would be loaded in place of the working file just written.
    RemoveLegacyFiles();

    // The shared copy is only refreshed where one exists.
    if (!m_commonFolder.empty() && Exists(SharedPath())) {
        const std::string sharedFailure = platform::CopyFileDurably(WorkingPath(), SharedPath(), true);
        if (!sharedFailure.empty())
            Log("WARNING: could not refresh the shared profiles: " + sharedFailure);
    }
    return true;
}

bool TProfileStore::HoldsAsLastWritten(const TProgressRecord& record) const
{
    // Loading does not set the last written bytes, so the answer is false until a save has
    // succeeded. The file is checked for existence, not content, and the record is serialised
    // last, when the cheaper tests have passed.
    return !m_lastWritten.empty() && Exists(WorkingPath()) && ProfileArchive::Write(record) == m_lastWritten;
}

void TProfileStore::RemoveStaleTemporaries()
{
    // Left by a save that was cut off; never the only copy of anything.
    for (const std::string& folder : {m_userFolder, m_commonFolder}) {
        if (folder.empty())
            continue;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            const std::string name = entry.path().filename().string();
            // Matches at the start of the name with any ending: "profilesv2.tmp7" is removed,
            // while "profilesv2" and "profilesv2.bad" stay.
            for (const char* prefix : {"profilesv2.tmp", "profiles_backupv2.tmp"})
                if (name.rfind(prefix, 0) == 0) {
                    std::error_code ignored;
                    std::filesystem::remove(entry.path(), ignored);
                }
        }
    }
}

void TProfileStore::RemoveLegacyFiles()
{
    for (const std::string& path : {LegacyPath(), LegacyBackupPath()}) {
        std::error_code error;
        // Removing a file that does not exist returns false without an error, so the usual case of
        // no older files logs nothing.
        if (std::filesystem::remove(path, error))
            Log("Removed the older profile file " + path);
        else if (error)
            Log("WARNING: could not remove the older profile file " + path + ": " + error.message());
    }
}

} // namespace NoNo
