/*
 * Keeps named text settings in a map under one mutex and stores them enciphered in a settings
 * file. Register takes the stored value through ReadValue or else enters the default; Get and Set
 * then work in memory, and SaveAll hands the whole map to WriteValues, at the latest when the
 * registry store is destroyed. The mutex is not recursive, so code reached from ReadValue and
 * WriteValues must not call the public methods that lock it. Trouble with the file or a stored
 * value ends in a warning rather than a failed registration.
 */
#include "engine/foundation/Settings.h"

#include <cerrno>
#include <cstdio>
#include <exception>

#include "engine/foundation/BlowFish.h"
#include "engine/foundation/Exceptions.h"
#include "engine/foundation/LogFile.h"

namespace {
// Names may hold any byte; a warning line must stay one line.
std::string Printable(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string printable;
    for (const char c : text) {
        // Where char is signed, a byte from 0x80 up would otherwise be negative, pass the test
        // below and index kHex out of range.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            printable += "\\x";
            printable += kHex[byte >> 4];
            printable += kHex[byte & 15];
        } else {
            printable += c;
        }
    }
    return printable;
}
} // namespace

void TMyAbstractSettings::Register(const std::string& name, const std::string& defaultValue)
{
    // Takes and releases the lock itself, so it has to run before the guard below; calling it with
    // the lock held would deadlock.
    if (LoadStoredValue(name))
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    // emplace leaves an existing entry alone, which is how a repeated registration keeps the
    // current value.
    m_values.emplace(name, defaultValue);
}

bool TMyAbstractSettings::LoadStoredValue(const std::string& name)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return ReadValue(m_values, name);
}

std::string TMyAbstractSettings::Get(const std::string& name)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto found = m_values.find(name);
    if (found == m_values.end())
        throw TFatalException("Settings read error: Invalid name " + name);
    return found->second;
}

void TMyAbstractSettings::Set(const std::string& name, const std::string& value)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto found = m_values.find(name);
    if (found == m_values.end())
        throw TFatalException("Settings write error - Trying to write to unitiliazed setting: " + name);
    found->second = value;
}

bool TMyAbstractSettings::SaveAll()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return WriteValues(m_values);
}

void TMyAbstractSettings::FlushPendingWarnings()
{
    std::lock_guard<std::mutex> guard(m_lock);
    TMainLogFile* log = TMainLogFile::GetSingleton();
    if (log == nullptr)
        return;
    for (const std::string& warning : m_pendingWarnings)
        log->WriteLine(warning);
    // Cleared only after reaching the log; the early return above keeps the warnings for a later
    // call.
    m_pendingWarnings.clear();
}

std::vector<std::string> TMyAbstractSettings::GetPendingWarnings() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_pendingWarnings;
}

void TMyAbstractSettings::Warn(const std::string& text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
    if (TMainLogFile* log = TMainLogFile::GetSingleton())
        log->WriteLine(text);
    else
        m_pendingWarnings.push_back(text);
}

TMyRegistrySettings::TMyRegistrySettings(const std::string& keyPath) : m_file(keyPath)
{
    m_file.RemoveStaleTemporaryFiles();
}

TMyRegistrySettings::~TMyRegistrySettings()
{
    try {
        // Has to happen in this destructor: once the base destructor runs, WriteValues no longer
        // resolves to this class. A plain false needs no handling, as WriteValues has already
        // warned.
        SaveAll();
    } catch (...) {
        // A destructor must not throw; the settings of this run are lost, the stored ones are not.
        std::fprintf(stderr, "Settings: the settings could not be saved to %s\n", m_file.GetPath().c_str());
    }
}

std::string TMyRegistrySettings::Get(const std::string& name)
{
    if (name.size() > kMaxReadNameLength)
        throw TFatalException("Settings Read error: Registry key name is too long: " + name);
    return TMyAbstractSettings::Get(name);
}

void TMyRegistrySettings::Set(const std::string& name, const std::string& value)
{
    if (name.size() > kMaxWriteNameLength)
        throw TFatalException("Settings Write error: Registry key name is too long: " + name);
    if (value.size() > kMaxValueLength)
        throw std::string("Settings Write error: Registry key value is too long: " + value);
    TMyAbstractSettings::Set(name, value);
}

std::optional<std::string> TMyRegistrySettings::DecipherStoredValue(const TAbstractGlobalBlowFish& cipher,
                                                                    const platform::StoredSettingsValue& stored,
                                                                    std::string& problem)
{
    // Each check keeps the cipher from seeing data it would refuse with an exception.
    if (!stored.bytes) {
        problem = "it is not valid Base64";
        return std::nullopt;
    }
    const std::string& bytes = *stored.bytes;
    if (bytes.empty()) {
        problem = "it is empty";
        return std::nullopt;
    }
    // The cipher works on whole blocks: 16 bytes go on, 12 are refused.
    if (bytes.size() % GFX::TBlowFishContext::kBlockSize != 0) {
        problem = "its length of " + std::to_string(bytes.size()) + " bytes is not a multiple of 8";
        return std::nullopt;
    }
    if (bytes.size() > kMaxStoredLength) {
        problem =
            "its length of " + std::to_string(bytes.size()) + " bytes is above " + std::to_string(kMaxStoredLength);
        return std::nullopt;
    }
    return cipher.DecryptBuffer(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

const platform::SettingsFileContents& TMyRegistrySettings::StoredContents()
{
    // One read serves all registrations until WriteValues drops the copy.
    if (!m_stored) {
        m_stored = m_file.Read();
        // The flag outlives m_stored, so reading the file again after a save does not repeat the
        // warnings.
        if (!m_fileProblemsReported) {
            for (const std::string& problem : m_stored->problems)
                Warn("Settings: " + problem);
            m_fileProblemsReported = true;
        }
    }
    return *m_stored;
}

bool TMyRegistrySettings::ReadValue(std::map<std::string, std::string>& values, const std::string& name)
{
    const platform::SettingsFileContents& stored = StoredContents();
    const auto found = stored.values.find(name);
    if (found == stored.values.end())
        return false;

    const TAbstractGlobalBlowFish* cipher = TAbstractGlobalBlowFish::GetSingleton();
    std::string problem;
    std::optional<std::string> text;
    // The cipher must exist before the first Register: otherwise the default goes into the map,
    // and registering the name again later cannot replace it.
    if (cipher == nullptr)
        problem = "the cipher does not exist yet";
    else
        text = DecipherStoredValue(*cipher, found->second, problem);
    if (!text) {
        // insert reports true only for a name not yet in the set, so repeated loads of a bad value
        // warn once per store.
        if (m_warnedNames.insert(name).second)
            Warn("Settings: the stored value \"" + Printable(name) + "\" in " + m_file.GetPath() +
                 " cannot be deciphered (" + problem + "); the default value is used");
        return false;
    }
    values.emplace(name, std::move(*text));
    return true;
}

bool TMyRegistrySettings::WriteValues(const std::map<std::string, std::string>& values)
{
    // m_saved is unset until a save succeeds and then compares unequal to any map, so the first
    // save of a non-empty map goes on to the file even if nothing was changed.
    if (values.empty() || values == m_saved)
        return true;
    const TAbstractGlobalBlowFish* cipher = TAbstractGlobalBlowFish::GetSingleton();
    if (cipher == nullptr) {
        Warn("Settings: the settings could not be saved to " + m_file.GetPath() + ": the cipher no longer exists");
        m_lastSaveErrorNumber = 0;
        return false;
    }
    std::map<std::string, std::string> enciphered;
    for (const auto& [name, value] : values) {
        const std::vector<uint8_t> bytes = cipher->EncryptToBytes(value);
        // The string serves as a byte container here; building it from the iterators keeps zero
        // bytes and the full length.
        enciphered.emplace(name, std::string(bytes.begin(), bytes.end()));
    }
    std::string error;
    std::string setAside;
    const bool saved = m_file.SetValues(enciphered, error, &setAside);
    // errno is picked up right after the call, before the output done by Warn can overwrite it.
    m_lastSaveErrorNumber = saved ? 0 : errno;
    if (!setAside.empty())
        Warn("Settings: " + m_file.GetPath() + " could not be read and was kept as " + setAside +
             "; a new settings file was written");
    // Remembered only on success, so a later SaveAll with the same values tries again after a
    // failure.
    if (saved)
        m_saved = values;
    else
        Warn("Settings: the settings could not be saved: " + error);
    // Values registered from now on see what was just written.
    m_stored.reset();
    return saved;
}

void TMyRegistrySettings::RunSelfTest()
{
    const std::string keyPath = "Software\\velmoor\\settingstest\\";
    std::string longValue;
    // 59 × 11 characters make a value of 649, well below kMaxValueLength.
    for (int i = 0; i < 59; ++i)
        longValue += "NewBarValue";
    {
        TMyRegistrySettings settings(keyPath);
        settings.Register("Bogus", "DefaultBogusvalue");
        settings.Register("Bar", "DefaultBarValue");
        settings.Register("Foo", "DefaultFooValue");
        settings.Set("Foo", "NewFooValue");
        settings.Set("Bar", longValue);
    }
    {
        // The first store saved in its destructor at the end of its scope, so this one registers
        // against the file instead of shared memory. Bogus was never Set and was saved with its
        // default.
        TMyRegistrySettings settings(keyPath);
        settings.Register("Bogus", "DefaultBogusvalue");
        settings.Register("Bar", "DefaultBarValue");
        settings.Register("Foo", "DefaultFooValue");
        settings.Get("Bar");
    }
}
