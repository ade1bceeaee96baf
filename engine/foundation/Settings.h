#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/SettingsFile.h"

class TAbstractGlobalBlowFish;

// The game's settings: named text values (numbers as decimal text), held in memory under one
// lock. Every name is registered, with a default, before its first Get or Set; registration
// reads the stored value at once. Values are written back only by SaveAll, which the concrete
// store runs when it is destroyed.
class TMyAbstractSettings
{
public:
    virtual ~TMyAbstractSettings() = default;

    TMyAbstractSettings(const TMyAbstractSettings&) = delete;
    TMyAbstractSettings& operator=(const TMyAbstractSettings&) = delete;

    // A stored value wins over the default; registering a name again keeps its current value.
    void Register(const std::string& name, const std::string& defaultValue);
    bool LoadStoredValue(const std::string& name);
    // An unregistered name raises TFatalException "Settings read error: Invalid name <name>".
    virtual std::string Get(const std::string& name);
    // Changes the value in memory only. An unregistered name raises TFatalException
    // "Settings write error - Trying to write to unitiliazed setting: <name>".
    virtual void Set(const std::string& name, const std::string& value);
    // False when the values could not be stored (the reason is warned about).
    bool SaveAll();

    // The store exists before the main log does. Warnings given until then went to stderr only;
    // this writes them to the main log once it exists (and does nothing before).
    void FlushPendingWarnings();
    // Warnings that have not reached the main log yet.
    std::vector<std::string> GetPendingWarnings() const;

protected:
    TMyAbstractSettings() = default;

    // Both run with the lock held. ReadValue inserts the stored value of one name into the map
    // (an entry already there stays) and tells whether one was found; WriteValues whether the
    // values are stored.
    virtual bool WriteValues(const std::map<std::string, std::string>& values) = 0;
    virtual bool ReadValue(std::map<std::string, std::string>& values, const std::string& name) = 0;

    // One line to stderr and to the main log, or kept for it until FlushPendingWarnings. Only for
    // WriteValues and ReadValue, which run with the lock held.
    void Warn(const std::string& text);

private:
    mutable std::mutex m_lock;
    std::map<std::string, std::string> m_values;
    std::vector<std::string> m_pendingWarnings;
};

// The settings of one registry key of the current user, kept in that key's settings file (see
// platform/SettingsFile.h). Each value is stored enciphered with the program's cipher, which must
// exist for as long as the store does. A stored value that cannot be deciphered counts as not
// stored: the default applies and one warning is given.
class TMyRegistrySettings : public TMyAbstractSettings
{
public:
    static constexpr std::size_t kMaxReadNameLength = 255;
    static constexpr std::size_t kMaxWriteNameLength = 32668;
    static constexpr std::size_t kMaxValueLength = 32568;
    static constexpr std::size_t kMaxStoredLength = 32768;

    // Nothing is read yet.
    explicit TMyRegistrySettings(const std::string& keyPath);
    // Saves every value.
    ~TMyRegistrySettings() override;

    // Names longer than 255 characters raise TFatalException
    // "Settings Read error: Registry key name is too long: <name>".
    std::string Get(const std::string& name) override;
    // Names longer than 32668 characters raise TFatalException
    // "Settings Write error: Registry key name is too long: <name>"; values longer than 32568
    // characters throw a std::string "Settings Write error: Registry key value is too long: <value>".
    void Set(const std::string& name, const std::string& value) override;

    const std::string& GetKeyPath() const { return m_file.GetKeyPath(); }
    const std::string& GetFilePath() const { return m_file.GetPath(); }
    // The system's error number of the last save that failed (0 when none is known, or the last save
    // succeeded).
    int GetLastSaveErrorNumber() const { return m_lastSaveErrorNumber; }

    // The text of a stored value, or nothing (with the reason in `problem`) when it cannot be
    // deciphered: not valid in the file, empty, not whole blocks, or longer than a value may be.
    static std::optional<std::string> DecipherStoredValue(const TAbstractGlobalBlowFish& cipher,
                                                          const platform::StoredSettingsValue& stored,
                                                          std::string& problem);

    // Two stores for the key "Software\velmoor\settingstest\" write and read a few values. Fails
    // only by an exception.
    static void RunSelfTest();

protected:
    bool WriteValues(const std::map<std::string, std::string>& values) override;
    bool ReadValue(std::map<std::string, std::string>& values, const std::string& name) override;

private:
    const platform::SettingsFileContents& StoredContents();

    platform::SettingsFile m_file;
    // The file as it was at the first read; read again after every save.
    std::optional<platform::SettingsFileContents> m_stored;
    bool m_fileProblemsReported = false;
    // What the last successful save stored: saving the same again writes nothing.
    std::optional<std::map<std::string, std::string>> m_saved;
    std::set<std::string> m_warnedNames;
    int m_lastSaveErrorNumber = 0;
};
