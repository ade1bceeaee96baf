#include "platform/SettingsFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/DurableFile.h"
#include "platform/Folders.h"

namespace platform {
namespace {
const char* const kHeader =
    "# Marrowdale settings. Each value: \"value\", its name and its stored bytes, both in Base64.";
const char* const kGameFileName = "settings";
const char* const kNoFolder = "no configuration folder (neither XDG_CONFIG_HOME nor a home folder is known)";
// Longer key paths are shortened and made unique with a hash, well inside the 255 bytes a name may have.
constexpr std::size_t kMaxEncodedKeyLength = 160;

// The settings file needs its own strict Base64: a damaged value must be recognised as damaged,
// whereas the game's text decoder stops quietly at the first foreign character.
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string EncodeBase64(std::string_view bytes)
{
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k)
            group = (group << 8) | (k < count ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        for (std::size_t k = 0; k < 4; ++k)
            text += k <= count ? kAlphabet[(group >> (18 - 6 * k)) & 63] : '=';
    }
    return text;
}

int Base64Value(char c)
{
    const char* found = c != '\0' ? std::strchr(kAlphabet, c) : nullptr;
    return found != nullptr ? static_cast<int>(found - kAlphabet) : -1;
}

// Whole groups of four, "=" only as the last one or two characters.
std::optional<std::string> DecodeBase64Strict(std::string_view text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int fill = 0;
        uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            int value = 0;
            if (c == '=' && last && k >= 2) {
                ++fill;
            } else {
                value = Base64Value(c);
                if (value < 0 || fill > 0)
                    return std::nullopt;
            }
            group = (group << 6) | static_cast<uint32_t>(value);
        }
        bytes += static_cast<char>(group >> 16);
        if (fill < 2)
            bytes += static_cast<char>(group >> 8);
        if (fill < 1)
            bytes += static_cast<char>(group);
    }
    return bytes;
}

std::vector<std::string_view> SplitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t blank = line.find(' ', start);
        fields.push_back(line.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start));
        if (blank == std::string_view::npos)
            return fields;
        start = blank + 1;
    }
}

uint64_t Fnv1a(std::string_view text)
{
    uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// Takes errno first, before building the text can disturb it.
std::string ErrorText(int error, const std::string& what)
{
    return what + ": " + std::strerror(error);
}

enum class FileState
{
    Missing,
    Unreadable,
    Read
};

// A settings file holds a few short values; anything near this size is not one of ours.
constexpr std::size_t kLargestSettingsFile = std::size_t(16) << 20;

// errno tells why a file is unreadable.
FileState ReadWholeFile(const std::string& path, std::string& text)
{
    text.clear();
    if (path.empty())
        return FileState::Missing;
    switch (ReadFileLimited(path, kLargestSettingsFile, text)) {
    case ReadResult::Read:
        return FileState::Read;
    case ReadResult::Missing:
        return FileState::Missing;
    case ReadResult::TooLarge:
        errno = EFBIG;
        return FileState::Unreadable;
    case ReadResult::Failed:
        break;
    }
    return FileState::Unreadable;
}

// The first of path + ".bad", ".bad2", ".bad3"… that is free.
std::string FreeAsidePath(const std::string& path)
{
    for (int attempt = 1;; ++attempt) {
        std::string aside = path + ".bad" + (attempt == 1 ? std::string() : std::to_string(attempt));
        struct stat info
        {
        };
        if (::lstat(aside.c_str(), &info) != 0 && errno == ENOENT)
            return aside;
    }
}

bool ReplaceFile(const std::string& folder, const std::string& path, const std::string& text, std::string& error)
{
    if (!CreateFolderWithParents(folder)) {
        const int code = errno;
        error = ErrorText(code, "cannot create the folder " + folder);
        errno = code;
        return false;
    }
    error = WriteFileDurably(path, text);
    return error.empty();
}
} // namespace

SettingsFile::SettingsFile(std::string keyPath) : SettingsFile(std::move(keyPath), DefaultFolder()) {}

SettingsFile::SettingsFile(std::string keyPath, std::string folder)
    : m_keyPath(std::move(keyPath)), m_folder(WithTrailingSlash(std::move(folder)))
{
    if (!m_folder.empty())
        m_path = m_folder + FileNameForKey(m_keyPath);
}

std::string SettingsFile::DefaultFolder()
{
    const std::string config = GetUserConfigHome();
    return config.empty() ? std::string() : config + "marrowdale/";
}

std::string SettingsFile::FileNameForKey(const std::string& keyPath)
{
    if (keyPath == kGameKeyPath)
        return kGameFileName;
    // Letters, digits and "_" stand for themselves, every other byte is written as %XX, so no
    // separator, dot or "-" of the key path reaches the name and different paths never share one.
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : keyPath) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || c == '_') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 15];
        }
    }
    if (encoded.size() > kMaxEncodedKeyLength) {
        // The plain "-" marks the shortened form; the key path recorded in the file tells the
        // rare hash collision apart.
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fnv1a(keyPath)));
        encoded = encoded.substr(0, kMaxEncodedKeyLength - 17) + "-" + hash;
    }
    return std::string(kGameFileName) + "-" + encoded;
}

SettingsFileContents SettingsFile::Parse(std::string_view text, const std::string& keyPath)
{
    SettingsFileContents contents;
    std::size_t lineNumber = 0;
    std::size_t skipped = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;

        const std::vector<std::string_view> fields = SplitFields(line);
        std::optional<std::string> name;
        if (fields[0] == "key" && fields.size() == 2) {
            if (const std::optional<std::string> recorded = DecodeBase64Strict(fields[1])) {
                if (*recorded != keyPath)
                    contents.belongsToKey = false;
                continue;
            }
        } else if (fields[0] == "value" && fields.size() == 3 && (name = DecodeBase64Strict(fields[1]))) {
            contents.values[*name] = StoredSettingsValue{std::string(fields[2]), DecodeBase64Strict(fields[2])};
            continue;
        }
        if (++skipped <= kMaxReportedLines)
            contents.problems.push_back("line " + std::to_string(lineNumber) +
                                        " is not a settings line and was skipped");
    }
    // A file full of damage must not fill the log.
    if (skipped > kMaxReportedLines)
        contents.problems.push_back(std::to_string(skipped - kMaxReportedLines) +
                                    " more lines that are not settings lines were skipped");
    if (!contents.belongsToKey) {
        contents.values.clear();
        contents.problems.push_back("the file belongs to another key than \"" + keyPath + "\"; its values are ignored");
    }
    return contents;
}

std::string SettingsFile::Format(const std::string& keyPath, const std::map<std::string, StoredSettingsValue>& values)
{
    std::string text = std::string(kHeader) + "\nkey " + EncodeBase64(keyPath) + "\n";
    for (const auto& [name, value] : values) {
        // A damaged value is kept as found, unless its text could not survive the line format
        // (blanks, control characters); it is then kept empty, which is just as damaged.
        const bool keepable =
            std::all_of(value.encoded.begin(), value.encoded.end(), [](char c) { return c > ' ' && c < '\x7F'; });
        text += "value " + EncodeBase64(name) + " " + (keepable ? value.encoded : std::string()) + "\n";
    }
    return text;
}

int SettingsFile::RemoveStaleTemporaryFiles() const
{
    if (m_path.empty())
        return 0;
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(m_folder.c_str()), &::closedir);
    if (!folder)
        return 0;
    // The names mkostemp makes from "<file>.tmpXXXXXX" (the durable writes) and from "<file>.XXXXXX" (what
    // earlier versions of the game wrote, which a killed write may have left).
    const std::string file = FileNameForKey(m_keyPath);
    const auto hasRandomTail = [](const std::string& name, const std::string& prefix) {
        return name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
               std::all_of(name.begin() + std::ptrdiff_t(prefix.size()), name.end(),
                           [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
    };
    const auto isTemporaryName = [&](const std::string& name) {
        return hasRandomTail(name, file + ".tmp") || hasRandomTail(name, file + ".");
    };
    // A write in progress (in another process of this user) is never older than this.
    constexpr std::time_t kStaleSeconds = 60;
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    while (const dirent* entry = ::readdir(folder.get())) {
        const std::string name = entry->d_name;
        if (!isTemporaryName(name))
            continue;
        const std::string path = m_folder + name;
        struct stat info
        {
        };
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid() ||
            now - info.st_mtime < kStaleSeconds)
            continue;
        if (::unlink(path.c_str()) == 0)
            ++removed;
    }
    return removed;
}

SettingsFileContents SettingsFile::Read() const
{
    SettingsFileContents contents;
    std::string text;
    switch (ReadWholeFile(m_path, text)) {
    case FileState::Missing:
        if (m_path.empty())
            contents.problems.push_back(kNoFolder);
        return contents;
    case FileState::Unreadable: {
        const int code = errno;
        contents.problems.push_back(ErrorText(code, m_path + " cannot be read"));
        return contents;
    }
    case FileState::Read:
        break;
    }
    contents = Parse(text, m_keyPath);
    for (std::string& problem : contents.problems)
        problem = m_path + ": " + problem;
    return contents;
}

bool SettingsFile::SetValues(const std::map<std::string, std::string>& values, std::string& error,
                             std::string* setAside) const
{
    errno = 0;
    if (m_path.empty()) {
        error = kNoFolder;
        return false;
    }
    std::string text;
    if (ReadWholeFile(m_path, text) == FileState::Unreadable) {
        // A file that cannot be read (or is far too large to be ours) would fail every save from now
        // on. It may still hold values, so it is kept under another name, and a fresh file takes the
        // values of this run. Anything but a plain file is not ours to move.
        const int code = errno;
        struct stat info
        {
        };
        if (::lstat(m_path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            error = ErrorText(code, m_path + " cannot be read");
            errno = code;
            return false;
        }
        const std::string aside = FreeAsidePath(m_path);
        if (::rename(m_path.c_str(), aside.c_str()) != 0) {
            const int renameCode = errno;
            error = ErrorText(renameCode, m_path + " cannot be read (" + std::strerror(code) + ") nor be set aside");
            errno = renameCode;
            return false;
        }
        if (setAside != nullptr)
            *setAside = aside;
        text.clear();
    }
    SettingsFileContents stored = Parse(text, m_keyPath);
    if (!stored.belongsToKey) {
        error = m_path + " belongs to another key than \"" + m_keyPath + "\"; it was left unchanged";
        errno = 0;
        return false;
    }
    for (const auto& [name, bytes] : values)
        stored.values[name] = StoredSettingsValue{EncodeBase64(bytes), bytes};
    return ReplaceFile(m_folder, m_path, Format(m_keyPath, stored.values), error);
}

} // namespace platform
