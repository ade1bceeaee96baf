#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The Linux form of one registry key of the current user: a text file in the user's
// configuration folder, $XDG_CONFIG_HOME/marrowdale/ (default ~/.config/marrowdale/). The game's
// own key is the file "settings"; any other key path gets a file of its own beside it, named
// from the key path so that nothing in the path can lead out of the folder.
//
// The file records its key path and holds one value per line, the name and the exact stored
// bytes both in Base64:
//
//     # Marrowdale settings ...
//     key <key path>
//     value <name> <bytes>
//
// Reading never fails: lines that cannot be understood are skipped and reported.
namespace platform {
// One value as the file holds it. `bytes` is empty when the stored text is not valid Base64;
// `encoded` keeps the text as found, so that a value nobody replaces is written back unchanged.
struct StoredSettingsValue
{
    std::string encoded;
    std::optional<std::string> bytes;
};

struct SettingsFileContents
{
    std::map<std::string, StoredSettingsValue> values;
    // One text per skipped line or other trouble, for the caller's log.
    std::vector<std::string> problems;
    // False when the file records another key path; its values then belong to someone else.
    bool belongsToKey = true;
};

class SettingsFile
{
public:
    // The key of the game itself; its file is named "settings".
    static constexpr const char* kGameKeyPath = "Software\\velmoor\\non";

    // In the user's configuration folder as the environment gives it now.
    explicit SettingsFile(std::string keyPath);
    // In the given folder (tests).
    SettingsFile(std::string keyPath, std::string folder);

    const std::string& GetKeyPath() const { return m_keyPath; }
    // Empty when no configuration folder can be determined (no home folder).
    const std::string& GetPath() const { return m_path; }

    // A missing file is an empty key; an unreadable one as well, with a problem reported. Only a plain
    // file is read, and at most 16 MB of it.
    SettingsFileContents Read() const;

    // Stores the given values (name -> exact bytes) and keeps every other value of the file as it
    // is. The new file is written beside the old one, flushed to the disk and renamed over it, so
    // the old content survives any failure. On failure returns false with the reason in `error`,
    // and errno holds the failing call's error number (0 when no call failed).
    // A file that cannot be read, or is too large to be a settings file, is renamed to the first
    // free of "<file>.bad", "<file>.bad2"… (given in `setAside`) and a new file holds the values.
    bool SetValues(const std::map<std::string, std::string>& values, std::string& error,
                   std::string* setAside = nullptr) const;

    // A write cut short between writing and renaming (a kill, a power loss) leaves its temporary
    // file beside the settings. Those of this key untouched for a minute are removed; the count.
    int RemoveStaleTemporaryFiles() const;

    // "marrowdale/" in the user's configuration folder, or empty when there is none.
    static std::string DefaultFolder();
    static std::string FileNameForKey(const std::string& keyPath);

    // The text form of the file, on its own for the fuzzer and the tests.
    static SettingsFileContents Parse(std::string_view text, const std::string& keyPath);
    static std::string Format(const std::string& keyPath, const std::map<std::string, StoredSettingsValue>& values);

    // Lines reported one by one before the rest are only counted.
    static constexpr std::size_t kMaxReportedLines = 20;

private:
    std::string m_keyPath;
    std::string m_folder;
    std::string m_path;
};

} // namespace platform
