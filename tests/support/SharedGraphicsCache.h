#pragma once

// The graphics cache that tests on the game host share within a test program. Painting and scaling the
// game's pictures costs a host start more than anything else, and every test starts with a cache folder of
// its own. When MARROWDALE_TEST_GRAPHICS_CACHE names a folder (the suite gives each program one in its
// build folder), a test's cache starts as a copy of the scripts found there, and a script the test built
// that the folder lacks (or holds for older data, or at another scale) is added to it when the test ends.
// The copy is the test's own: what it writes never reaches another test. A copy the engine finds stale
// or damaged it rebuilds as always, so the shared folder can only save work, never change what a test
// sees.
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

class TSharedGraphicsCache
{
public:
    // cacheHome: the test's XDG_CACHE_HOME. variant: a shared folder of its own for tests whose pictures
    // differ from the others' (another language): sharing one folder would rebuild them by turns. only: when
    // not empty, the test starts with these scripts alone (at the scale they were shared at), for a test that
    // counts what the others build.
    explicit TSharedGraphicsCache(const std::string& cacheHome, const std::string& variant = {},
                                  const std::vector<std::string>& only = {})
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
            if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end())
                continue;
            if (script.is_directory() && std::filesystem::exists(script.path() / kLog))
                LinkOrCopy(script.path(), m_own / name, error);
        }
    }

    ~TSharedGraphicsCache()
    {
        if (m_shared.empty())
            return;
        std::error_code error;
        const TLock lock(m_shared, LOCK_EX);
        for (const auto& script : std::filesystem::directory_iterator(m_own, error)) {
            const std::string built = ReadText(script.path() / kLog);
            const std::string name = script.path().filename().string();
            std::filesystem::path target = m_shared / name;
            std::string stored = ReadText(target / kLog);
            // A script built at another scale than the shared one joins it as that scale's stash, the
            // way the engine keeps the scales of the board scripts.
            const std::string scale = Between(built, "scale");
            if (!built.empty() && !stored.empty() && name.find('@') == std::string::npos && SameData(built, stored) &&
                !scale.empty() && scale != Between(stored, "scale")) {
                target = m_shared / (name + "@" + scale);
                stored = ReadText(target / kLog);
            }
            // Only a missing script or one for other data is replaced.
            if (built.empty() || built == stored || (!stored.empty() && SameData(built, stored)))
                continue;
            const std::filesystem::path staging = m_shared / (".staging-" + std::to_string(::getpid()));
            std::filesystem::remove_all(staging, error);
            LinkOrCopy(script.path(), staging, error);
            if (error) {
                std::filesystem::remove_all(staging, error);
                continue;
            }
            std::filesystem::remove_all(target, error);
            std::filesystem::rename(staging, target, error);
        }
    }

    TSharedGraphicsCache(const TSharedGraphicsCache&) = delete;
    TSharedGraphicsCache& operator=(const TSharedGraphicsCache&) = delete;

private:
    static constexpr const char* kFolder = "marrowdaleextractedgfx";
    static constexpr const char* kLog = "extracted.log";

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

    // A copy of a script folder whose files are links to the originals where the file system allows. The
    // engine never writes into a cache file it loaded: it saves an index through a new file and empties
    // an archive it rebuilds by making a new one, so nothing written through one folder reaches the other.
    static void LinkOrCopy(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& error)
    {
        std::filesystem::copy(
            from, to, std::filesystem::copy_options::recursive | std::filesystem::copy_options::create_hard_links,
            error);
        if (!error)
            return;
        std::filesystem::remove_all(to, error);
        std::filesystem::copy(from, to, std::filesystem::copy_options::recursive, error);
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
