#pragma once

// The graphics cache that tests on the game host share within a test program. Painting and scaling the
// game's pictures costs a host start more than anything else, and every test starts with a cache folder of
// its own. When MARROWDALE_TEST_GRAPHICS_CACHE names a folder (the suite gives each program one in its
// build folder), a test's cache starts as a copy of the scripts found there at the scale they are shared
// at, and a script the test built that the folder lacks (or holds for older data) is added to it when the
// test ends. The copy is the test's own: what it writes never reaches another test.
//
// The shared folder only saves work; it never changes what a test sees:
// - The scales the engine keeps aside for boards met before ("<script>@<scale>" folders) are neither
//   given to a test nor stored, unless the test asks for them: with them, the sizes a test meets would be
//   ones met before by whichever tests ran earlier, and it would build less.
// - Only whole script folders (a build log, an index and an archive, all plain files) are given and
//   stored, and only those three files of them: a leftover temporary file or a build cut short stays out.
// - A script is stored through a staging folder renamed into place, under an exclusive lock. A test
//   killed on the way leaves at most a staging folder, which no test takes and the next store removes.
// - What a stored copy still holds wrong (a file damaged on disk) the engine finds, logs and rebuilds, as
//   it does for a player's cache (tests/engine/resources/GraphicsCacheDamageTest.cpp).
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

// Whether a test takes (and shares) the scales kept aside by the tests before it.
enum class TKeptScales
{
    Left,
    Shared,
};

class TSharedGraphicsCache
{
public:
    // cacheHome: the test's XDG_CACHE_HOME. variant: a shared folder of its own for tests whose pictures
    // differ from the others' (another language): sharing one folder would rebuild them by turns. only: when
    // not empty, the test starts with these scripts alone (at the scale they were shared at), for a test that
    // counts what the others build. keptScales: Shared for a test that wants the scales kept before.
    explicit TSharedGraphicsCache(const std::string& cacheHome, const std::string& variant = {},
                                  const std::vector<std::string>& only = {}, TKeptScales keptScales = TKeptScales::Left)
        : m_keptScales(keptScales)
    {
        const char* shared = std::getenv("MARROWDALE_TEST_GRAPHICS_CACHE");
        if (shared == nullptr || *shared == '\0')
            return;
        m_shared = std::filesystem::path(shared);
        if (!variant.empty())
            m_shared /= "variant-" + variant;
        m_own = std::filesystem::path(cacheHome) / kFolder;
        std::error_code error;
        std::filesystem::create_directories(m_shared, error);
        std::filesystem::create_directories(m_own, error);
        const TLock lock(m_shared, LOCK_SH);
        for (const auto& script : std::filesystem::directory_iterator(m_shared, error)) {
            const std::string name = script.path().filename().string();
            if (!only.empty() && std::find(only.begin(), only.end(), ScriptOf(name)) == only.end())
                continue;
            if (IsShared(name) && IsWhole(script.path()))
                CopyScript(script.path(), m_own / name, error);
        }
    }

    ~TSharedGraphicsCache()
    {
        if (m_shared.empty())
            return;
        std::error_code error;
        const TLock lock(m_shared, LOCK_EX);
        RemoveLeftStaging();
        for (const auto& script : std::filesystem::directory_iterator(m_own, error)) {
            const std::string name = script.path().filename().string();
            if (IsShared(name) && IsWhole(script.path()))
                Store(script.path(), name);
        }
    }

    TSharedGraphicsCache(const TSharedGraphicsCache&) = delete;
    TSharedGraphicsCache& operator=(const TSharedGraphicsCache&) = delete;

private:
    static constexpr const char* kFolder = "marrowdaleextractedgfx";
    static constexpr const char* kLog = "extracted.log";
    // What the engine reads of a script's cache folder.
    static constexpr const char* kFiles[] = {"extracted.log", "Indexv2", "Resources"};
    static constexpr const char* kStaging = ".staging-";

    class TLock
    {
    public:
        TLock(const std::filesystem::path& folder, int mode)
            : m_file(::open((folder / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644))
        {
            if (m_file >= 0)
                ::flock(m_file, mode);
        }
        ~TLock()
        {
            if (m_file >= 0)
                ::close(m_file);
        }
        TLock(const TLock&) = delete;
        TLock& operator=(const TLock&) = delete;

    private:
        int m_file;
    };

    // The script a folder name is the cache of: a kept scale's folder is "<script>@<scale>".
    static std::string ScriptOf(const std::string& name) { return name.substr(0, name.find('@')); }

    // A script's cache folder, or a kept scale's when the test shares them; never the lock, a staging
    // folder or the engine's folder of a build ahead ("<script>#ahead").
    bool IsShared(const std::string& name) const
    {
        if (name.empty() || name.front() == '.' || name.find('#') != std::string::npos)
            return false;
        return m_keptScales == TKeptScales::Shared || name.find('@') == std::string::npos;
    }

    static bool IsWhole(const std::filesystem::path& folder)
    {
        std::error_code error;
        if (!std::filesystem::is_directory(std::filesystem::symlink_status(folder, error)))
            return false;
        for (const char* file : kFiles)
            if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(folder / file, error)))
                return false;
        return !ReadText(folder / kLog).empty();
    }

    // Adds the test's build of a script to the shared folder when the folder lacks it or holds it for
    // other data.
    void Store(const std::filesystem::path& script, const std::string& name)
    {
        const std::string built = ReadText(script / kLog);
        std::filesystem::path target = m_shared / name;
        std::string stored = ReadText(target / kLog);
        // A script built at another scale than the shared one joins it as that scale's kept folder, the
        // way the engine keeps the scales of the board scripts, when the test shares those.
        const std::string scale = Between(built, "scale");
        if (!stored.empty() && name.find('@') == std::string::npos && SameData(built, stored) && !scale.empty() &&
            scale != Between(stored, "scale")) {
            if (m_keptScales == TKeptScales::Left)
                return;
            target = m_shared / (name + "@" + scale);
            stored = ReadText(target / kLog);
        }
        if (built == stored || (!stored.empty() && SameData(built, stored)))
            return;
        std::error_code error;
        const std::filesystem::path staging = m_shared / (kStaging + std::to_string(::getpid()));
        std::filesystem::remove_all(staging, error);
        CopyScript(script, staging, error);
        if (error) {
            std::filesystem::remove_all(staging, error);
            return;
        }
        std::filesystem::remove_all(target, error);
        std::filesystem::rename(staging, target, error);
        if (error)
            std::filesystem::remove_all(staging, error);
    }

    // Staging folders of tests killed while they stored: under the exclusive lock nobody writes one.
    void RemoveLeftStaging() const
    {
        std::error_code error;
        std::vector<std::filesystem::path> left;
        for (const auto& entry : std::filesystem::directory_iterator(m_shared, error))
            if (entry.path().filename().string().rfind(kStaging, 0) == 0)
                left.push_back(entry.path());
        for (const std::filesystem::path& folder : left)
            std::filesystem::remove_all(folder, error);
    }

    // A copy of the files the engine reads of a script's folder, as links to the originals where the
    // file system allows. The engine never writes into a cache file it loaded: it saves an index or a log
    // through a new file and empties an archive it rebuilds by making a new one, so nothing written
    // through one folder reaches the other.
    static void CopyScript(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& error)
    {
        // Whatever stood there goes first: a copy over it would write into the files it links to.
        std::filesystem::remove_all(to, error);
        std::filesystem::create_directories(to, error);
        for (const char* file : kFiles) {
            if (error)
                return;
            std::filesystem::create_hard_link(from / file, to / file, error);
            if (error)
                std::filesystem::copy_file(from / file, to / file, error);
        }
    }

    static std::string ReadText(const std::filesystem::path& path)
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static std::string Between(const std::string& text, const std::string& tag)
    {
        const std::string open = "<" + tag + ">";
        const std::size_t start = text.find(open);
        if (start == std::string::npos)
            return {};
        const std::size_t end = text.find("</" + tag + ">", start);
        return end == std::string::npos ? std::string() : text.substr(start + open.size(), end - start - open.size());
    }

    // Built from the same script and program for the same screen depth and language, at any scale.
    static bool SameData(const std::string& a, const std::string& b)
    {
        for (const char* tag : {"extracted", "bpp", "version", "scriptdate", "language"})
            if (Between(a, tag) != Between(b, tag))
                return false;
        return true;
    }

    TKeptScales m_keptScales;
    std::filesystem::path m_shared;
    std::filesystem::path m_own;
};

// Lets go of the pictures the test's cache kept aside for the scales of boards met before (their folders
// carry an '@'), so that the board sizes a test plays are ones its game has not met.
inline void ForgetKeptScales(const std::string& cacheHome)
{
    std::error_code error;
    const std::filesystem::path cache = std::filesystem::path(cacheHome) / "marrowdaleextractedgfx";
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(cache, error))
        if (entry.path().filename().string().find('@') != std::string::npos)
            kept.push_back(entry.path());
    for (const std::filesystem::path& folder : kept)
        std::filesystem::remove_all(folder, error);
}

} // namespace testsupport
